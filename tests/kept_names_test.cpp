// The index files a report may not be are found by their names as a read
// would find them at each opening of the report, also when an index file is
// replaced during the run: in the current directory, or behind a link into
// another one.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/hooked_system.h"
#include "support/session.h"

namespace zok::testing {
namespace {

namespace fs = std::filesystem;

const std::string OldIndex = IndexFile({"01 A DIPOLE FOR 1991"});
const std::string NewIndex = IndexFile({"01 A NEW DIPOLE FOR 1991"});

// The report goes into a folder of its own, so that linking it changes
// nothing in the current directory.
const std::string ReportPath = "out/report.sch";

// Before the report's third opening for writing (the first year's file
// block), the file ZOK1991 finds is replaced by a new one and the report path
// becomes a hard link to that: the opening must refuse it.
void ReplaceAndLink(HookedSystem& system, const ScratchFolder& folder, const fs::path& replaced, int& openings) {
  system.beforeOpen = [&, replaced](const std::string& path, int flags) {
    if (path != ReportPath || (flags & O_ACCMODE) == O_RDONLY || ++openings != 3) return;
    folder.Write(replaced.parent_path().lexically_relative(folder.path()) / "new.idx", NewIndex);
    fs::rename(replaced.parent_path() / "new.idx", replaced);
    fs::remove(path);
    fs::create_hard_link(replaced, path);
  };
}

TEST(KeptNames, AnIndexFileReplacedDuringTheRunIsKeptByItsName) {
  const struct {
    const char* name;
    bool linked;  // ZOK1991 is a link to sub/real.idx, which is the file replaced
  } cases[] = {{"in the current directory", false}, {"behind a link", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostSystem host;
    HookedSystem hooked(host);
    Session session({}, &hooked);
    session.folder.Write("ZOK1990", IndexFile({"01 A DIPOLE FOR 1990"}));
    fs::path replaced = session.folder.path() / "ZOK1991";
    if (c.linked) {
      fs::create_directory(session.folder.path() / "sub");
      replaced = session.folder.path() / "sub" / "real.idx";
      fs::create_symlink("sub/real.idx", session.folder.path() / "ZOK1991");
    }
    session.folder.Write(replaced.lexically_relative(session.folder.path()).string(), OldIndex);
    fs::create_directory(session.folder.path() / "out");
    int openings = 0;
    ReplaceAndLink(hooked, session.folder, replaced, openings);
    session.keys.Type("  fout\\report.sch\rt01\r\re");
    const ProgramStop stop = session.Run();
    EXPECT_EQ(openings, 3);
    EXPECT_EQ(stop.exitCode, 5) << stop.message;
    EXPECT_EQ(session.folder.Read("ZOK1991"), NewIndex);
  }
}

}  // namespace
}  // namespace zok::testing
