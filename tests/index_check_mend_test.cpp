// The commands that zokindex-check gives to mend a file do mend it, and
// change nothing else: codes above 127 stay as they are unless the command
// converts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "check/index_check.h"
#include "check/index_names.h"
#include "console/null_terminal.h"
#include "program/context.h"
#include "support/session.h"
#include "system/host_system.h"

namespace zok {
namespace {

// The commands of the report's "to mend" lines, in their order.
std::vector<std::string> MendCommands(const std::string& report) {
  std::vector<std::string> commands;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("to mend: ") == std::string::npos) continue;
    for (const char* tool : {"LC_ALL=", "perl ", "sed ", "iconv ", "mv "}) {
      const std::size_t command = line.find(tool);
      if (command != std::string::npos && line[command - 1] == ' ') {
        commands.push_back(line.substr(command));
        break;
      }
    }
  }
  return commands;
}

// The names in the current folder.
std::vector<std::string> Entries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class IndexCheckMend : public ::testing::Test {
 protected:
  IndexCheck Check() { return CheckIndexFile(context->io, context->state.IndexFile, "ZOK1990"); }
  void RunAll(const std::string& report, std::size_t count) {
    const std::vector<std::string> commands = MendCommands(report);
    // A failed count returns from RunAll alone, so no command runs and the calling test goes on to
    // its own checks.
    ASSERT_EQ(commands.size(), count) << report;
    for (const std::string& command : commands) EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }

  testing::ScratchFolder folder;
  // The terminal and the system stand before context, which is built from them and so is destroyed
  // first.
  NullTerminal terminal;
  HostSystem system;
  std::unique_ptr<Context> context = std::make_unique<Context>(terminal, system, Settings{});
};

