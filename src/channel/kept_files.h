// The index files, kept from every write of the program. What holds:
// - Every opening of a file for writing in src/ goes through Open (the report
//   file, its take-back after a stop, the printer file), every emptying or
//   cut through Open or Cut, every deletion through Delete, and standard
//   output is checked by MayWriteStream each time it is opened; none of them
//   touches a kept file.
// - A file is kept when a read of one of the kept names finds it at the
//   moment of the step: in any letter case, links followed, hard links
//   alike. A name can come to find another file at any time, so what one
//   step found serves a later one only where the system vouches that
//   nothing the look-up reads has changed since: every kept name is one of
//   the current directory, and its watch tells that the entries the names
//   may find are the same files under the same mounts, none a symbolic
//   link. Every other step looks them all up again.
// - A file that an opening made and that a kept name finds is removed again,
//   so that it never stands in for an index file (a name in other capitals).
// - A refusal is -EACCES, access denied, and leaves the file as it was.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "channel/dos_path.h"
#include "system/system.h"

namespace zok {

class KeptFiles {
 public:
  KeptFiles(System& system, NameForm nameForm);
  KeptFiles(const KeptFiles&) = delete;
  KeptFiles& operator=(const KeptFiles&) = delete;

  // Keeps the file that a read of the name finds, from now on.
  void Keep(std::string_view name);
  // Opens the host path for writing with flags, unless it is a kept file:
  // the descriptor, with its status in info, or the negated error number.
  // O_TRUNC empties a plain file once it is known to be no kept file. O_RDWR
  // gives read access to a plain file only: anything else is opened for
  // writing alone, so that the program is never the reader of a FIFO it
  // writes to, and sees its reader go.
  int Open(const std::string& path, int flags, struct stat& info);
  // Cuts the open file to length unless it is a kept file now.
  int Cut(int fd, off_t length);
  // Removes the plain file at the host path unless it is a kept file; a
  // device node or FIFO of that name stays. 0 or the negated error number.
  int Delete(const std::string& path);
  // Whether the open descriptor (standard output) is no kept file.
  bool MayWriteStream(int fd);
  // The kept file the open descriptor writes to, by the host path its kept
  // name finds it at; empty when it is no kept file.
  std::string KeptFileOf(int fd);
  // A kept name and the host path at which it finds a plain file now, empty
  // where it finds none, as a step's check finds it.
  struct PlainFile {
    std::string name;
    std::string path;
  };
  // Every kept name's, in the order they were kept. A look-up made here
  // begins a watch only where the open stream is one MayWriteStream checks,
  // whose later checks it may serve.
  std::vector<PlainFile> PlainFiles(int stream);

 private:
  // A file as the system tells files apart, and where its kept name finds it.
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;
    std::size_t name = 0;  // its place among the kept names
    bool Of(const struct stat& file) const { return device == file.st_dev && inode == file.st_ino; }
  };
  // The kept files, each found by its name as a read would find it now.
  std::vector<Identity> Files();
  // Whether what the last look-up found is what one would find now.
  bool StillFound();
  static bool Among(const std::vector<Identity>& files, const struct stat& file);
  // Whether the open descriptor is a plain file, with its status in info.
  bool PlainStream(int fd, struct stat& info);

  System& system_;
  NameForm nameForm_;
  std::vector<std::string> names_;
  // The case keys of the names, in order: an entry of one of them matters.
  std::vector<std::string> keys_;
  // Asked for once after the last name was kept, at the first look-up,
  // where every name is one of the current directory (allHere_).
  std::unique_ptr<EntryWatch> watch_;
  bool allHere_ = true;
  bool asked_ = false;
  // The last look-up's files, and whether the watch may vouch for them.
  std::vector<Identity> found_;
  bool vouched_ = false;
};

}  // namespace zok
