/*
 * Builds the small texts that reports share, namely shell words, mending lines, quoted bytes and
 * error texts, as new strings without state between calls.
 */
#include "check/check_words.h"

#include <cstdio>

#include "channel/io_result.h"
#include "text/escaped.h"

namespace zok {

std::string ShellWord(std::string_view name) {
  constexpr std::string_view Plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._/-+";
  const std::string start = !name.empty() && name.front() == '-' ? "./" : "";
  if (!name.empty() && name.find_first_not_of(Plain) == std::string_view::npos) return start + std::string(name);
  const std::string shown = Escaped(name);
  const bool escaped = shown != name;
  std::string word = start + (escaped ? "$'" : "'");
  for (char c : shown) {
    if (c != '\'') {
      word += c;
    } else {
      // Within $'...' a quote can be written \', but plain single quotes have no escape, so the
      // word is closed and reopened: it's becomes 'it'\''s'.
      word += escaped ? "\\'" : "'\\''";
    }
  }
  return word + "'";
}

std::string MendLine(std::string_view how) { return "    to mend: " + std::string(how) + "\n"; }

std::string Quoted(std::string_view bytes) {
  std::string quoted = "\"";
  for (const char c : Escaped(bytes, EscapeForm::AsciiOnly)) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string ErrorText(std::uint16_t code) {
  // The largest code, 65535, needs five digits and the terminator; 5 comes out as 005.
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(code));
  return "error " + std::string(digits) + ", " + std::string(CodeMeaning(code));
}

}  // namespace zok
