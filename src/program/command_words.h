// What the command lines of both programs say alike: the help or the
// version asked for alone, a usage error, and whether the locale takes UTF-8.
#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

namespace zok {

// A lone --help or -h prints the usage and a lone --version or -V the
// version line, both to out; gives the exit code then (2 when out did not
// take them), nothing for any other arguments.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, std::string_view program,
                                       std::string_view usage, std::string_view versionLine, std::FILE* out,
                                       std::FILE* err);

// Whether the locale the environment names (LC_ALL, LC_CTYPE, LANG) takes
// UTF-8; sets the program's character type from it.
bool LocaleIsUtf8();

// "program: " and what is wrong, the usage line and where the help is, to
// err; gives the exit status of a usage error.
int TellUsageError(std::FILE* err, std::string_view program, std::string_view usage, std::string_view what);

}  // namespace zok
