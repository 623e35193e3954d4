// The system's word that a directory's entries changed: a new, removed or
// renamed entry raises SIGIO for the thread that asked, which holds it
// blocked, so that it waits there to be taken. Asked for only where every
// change of the directory is made by this system's own calls (a local file
// system: a network one changes with no call here) and no one else has a
// use for SIGIO (its action the default and the signal not held): while the
// notice lives, SIGIO is held by that thread and ignored by the others, and
// the spooler is started with it as usual.
#pragma once

#include <pthread.h>

#include <memory>

namespace zok {

class DirectoryNotice {
 public:
  // The notice of the open directory's changes, or none where it cannot be
  // had; the descriptor stays the caller's and open while the notice lives.
  static std::unique_ptr<DirectoryNotice> Ask(int directory);
  ~DirectoryNotice();
  DirectoryNotice(const DirectoryNotice&) = delete;
  DirectoryNotice& operator=(const DirectoryNotice&) = delete;

  // Whether the calling thread is the one that gets the notice: only there
  // does Told tell.
  bool OnItsThread() const;
  // Whether a change was told since the notice began or since this last
  // said so; taken then.
  bool Told();

 private:
  DirectoryNotice(int directory, pthread_t thread) : directory_(directory), thread_(thread) {}
  int directory_;
  pthread_t thread_;
};

}  // namespace zok
