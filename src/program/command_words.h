// What the command lines of both programs say alike: a usage error, and
// the character set of the locale.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zok {

// The C library's names of the character sets whose text needs no
// conversion: UTF-8, and the ASCII of the C locale.
inline constexpr std::string_view Utf8Charset = "UTF-8";
inline constexpr std::string_view AsciiCharset = "ANSI_X3.4-1968";

// The character set of the locale the environment names (LC_ALL,
// LC_CTYPE, LANG), as the C library names it; sets the program's character
// type from it. ASCII where the locale is not installed.
std::string LocaleCharset();

// "program: " and what is wrong, the usage line and where the help is, to
// err; gives the exit status of a usage error.
int TellUsageError(std::FILE* err, std::string_view program, std::string_view usage, std::string_view what);

}  // namespace zok
