// On the host the guard looks up the kept names once and then asks the
// system whether anything they lead to may have changed: each case makes a
// change between two checks of standard output, after a check the watch
// vouched for, and says whether the next check refuses it. The changes are
// made on a real folder, behind the program's back, as another program
// would make them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "channel/kept_files.h"
#include "support/session.h"
#include "system/forwarding_system.h"
#include "system/host_system.h"

namespace zok::testing {
namespace {

// The host's calls, the watch among them, and how many look-ups by name
// went through.
class CountingSystem final : public ForwardingSystem {
 public:
  using ForwardingSystem::ForwardingSystem;
  int PathStatus(const char* path, struct stat& info) override {
    ++lookUps;
    return ForwardingSystem::PathStatus(path, info);
  }
  std::unique_ptr<EntryWatch> WatchCurrentDirectory(std::function<bool(std::string_view)> matters) override {
    return next().WatchCurrentDirectory(std::move(matters));
  }
  int lookUps = 0;
};

const std::string Index = IndexFile({"01 A DIPOLE FOR 1990"});

// A folder with the index file ZOK1990 and out.txt, which standard output
// writes to; ZOK1985 and ZOK1990 are kept, ZOK1985 is missing.
class WatchedRig {
 public:
  explicit WatchedRig(const std::function<void()>& setUp = [] {}) {
    folder.Write("ZOK1990", Index);
    folder.Write("out.txt", "");
    setUp();
    out_ = ::open("out.txt", O_WRONLY | O_APPEND | O_CLOEXEC);
    kept_.Keep("ZOK1985");
    kept_.Keep("ZOK1990");
  }
  ~WatchedRig() { ::close(out_); }
  WatchedRig(const WatchedRig&) = delete;
  WatchedRig& operator=(const WatchedRig&) = delete;

  bool MayWrite() { return kept_.MayWriteStream(out_); }
  void Keep(const char* name) { kept_.Keep(name); }

  ScratchFolder folder;
  HostSystem host;
  CountingSystem system{host};

 private:
  KeptFiles kept_{system, NameForm::Bytes};
  int out_ = -1;
};

struct WatchedCase {
  const char* name;
  std::function<void()> change;
  bool refused;
  std::function<void()> setUp = [] {};
};

// Written in the current directory, the scratch folder.
void Write(const char* name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
void Link(const char* from, const char* to) { ASSERT_EQ(::link(from, to), 0) << to; }
void Rename(const char* from, const char* to) { ASSERT_EQ(::rename(from, to), 0) << to; }
void Symlink(const char* target, const char* link) { ASSERT_EQ(::symlink(target, link), 0) << link; }

TEST(KeptFilesWatched, AChangeThatLeadsAKeptNameToStandardOutputIsSeenAtTheNextCheck) {
  const WatchedCase cases[] = {
      {"nothing changed", [] {}, false},
      {"another file made", [] { Write("other.txt", "x"); }, false},
      {"a kept file rewritten in place", [] { Write("ZOK1990", Index + Index); }, false},
      {"a hard link under a missing kept name", [] { Link("out.txt", "ZOK1985"); }, true},
      {"a hard link under it in other capitals", [] { Link("out.txt", "zok1985"); }, true},
      {"standard output's file renamed to a kept name", [] { Rename("out.txt", "Zok1985"); }, true},
      {"a kept file replaced by standard output's",
       [] {
         Link("out.txt", "new");
         Rename("new", "ZOK1990");
       },
       true},
      {"a kept file removed and made again as a link",
       [] {
         ASSERT_EQ(::unlink("ZOK1990"), 0);
         Link("out.txt", "ZOK1990");
       },
       true},
      {"a symbolic link made under a kept name", [] { Symlink("out.txt", "ZOK1985"); }, true},
      {"the target of a kept symbolic link replaced",
       [] {
         Link("out.txt", "sub/new");
         Rename("sub/new", "sub/target");
       },
       true,
       [] {
         ASSERT_EQ(::mkdir("sub", 0755), 0);
         Write("sub/target", Index);
         Symlink("sub/target", "ZOK1985");
       }},
  };
  // The thread whose first check began the watch is told of the folder's
  // changes where the system tells them; another lists the folder.
  for (const bool elsewhere : {false, true}) {
    for (const WatchedCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (elsewhere ? ", checked on another thread" : ""));
      WatchedRig rig(c.setUp);
      ASSERT_TRUE(rig.MayWrite());
      ASSERT_TRUE(rig.MayWrite());
      c.change();
      bool after[2] = {};
      const auto check = [&] {
        for (bool& allowed : after) allowed = rig.MayWrite();
      };
      if (elsewhere) {
        std::thread(check).join();
      } else {
        check();
      }
      EXPECT_EQ(after[0], !c.refused);
      EXPECT_EQ(after[1], !c.refused);
    }
  }
}

TEST(KeptFilesWatched, ACheckTheWatchVouchesForLooksUpNoName) {
  WatchedRig rig;
  ASSERT_TRUE(rig.MayWrite());
  ASSERT_GT(rig.system.lookUps, 0);
  rig.system.lookUps = 0;
  ASSERT_TRUE(rig.MayWrite());
  Write("other.txt", "x");
  ASSERT_TRUE(rig.MayWrite());
  EXPECT_EQ(rig.system.lookUps, 0);
  // An entry of a kept name's: every name is looked up again.
  Write("ZOK1985", Index);
  ASSERT_TRUE(rig.MayWrite());
  EXPECT_GT(rig.system.lookUps, 0);
}

// The watch began with the names kept then; one kept later is watched as
// well: here a symbolic link, whose target changes with no entry of the
// folder changing.
TEST(KeptFilesWatched, ANameKeptAfterTheWatchBeganIsWatchedToo) {
  WatchedRig rig([] {
    ASSERT_EQ(::mkdir("sub", 0755), 0);
    Write("sub/target", Index);
    Symlink("sub/target", "ZOK1991");
  });
  ASSERT_TRUE(rig.MayWrite());
  rig.Keep("ZOK1991");
  ASSERT_TRUE(rig.MayWrite());
  ASSERT_TRUE(rig.MayWrite());
  Link("out.txt", "sub/new");
  Rename("sub/new", "sub/target");
  EXPECT_FALSE(rig.MayWrite());
}

// Mounting needs a mount namespace of its own, which a child process makes
// where the system allows it.
TEST(KeptFilesWatched, AFileMountedOverAKeptNameIsSeen) {
  constexpr int NotAllowed = 77;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      ::_exit(NotAllowed);
    const bool seen = [] {
      WatchedRig rig;
      const bool before = rig.MayWrite() && rig.MayWrite();
      const bool mounted = ::mount("out.txt", "ZOK1990", nullptr, MS_BIND, nullptr) == 0;
      const bool refused = !rig.MayWrite();
      if (mounted) ::umount("ZOK1990");
      return before && mounted && refused;
    }();
    ::_exit(seen ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == NotAllowed) GTEST_SKIP() << "no mount namespace of its own here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check before the mount allowed, the mount made, the check after refused";
}

}  // namespace
}  // namespace zok::testing
