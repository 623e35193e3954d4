// The program on a terminal that takes no output (its other end is not
// read): the program waits in a write to it, and a stop request still ends
// it at once, with the terminal's modes given back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <span>
#include <string>

#include "program_dir.h"
#include "pty.h"

namespace zok::terminal_test {
namespace {

TEST(StalledTerminal, AStopSignalEndsTheWaitForATerminalThatTakesNothing) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(::strsignal(signal));
    const ProgramDir dir{std::span<const std::string_view>()};
    dir.Write("ZOK1990", "01 A DIPOLE FOR 1990\r\n");
    const Pty pty;
    const termios before = pty.Modes();
    pty.FillOutput();
    const pid_t program = pty.Start({ProgramPath()}, dir.path(), {"TERM=xterm", "PATH=/usr/bin:/bin"});
    ASSERT_TRUE(WaitUntilWritingToOutput(program));
    ::kill(program, signal);
    const int status = WaitForChild(program);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 255);
    const termios after = pty.Modes();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
  }
}

}  // namespace
}  // namespace zok::terminal_test
