// Ending the program by the interrupt key, SIGTERM or SIGHUP: exit status 255, the
// last screen left readable, and the terminal given back in its old modes.
#include <gtest/gtest.h>

#include <csignal>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "screens.h"

namespace zok::terminal_test {
namespace {

// Runs the program from a shell, which notes the terminal modes before and
// after, the program's process id and its exit status, and then stays to
// take typed commands.
constexpr std::string_view Script =
    "stty -a > modes-before\n"
    "trap : INT\n"
    "sh -c 'echo $$ > program-pid; exec \"$0\"' \"$1\"\n"
    "echo \"status=$?\"\n"
    "stty -a > modes-after\n"
    "exec sh\n";

class Stop : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("run.sh", Script);
    tmux_.emplace("exec sh run.sh " + ShellQuote(ProgramPath()), dir_.path().string());
    ASSERT_TRUE(tmux_->WaitForText(TitlePrompt)) << tmux_->Screen();
  }

  // The interrupt key's ^C at the cursor, the cursor on the next line, then
  // the shell's report of the status.
  void ExpectEndedByBreak() {
    ASSERT_TRUE(tmux_->WaitForText("status=")) << tmux_->Screen();
    EXPECT_NE(tmux_->Screen().find(std::string(TitlePrompt) + "^C\nstatus=255\n"), std::string::npos)
        << tmux_->Screen();
  }

  void ExpectTerminalGivenBack() {
    // The shell has no line editor of its own: what is typed shows and is
    // run only in the terminal's canonical mode with echo on.
    tmux_->Type("echo typed; echo back");
    tmux_->Press("Enter");
    ASSERT_TRUE(tmux_->WaitForText("echo typed; echo back\ntyped\nback\n")) << tmux_->Screen();
    const std::string before = dir_.Read("modes-before");
    EXPECT_EQ(dir_.Read("modes-after"), before);
    std::istringstream words(before);
    const std::set<std::string> modes{std::istream_iterator<std::string>(words), {}};
    for (const char* mode : {"icanon", "echo", "isig", "iexten", "ixon"}) EXPECT_TRUE(modes.contains(mode)) << mode;
  }

  ProgramDir dir_{IndexFiles};
  std::optional<TmuxSession> tmux_;
};

TEST_F(Stop, TheInterruptKeyEndsTheProgramWith255AndGivesTheTerminalBack) {
  tmux_->Press("C-c");
  ExpectEndedByBreak();
  ExpectTerminalGivenBack();
}

class StopBySignal : public Stop, public ::testing::WithParamInterface<int> {};

TEST_P(StopBySignal, EndsTheProgramWith255AndGivesTheTerminalBack) {
  const pid_t program = std::stoi(dir_.Read("program-pid"));
  ASSERT_EQ(kill(program, GetParam()), 0);
  ExpectEndedByBreak();
  ExpectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(TermAndHangUp, StopBySignal, ::testing::Values(SIGTERM, SIGHUP));

TEST(StopDirect, TheInterruptKeyGivesExitStatus255) {
  ProgramDir dir{IndexFiles};
  TmuxSession tmux{ProgramCommand(), dir.path().string()};
  ASSERT_TRUE(tmux.WaitForText(TitlePrompt)) << tmux.Screen();
  tmux.Press("C-c");
  EXPECT_EQ(tmux.WaitForExit(), 255);
}

}  // namespace
}  // namespace zok::terminal_test
