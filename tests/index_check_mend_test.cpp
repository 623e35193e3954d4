// The commands that zokindex-check gives to mend a file do mend it, and
// change nothing else: codes above 127 stay as they are unless the command
// converts them.
#include <gtest/gtest.h>

#include <cstdlib>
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
    for (const char* tool : {"perl ", "sed ", "iconv ", "mv "}) {
      const std::size_t command = line.find(tool);
      if (command != std::string::npos && line[command - 1] == ' ') {
        commands.push_back(line.substr(command));
        break;
      }
    }
  }
  return commands;
}

class IndexCheckMend : public ::testing::Test {
 protected:
  IndexCheck Check() { return CheckIndexFile(context->io, context->state.IndexFile, "ZOK1990"); }
  void RunAll(const std::string& report, std::size_t count) {
    const std::vector<std::string> commands = MendCommands(report);
    ASSERT_EQ(commands.size(), count) << report;
    for (const std::string& command : commands) EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }

  testing::ScratchFolder folder;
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
      // A code inside a reference parts two words; the separator column is
      // never read, and a blank there is as good.
      // With the tools of every system; CR LF stays as it is.
      {"Unix line ends", "01 UNIX\n02 LINE\r\n03 ENDS\n04 LAST", 1, "01 UNIX\r\n02 LINE\r\n03 ENDS\r\n04 LAST"},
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
  }
}

TEST_F(IndexCheckMend, TheRenamesGivenForAFolderLetTheProgramFindTheYears) {
  for (const char* name : {"ZOK1990.TXT", "zok_1991", "ZOK92", "index-1993.txt"}) folder.Write(name, "01 A\r\n");
  const FolderSurvey before = SurveyFolder(system, context->io, context->state.IndexFile, ".");
  EXPECT_EQ(before.years, std::vector<int>{});
  RunAll(SurveyReport(".", before), 4);
  const FolderSurvey after = SurveyFolder(system, context->io, context->state.IndexFile, ".");
  EXPECT_EQ(after.years, (std::vector<int>{1990, 1991, 1992, 1993}));
  EXPECT_FALSE(HasProblems(after)) << SurveyReport(".", after);
}

}  // namespace
}  // namespace zok
