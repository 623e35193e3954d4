#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "channel/dos_path.h"
#include "channel/host_system.h"
#include "support/step_rig.h"

namespace zok::testing {
namespace {

struct PathCase {
  const char* dosName;
  std::string hostPath;
};

// The folder holds zok1990, zokzok.sch and sub/file; anything else is new.
class DosPathTest : public ::testing::Test {
 protected:
  DosPathTest() {
    std::filesystem::create_directory(folder.path() / "sub");
    folder.Write("sub/file", "x");
    folder.Write("zok1990", "x");
    folder.Write("zokzok.sch", "x");
  }

  ScratchFolder folder;
  HostSystem host;
};

TEST_F(DosPathTest, DrivesBackslashesAndLetterCase) {
  const PathCase cases[] = {
      {"a:\\zokzok.sch", "zokzok.sch"},
      {"a:\\ZOKZOK.SCH", "zokzok.sch"},
      {"A:ZokZok.Sch", "zokzok.sch"},
      {"b:\\zok1990", "zok1990"},
      {"ZOK1990", "zok1990"},
      {"Zok1990", "zok1990"},
      {"A:\\SUB\\FILE", "sub/file"},
      {"Sub\\File", "sub/file"},
      {"SUB/FILE", "sub/file"},
      {"a:\\Report.TXT", "Report.TXT"},
      {"A:\\SUB\\NewFile.Txt", "sub/NewFile.Txt"},
      {"NoDir\\Sub\\FILE", "NoDir/Sub/FILE"},
      {"dir\\name", "dir/name"},
      {"ZOK1991", "ZOK1991"},
  };
  for (const auto& c : cases) EXPECT_EQ(HostPath(host, c.dosName), c.hostPath) << c.dosName;
}

TEST_F(DosPathTest, UnixAbsolutePathsPassUnchanged) {
  const std::string here = folder.path().string();
  const std::string cases[] = {"/dev/null", here + "/zok1990", here + "/sub/file", here + "/New.Txt"};
  for (const std::string& path : cases) EXPECT_EQ(HostPath(host, path), path);
}

TEST(DosPath, ChannelsOpenTheFileFoundWithoutRegardToCase) {
  StepRig rig;
  rig.folder.Write("zok1990", "01 A DIPOLE\r\n");
  TextChannel& index = rig.state().IndexFile;
  rig.io().BindChannel(index, "A:\\ZOK1990");
  rig.io().OpenForReading(index);
  Text255 line;
  rig.io().ReadLine(index, line);
  EXPECT_EQ(line.View(), "01 A DIPOLE");
  rig.io().CloseChannel(index);

  TextChannel& report = rig.state().ReportFile;
  rig.io().BindChannel(report, "a:\\Found.Txt");
  rig.io().OpenForWriting(report);
  rig.io().CloseChannel(report);
  EXPECT_EQ(rig.io().LastIOResult(), 0);
  EXPECT_TRUE(std::filesystem::exists(rig.folder.path() / "Found.Txt"));
  EXPECT_FALSE(std::filesystem::exists(rig.folder.path() / "FOUND.TXT"));
}

}  // namespace
}  // namespace zok::testing
