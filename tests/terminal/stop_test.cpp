// Ending the program by the interrupt key, SIGTERM or SIGHUP: exit status 255, the
// last screen left readable, and the terminal given back in its old modes.
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

#include "screens.h"
#include "shell_run.h"

namespace zok::terminal_test {
namespace {

// Runs the program from a shell, which notes the terminal modes before and
// after, the program's process id and its exit status, and then stays to
// take typed commands. A program ended by a signal leaves no core file.
constexpr std::string_view Script =
    "ulimit -c 0\n"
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

  ProgramDir dir_{IndexFiles};
  std::optional<TmuxSession> tmux_;
};

TEST_F(Stop, TheInterruptKeyEndsTheProgramWith255AndGivesTheTerminalBack) {
  tmux_->Press("C-c");
  ExpectEndedByBreak();
  ExpectTerminalGivenBack(*tmux_, dir_);
}

class StopBySignal : public Stop, public ::testing::WithParamInterface<int> {};

TEST_P(StopBySignal, EndsTheProgramWith255AndGivesTheTerminalBack) {
  const pid_t program = std::stoi(dir_.Read("program-pid"));
  ASSERT_EQ(kill(program, GetParam()), 0);
  ExpectEndedByBreak();
  ExpectTerminalGivenBack(*tmux_, dir_);
}

// A bus error that is no fault in a window of an index file.
TEST_F(Stop, AStrayBusErrorGivesTheTerminalBackAndEndsTheProgramByIt) {
  const pid_t program = std::stoi(dir_.Read("program-pid"));
  ASSERT_EQ(kill(program, SIGBUS), 0);
  ASSERT_TRUE(tmux_->WaitForText("status=")) << tmux_->Screen();
  EXPECT_NE(tmux_->Screen().find("status=" + std::to_string(128 + SIGBUS) + "\n"), std::string::npos)
      << tmux_->Screen();
  ExpectTerminalGivenBack(*tmux_, dir_);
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
