// What the command lines of both programs say alike: a usage error, and
// whether the locale takes UTF-8.
#pragma once

#include <cstdio>
#include <string_view>

namespace zok {

// Whether the locale the environment names (LC_ALL, LC_CTYPE, LANG) takes
// UTF-8; sets the program's character type from it.
bool LocaleIsUtf8();

// "program: " and what is wrong, the usage line and where the help is, to
// err; gives the exit status of a usage error.
int TellUsageError(std::FILE* err, std::string_view program, std::string_view usage, std::string_view what);

}  // namespace zok
