// zoksearch's command line: the searches and lists that need no terminal,
// run as grep and rg run theirs, and the start of the screens in a folder.
#pragma once

#include <cstdio>
#include <optional>

#include "command_line/grammar.h"
#include "system/system.h"

namespace zok {

// Answers the arguments: nothing when the screens are to start (in the
// directory of -C, entered then); otherwise --help, --version, a usage
// error, a list or a command-line search, with its exit status. The search
// writes to out as a report file would, or in the form asked for; the
// encoding is the locale's character set unless chosen. out is null when
// standard output was closed, and all but a usage error then fail.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                                     std::string_view localeCharset);
// A command-line search or list as the line asks, on the files of the
// system; gives the exit status: 0 found, 1 nothing found, 2 failure.
int RunCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err, System& system);

}  // namespace zok
