// The system's notice of a directory's changes, on a real folder: what it
// tells, to which thread, and the state of SIGIO around it. Where the
// folder's file system gives no notice the tests skip; the guard then lists
// the folder at each check, as its own tests show.
#include "system/directory_notice.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "support/session.h"

namespace zok::testing {
namespace {

void Write(const char* name) { std::ofstream(name, std::ios::binary) << "x"; }

// SIGIO as this thread has it: held, and its action.
struct SigioState {
  bool held;
  void (*action)(int);
  bool operator==(const SigioState&) const = default;
};

SigioState Sigio() {
  sigset_t held;
  ::pthread_sigmask(SIG_BLOCK, nullptr, &held);
  struct sigaction action;
  ::sigaction(SIGIO, nullptr, &action);
  return {sigismember(&held, SIGIO) == 1, action.sa_handler};
}

void SetSigio(const SigioState& state) {
  sigset_t sigio;
  sigemptyset(&sigio);
  sigaddset(&sigio, SIGIO);
  ::pthread_sigmask(state.held ? SIG_BLOCK : SIG_UNBLOCK, &sigio, nullptr);
  struct sigaction action {};
  action.sa_handler = state.action;
  ::sigaction(SIGIO, &action, nullptr);
}

void Noted(int) {}

// The scratch folder, open as a directory, and its notice where there is one.
class NoticedFolder {
 public:
  NoticedFolder() : directory_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~NoticedFolder() {
    notice.reset();
    ::close(directory_);
  }
  NoticedFolder(const NoticedFolder&) = delete;
  NoticedFolder& operator=(const NoticedFolder&) = delete;

  std::unique_ptr<DirectoryNotice> Ask() const { return DirectoryNotice::Ask(directory_); }

  ScratchFolder folder;
  std::unique_ptr<DirectoryNotice> notice;

 private:
  int directory_;
};

constexpr const char* NoNotice = "this file system gives no notice of its changes";

TEST(DirectoryNotice, TellsEachChangeOfTheEntriesOnce) {
  NoticedFolder noticed;
  Write("kept");
  ASSERT_EQ(::mkdir("sub", 0755), 0);
  Write("sub/below");
  noticed.notice = noticed.Ask();
  if (noticed.notice == nullptr) GTEST_SKIP() << NoNotice;
  const struct {
    const char* name;
    std::function<void()> change;
    bool told;
  } cases[] = {
      {"nothing", [] {}, false},
      {"a file rewritten in place", [] { Write("kept"); }, false},
      {"a file of the folder below made", [] { Write("sub/other"); }, false},
      {"a file made", [] { Write("new"); }, true},
      {"a hard link made", [] { ASSERT_EQ(::link("kept", "linked"), 0); }, true},
      {"a symbolic link made", [] { ASSERT_EQ(::symlink("kept", "symbolic"), 0); }, true},
      {"a directory made", [] { ASSERT_EQ(::mkdir("made", 0755), 0); }, true},
      {"a file renamed", [] { ASSERT_EQ(::rename("new", "renamed"), 0); }, true},
      {"a file renamed over another", [] { ASSERT_EQ(::rename("renamed", "linked"), 0); }, true},
      {"a file moved in from below", [] { ASSERT_EQ(::rename("sub/below", "below"), 0); }, true},
      {"a file moved out below", [] { ASSERT_EQ(::rename("below", "sub/below"), 0); }, true},
      {"a file removed", [] { ASSERT_EQ(::unlink("linked"), 0); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(noticed.notice->Told(), c.told);
    EXPECT_FALSE(noticed.notice->Told()) << "told once";
  }
}

// The entries of /proc come and go with the processes, with no call that
// could tell of them; so it is with a network file system.
TEST(DirectoryNotice, IsNotAskedWhereEntriesChangeWithNoCall) {
  const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) GTEST_SKIP() << "no /proc here";
  EXPECT_EQ(DirectoryNotice::Ask(proc), nullptr);
  ::close(proc);
}

// A change made on any thread is told to the thread that asked, and to no
// other: the guard lists the folder on those.
TEST(DirectoryNotice, TellsTheThreadThatAsked) {
  NoticedFolder noticed;
  noticed.notice = noticed.Ask();
  if (noticed.notice == nullptr) GTEST_SKIP() << NoNotice;
  bool onOther = true;
  std::thread([&] {
    onOther = noticed.notice->OnItsThread();
    Write("made on another thread");
  }).join();
  EXPECT_FALSE(onOther);
  EXPECT_TRUE(noticed.notice->OnItsThread());
  EXPECT_TRUE(noticed.notice->Told());
}

// While it lives SIGIO is held and ignored, and it is as before once it
// ends; where SIGIO is in use already there is no notice, a second one
// among them, which would take the first one's signal.
TEST(DirectoryNotice, TakesSigioOnlyWhileItLivesAndOnlyWhereNoOneUsesIt) {
  const SigioState usual{false, SIG_DFL};
  ASSERT_EQ(Sigio(), usual);
  {
    NoticedFolder noticed;
    noticed.notice = noticed.Ask();
    if (noticed.notice == nullptr) GTEST_SKIP() << NoNotice;
    EXPECT_EQ(Sigio(), (SigioState{true, SIG_IGN}));
    EXPECT_EQ(noticed.Ask(), nullptr) << "a second notice";
    Write("made");
  }
  EXPECT_EQ(Sigio(), usual);
  const struct {
    const char* name;
    SigioState state;
  } inUse[] = {{"held", {true, SIG_DFL}}, {"ignored", {false, SIG_IGN}}, {"handled", {false, Noted}}};
  for (const auto& c : inUse) {
    SCOPED_TRACE(c.name);
    SetSigio(c.state);
    NoticedFolder noticed;
    EXPECT_EQ(noticed.Ask(), nullptr);
    EXPECT_EQ(Sigio(), c.state);
    SetSigio(usual);
  }
}

}  // namespace
}  // namespace zok::testing
