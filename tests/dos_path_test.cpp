#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "channel/dos_path.h"
#include "support/step_rig.h"
#include "system/host_system.h"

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

  std::string Host(std::string_view dosName, NameForm form = NameForm::Bytes, LookUp lookUp = LookUp::AnyEntry) {
    return HostPath(host, dosName, form, lookUp);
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
  for (const auto& c : cases) EXPECT_EQ(Host(c.dosName), c.hostPath) << c.dosName;
}

// A drive letter is a root that ".." cannot leave; without a drive, ".."
// keeps its Unix meaning.
TEST_F(DosPathTest, ADrivePathStaysInTheCurrentDirectory) {
  const PathCase cases[] = {
      {"a:\\..\\escaped.txt", "escaped.txt"},
      {"a:..\\..\\ZOK1990", "zok1990"},
      {"A:\\SUB\\..\\..\\SUB\\FILE", "sub/file"},
      {"a:\\sub\\.\\..\\sub\\.\\file", "sub/file"},
      {"a:\\\\sub\\\\file", "sub/file"},
      {"a:\\sub\\", "sub/"},
      {"a:\\..", ""},
      {"..\\escaped.txt", "../escaped.txt"},
      {"sub\\..\\..\\x", "sub/../../x"},
  };
  for (const auto& c : cases) EXPECT_EQ(Host(c.dosName), c.hostPath) << c.dosName;
}

TEST_F(DosPathTest, UnixAbsolutePathsPassUnchanged) {
  const std::string here = folder.path().string();
  const std::string cases[] = {"/dev/null", here + "/zok1990", here + "/sub/file", here + "/New.Txt"};
  for (const std::string& path : cases) EXPECT_EQ(Host(path), path);
}

// A name to be read is a plain file: where the exact name is something else,
// the first plain file of another letter case in byte order is taken. A name
// to be written keeps the entry of its exact name.
TEST_F(DosPathTest, ANameToBeReadPassesOverEntriesThatAreNoPlainFile) {
  std::filesystem::create_directory(folder.path() / "ZOK1995");
  folder.Write("zok1995", "x");
  std::filesystem::create_symlink("missing", folder.path() / "ZOK1990");
  folder.Write("ZOK1996", "x");
  folder.Write("zok1996", "x");
  std::filesystem::create_directory(folder.path() / "zok1997");
  const struct {
    const char* dosName;
    std::string toRead;
    std::string toWrite;
  } cases[] = {
      {"ZOK1995", "zok1995", "ZOK1995"},
      {"zOK1995", "zok1995", "ZOK1995"},
      {"ZOK1990", "zok1990", "ZOK1990"},
      {"a:\\ZOK1990", "zok1990", "ZOK1990"},
      {"Zok1996", "ZOK1996", "ZOK1996"},
      {"zok1996", "zok1996", "zok1996"},
      {"ZOK1997", "zok1997", "zok1997"},  // no plain file: the entry as before
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Host(c.dosName, NameForm::Bytes, LookUp::PlainFile), c.toRead) << c.dosName;
    EXPECT_EQ(Host(c.dosName, NameForm::Bytes, LookUp::AnyEntry), c.toWrite) << c.dosName;
  }
}

// In a UTF-8 locale a typed name becomes the UTF-8 of the characters on the
// screen (code page 437: 0x82 is é, 0xE1 ß, 0x7F ⌂), and existing names are
// compared in that form; otherwise the bytes pass as typed.
TEST_F(DosPathTest, TypedCharactersBeyondAsciiInEachNameForm) {
  std::filesystem::create_directory(folder.path() / "Caf\xC3\xA9");
  folder.Write("R\xC3\xA9sum\xC3\xA9.TXT", "x");
  folder.Write("r\x82sum\x82.TXT", "x");
  const struct {
    const char* dosName;
    NameForm form;
    std::string hostPath;
  } cases[] = {
      {"X\x82.txt", NameForm::Utf8, "X\xC3\xA9.txt"},
      {"Stra\xE1" "e\x7F", NameForm::Utf8, "Stra\xC3\x9F" "e\xE2\x8C\x82"},
      {"r\x82SUM\x82.txt", NameForm::Utf8, "R\xC3\xA9sum\xC3\xA9.TXT"},
      {"a:\\CAF\x82\\NEU.TXT", NameForm::Utf8, "Caf\xC3\xA9/NEU.TXT"},
      {"R\x82SUM\x82.txt", NameForm::Bytes, "r\x82sum\x82.TXT"},
      {"X\x82.txt", NameForm::Bytes, "X\x82.txt"},
      // Only A to Z have a letter case here: É (0x90) is not é.
      {"R\x90SUM\x90.TXT", NameForm::Utf8, "R\xC3\x89SUM\xC3\x89.TXT"},
  };
  for (const auto& c : cases) EXPECT_EQ(Host(c.dosName, c.form), c.hostPath) << c.dosName;
}

TEST(DosPath, ChannelsOpenTheFileFoundWithoutRegardToCase) {
  StepRig rig;
  rig.folder.Write("zok1990", "01 A DIPOLE\r\n");
  std::filesystem::create_directory(rig.folder.path() / "ZOK1990");  // no file to read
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
