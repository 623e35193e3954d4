#include "shell_run.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <sstream>

namespace zok::terminal_test {
namespace {

constexpr std::string_view Script =
    "stty -a > modes-before\n"
    "\"$@\"\n"
    "echo \"status=$?\"\n"
    "stty -a > modes-after\n"
    "exec sh\n";

}  // namespace

std::string ProgramFromShell(const ProgramDir& dir, std::string_view assignment) {
  dir.Write("run.sh", Script);
  std::string command = "exec ";
  if (!assignment.empty()) command += "env " + ShellQuote(assignment) + " ";
  return command + "sh run.sh " + ShellQuote(ProgramPath());
}

void ExpectTerminalGivenBack(TmuxSession& tmux, const ProgramDir& dir) {
  // The shell has no line editor of its own: what is typed shows and is
  // run only in the terminal's canonical mode with echo on. The shell may
  // write its prompt after the echo of what was typed before it started.
  tmux.Type("echo typed; echo back");
  tmux.Press("Enter");
  ASSERT_TRUE(tmux.WaitForText("\ntyped\nback\n")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("echo typed; echo back"), std::string::npos) << tmux.Screen();
  const std::string before = dir.Read("modes-before");
  EXPECT_EQ(dir.Read("modes-after"), before);
  std::istringstream words(before);
  const std::set<std::string> modes{std::istream_iterator<std::string>(words), {}};
  for (const char* mode : {"icanon", "echo", "isig", "iexten", "ixon"}) EXPECT_TRUE(modes.contains(mode)) << mode;
}

}  // namespace zok::terminal_test
