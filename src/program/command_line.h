// The command line of zoksearch. The program itself takes no arguments;
// --help and --version are answered before the terminal is touched, so that
// they work from scripts and package checks.
#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

namespace zok {

// Writes the text to the stream as it stands.
void PutText(std::FILE* stream, std::string_view text);

// A lone --help prints the usage and a lone --version the version line, both
// to out; gives the exit code 0 then, nothing for any other arguments.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, std::string_view usage,
                                       std::string_view versionLine, std::FILE* out);

// The exit code when the arguments end the run at once (--help, --version,
// or a usage error), nothing when the program is to start.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err);

}  // namespace zok
