// The command line of zoksearch. The program itself takes no arguments;
// --help and --version are answered before the terminal is touched, so that
// they work from scripts and package checks.
#pragma once

#include <cstdio>
#include <optional>

namespace zok {

// The exit code when the arguments end the run at once (--help, --version,
// or a usage error), nothing when the program is to start.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err);

}  // namespace zok
