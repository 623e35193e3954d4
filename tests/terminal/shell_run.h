// The program started from a shell in the session: the shell notes the
// terminal modes before and after, reports the exit status as "status=N"
// on the line after what the program left, and then stays to take commands.
#pragma once

#include <string>
#include <string_view>

#include "program_dir.h"
#include "tmux_session.h"

namespace zok::terminal_test {

// The command for a TmuxSession in the directory; an environment
// assignment such as ZOK_PRINTER=/x/y goes to the program when given.
std::string ProgramFromShell(const ProgramDir& dir, std::string_view assignment = {});

// Once the program has ended: the shell's line input works (canonical mode
// with echo), and the modes are those noted before the program started.
void ExpectTerminalGivenBack(TmuxSession& tmux, const ProgramDir& dir);

}  // namespace zok::terminal_test
