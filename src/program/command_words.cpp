/*
 * Finds the character set of the user's locale and words the usage errors.
 */
#include "program/command_words.h"

#include <langinfo.h>

#include <clocale>
#include <string>

#include "program/checked_output.h"

namespace zok {

std::string LocaleCharset() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return std::string(AsciiCharset);
  // nl_langinfo answers for the locale in effect, so setlocale must come first; the returned
  // string is a copy, as later calls may overwrite the C library's buffer.
  return nl_langinfo(CODESET);
}

int TellUsageError(std::FILE* err, std::string_view program, std::string_view usage, std::string_view what) {
  const std::string name(program);
  PutText(err, name + ": " + std::string(what) + "\n");
  PutText(err, "Usage: " + std::string(usage) + "\n");
  PutText(err, "Try '" + name + " --help' for more information.\n");
  return FailureStatus;
}

}  // namespace zok