TEST_F(IndexCheckMend, TheCommandsGivenMendTheFileInPlace) {
  struct Case {
    std::string what;
    std::string bytes;
    std::size_t commands;
    std::string mended;
  };
  const Case cases[] = {
      {"capitals and a Ctrl-Z", "01 A Dipole \x82 \xE1 for 40 m\r\n02 ok\r\n07\r\n\x1a" "03 AFTER\r\n", 2,
       "01 A DIPOLE \x82 \xE1 FOR 40 M\r\n02 OK\r\n07\r\n03 AFTER\r\n"},
      {"a byte order mark and a letter as separator", "\xEF\xBB\xBF" "01DIPOLE\r\n63X\r\n64Y \x84\r\n", 2,
       "01 DIPOLE\r\n63 X\r\n64Y \x84\r\n"},
      {"UTF-8", "01 CAF\xC3\x89 \xC2\xB5" "F\r\n02 OK\r\n", 1, "01 CAF\x90 \xE6" "F\r\n02 OK\r\n"},
      {"Latin-1", "01 CAF\xC9 GR\xDC" "N\r\n02 OK\r\n", 1, "01 CAF\x90 GR\x9A" "N\r\n02 OK\r\n"},
      // What CP437 lacks becomes the nearest it has, whatever the locale.
      {"UTF-8 dash and curly quotes", "01 CAF\xC3\xA9 \xE2\x80\x93 A \xE2\x80\x99Q\xE2\x80\x99\r\n", 1,
       "01 CAF\x82 - A 'Q'\r\n"},
      {"Latin-1 letters CP437 lacks", "01 CR\xC8ME \xC0 QU\xC9" "BEC\r\n", 1, "01 CREME A QU\x90" "BEC\r\n"},
      // A code inside a reference parts two words; the separator column is
      // never read, and a blank there is as good.
      // With the tools of every system; CR LF stays as it is.
      {"Unix line ends", "01 UNIX\n02 LINE\r\n03 ENDS\n04 LAST", 1, "01 UNIX\r\n02 LINE\r\n03 ENDS\r\n04 LAST"},
      {"CR CR LF", "01 A\r\r\n02 B\r\n03 C\r\r\r\n", 1, "01 A\r\n02 B\r\n03 C\r\n"},
      // 107 is a mistyped code that no command mends, not topic 10.
      {"a letter, a digit and three digits", "01DIPOLE\r\n0140 METRE\r\n107 ANTENNA\r\n", 1,
       "01 DIPOLE\r\n01 40 METRE\r\n107 ANTENNA\r\n"},
      {"control codes", "01\tTAB SEP\r\n07 A\tB\x7f" "C\r\n", 1, "01 TAB SEP\r\n07 A B C\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write("ZOK1990", c.bytes);
    const IndexCheck before = Check();
    ASSERT_TRUE(HasProblems(before));
    RunAll(CheckReport("ZOK1990", before), c.commands);
    const IndexCheck after = Check();
    // 64Y is a bad code, which no command mends.
    EXPECT_EQ(HasProblems(after), after.badTopic.count > 0) << CheckReport("ZOK1990", after);
    EXPECT_EQ(folder.Read("ZOK1990"), c.mended);
    EXPECT_EQ(Entries(), std::vector<std::string>{"ZOK1990"});
  }
}

// The conversion is offered where every line read is UTF-8; what the
// checker cannot see (the cut part of a line) may still stop iconv, and
// then the file stays as it was, with nothing beside it.
TEST_F(IndexCheckMend, AConversionThatFailsLeavesTheFileAsItWasAndNoOtherFile) {
  const std::string bytes = "01 CAF\xC3\xA9\r\n02 " + std::string(260, 'X') + "\xFF\r\n";
  folder.Write("ZOK1990", bytes);
  const std::vector<std::string> commands = MendCommands(CheckReport("ZOK1990", Check()));
  ASSERT_EQ(commands.size(), 1u);
  ASSERT_EQ(commands[0].find("LC_ALL=C.UTF-8 iconv -f UTF-8 "), 0u) << commands[0];
  std::system(("{ " + commands[0] + "; } 2>/dev/null").c_str());
  EXPECT_EQ(folder.Read("ZOK1990"), bytes);
  EXPECT_EQ(Entries(), std::vector<std::string>{"ZOK1990"});
}

// No command is offered that would stop at a line of other codes.
TEST_F(IndexCheckMend, AFileNotWhollyUtf8GetsNoConversion) {
  folder.Write("ZOK1990", "01 CAF\xC3\xA9\r\n02 K\x84" "SE\r\n");
  const std::string report = CheckReport("ZOK1990", Check());
  EXPECT_EQ(MendCommands(report), std::vector<std::string>{}) << report;
  EXPECT_NE(report.find("line 2 holds codes that are not UTF-8, so no command converts the file"), std::string::npos)
      << report;
}

// Every character the checker takes for UTF-8 text is converted by the
// command it gives, on this system's iconv.
TEST_F(IndexCheckMend, TheUtf8ConversionTakesEveryCharacterThatIsTakenForText) {
  std::string bytes;
  std::size_t lines = 0;
  const auto add = [&](char32_t first, char32_t last) {
    for (char32_t c = first; c <= last; ++c) {
      std::string character;
      if (c < 0x800) {
        character = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
      } else {
        character = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                     static_cast<char>(0x80 | (c & 0x3F))};
      }
      bytes += "01 A" + character + "B\r\n";
      ++lines;
    }
  };
  add(0xA0, 0x24F);
  add(0x2000, 0x206F);
  add(0x20AC, 0x20AC);
  folder.Write("ZOK1990", bytes);
  const IndexCheck before = Check();
  ASSERT_EQ(before.utf8.count, lines);
  RunAll(CheckReport("ZOK1990", before), 1);
  const IndexCheck after = Check();
  EXPECT_EQ(after.lines, lines);
  EXPECT_EQ(after.utf8.count, 0u) << CheckReport("ZOK1990", after);
  EXPECT_EQ(Entries(), std::vector<std::string>{"ZOK1990"});
}

TEST_F(IndexCheckMend, TheRenamesGivenForAFolderLetTheProgramFindTheYears) {
  for (const char* name : {"ZOK1990.TXT", "zok_1991", "ZOK92", "index-1993.txt"}) folder.Write(name, "01 A\r\n");
  const FolderSurvey before = SurveyFolder(system, context->io, context->state.IndexFile, ".");
  EXPECT_EQ(before.years, std::vector<int>{});
  // Each of the four names claims a year of its own, so four mv commands are expected.
  RunAll(SurveyReport(".", before), 4);
  const FolderSurvey after = SurveyFolder(system, context->io, context->state.IndexFile, ".");
  EXPECT_EQ(after.years, (std::vector<int>{1990, 1991, 1992, 1993}));
  EXPECT_FALSE(HasProblems(after)) << SurveyReport(".", after);
}

}  // namespace
}  // namespace zok
