/*
 * Accepts a line only if its length, fixed words, digits and colon all match, then returns the
 * code as a number and the location as its own copy.
 */
#include "support/run_time_error_line.h"

#include <algorithm>

namespace zok::testing {
namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

bool HexDigit(char c) { return Digit(c) || (c >= 'A' && c <= 'F'); }

bool AllOf(std::string_view text, bool (*test)(char)) { return std::all_of(text.begin(), text.end(), test); }

}  // namespace

std::optional<RunTimeErrorLine> ReadRunTimeErrorLine(std::string_view text, LineEnd end) {
  constexpr std::string_view Start = "Runtime error ";
  constexpr std::string_view At = " at ";
  const std::string_view ending = end == LineEnd::CrLf ? ".\r\n" : ".";
  constexpr std::size_t CodeDigits = 3;
  constexpr std::size_t LocationSize = 9;
  // The exact length, 14 + 3 + 4 + 9 + 3 = 33 with CR LF or 31 without, keeps every later substr
  // and index in range.
  if (text.size() != Start.size() + CodeDigits + At.size() + LocationSize + ending.size()) return std::nullopt;
  if (!text.starts_with(Start) || !text.ends_with(ending)) return std::nullopt;
  text.remove_prefix(Start.size());
  const std::string_view code = text.substr(0, CodeDigits);
  const std::string_view location = text.substr(CodeDigits + At.size(), LocationSize);
  if (!AllOf(code, Digit) || text.substr(CodeDigits, At.size()) != At || location[4] != ':' ||
      !AllOf(location.substr(0, 4), HexDigit) || !AllOf(location.substr(5), HexDigit))
    return std::nullopt;
  // Leading zeros are kept in the text but not the number: "006" gives 0 * 100 + 0 * 10 + 6 = 6.
  return RunTimeErrorLine{(code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0'), std::string(location)};
}

}  // namespace zok::testing
