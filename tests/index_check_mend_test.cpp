// The commands that zokindex-check gives to mend a file do mend it, and
// change nothing else: codes above 127 stay as they are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "channel/host_system.h"
#include "check/index_check.h"
#include "console/null_terminal.h"
#include "program/context.h"
#include "support/session.h"

namespace zok {
namespace {

// The commands of the report's "to mend" lines.
std::vector<std::string> MendCommands(const std::string& report) {
  std::vector<std::string> commands;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t command = line.find("perl ");
    if (line.find("to mend: ") != std::string::npos && command != std::string::npos)
      commands.push_back(line.substr(command));
  }
  return commands;
}

TEST(IndexCheckMend, TheCommandsGivenMendTheFileInPlace) {
  testing::ScratchFolder folder;
  folder.Write("ZOK1990", "01 A Dipole \x82 \xE1 for 40 m\r\n02 ok\r\n07\r\n\x1a" "03 AFTER\r\n");
  NullTerminal terminal;
  HostSystem system;
  const auto context = std::make_unique<Context>(terminal, system, Settings{});
  const IndexCheck before = CheckIndexFile(context->io, context->state.IndexFile, "ZOK1990");
  ASSERT_GT(before.lowerCase.count, 0u);
  ASSERT_GT(before.unreadBytes, 0u);
  const std::vector<std::string> commands = MendCommands(CheckReport("ZOK1990", before));
  ASSERT_EQ(commands.size(), 2u) << CheckReport("ZOK1990", before);
  for (const std::string& command : commands) EXPECT_EQ(std::system(command.c_str()), 0) << command;
  const IndexCheck after = CheckIndexFile(context->io, context->state.IndexFile, "ZOK1990");
  EXPECT_FALSE(HasProblems(after)) << CheckReport("ZOK1990", after);
  EXPECT_EQ(folder.Read("ZOK1990"), "01 A DIPOLE \x82 \xE1 FOR 40 M\r\n02 OK\r\n07\r\n03 AFTER\r\n");
}

}  // namespace
}  // namespace zok
