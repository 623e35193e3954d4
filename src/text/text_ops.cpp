/*
 * Builds, cuts, searches and converts short texts without shared state. Positions count from 1,
 * which leaves 0 free to mean "not found" in a search and "no error" in a conversion. Computed
 * texts are cut at 255 characters without notice.
 */
#include "text/text_ops.h"

#include <cstring>

namespace zok {

Text255 JoinText(std::string_view a, std::string_view b) {
  Text255 result(a);
  result.Append(b);
  return result;
}

// An index below 1 is raised to 1 without shortening the count: index -2 and count 3 on "abcdef"
// give "abc". A count beyond the end gives what is left.
Text255 SubText(std::string_view text, std::int16_t index, std::int16_t count) {
  const int first = index < 1 ? 1 : index;
  if (count <= 0 || first > static_cast<int>(text.size())) return {};
  return Text255(text.substr(static_cast<std::size_t>(first - 1),
                             static_cast<std::size_t>(count)));
}

int FindText(std::string_view sought, std::string_view text) {
  // Without this test an empty sought text would be found at 1 in an empty text; in any other text
  // it is.
  if (text.empty()) return 0;
  const std::size_t at = text.find(sought);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

bool TextEquals(std::string_view a, std::string_view b) { return a == b; }

char UpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

Text255 CharToText(char c) { return Text255(std::string_view(&c, 1)); }

Text255 IntToText(std::int32_t value, int width) {
  char digits[12];
  int count = 0;
  // Widened first, since the lowest 32-bit value has no positive counterpart in 32 bits.
  std::int64_t rest = value < 0 ? -static_cast<std::int64_t>(value) : value;
  do {
    digits[count++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) digits[count++] = '-';
  Text255 result;
  // The digits stand in reverse, sign last: -42 at width 5 is held as "24-", gets two blanks and
  // comes out as "  -42". A number wider than the width is not cut.
  for (int pad = width - count; pad > 0; --pad) result.Append(' ');
  while (count > 0) result.Append(digits[--count]);
  return result;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

IntConversion Failed(std::size_t index) { return {0, static_cast<int>(index) + 1}; }

}  // namespace

// Takes leading blanks, one sign and a $ for hexadecimal, then digits to the very end: "12 " fails
// at position 3.
IntConversion TextToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  // With no digit at all the error lies one past the end, so "-" gives 2.
  if (i >= text.size()) return Failed(text.size());
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) return Failed(i);
    value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
    if (value >= (hex ? (std::uint64_t{1} << 32) : (std::uint64_t{1} << 31))) return Failed(i);
  }
  // A hexadecimal value with bit 31 set is the negative number of those bits.
  std::int32_t result = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  // Negated as unsigned, where wrapping is defined: $FFFFFFFF is -1, and -$FFFFFFFF is 1.
  if (negative) result = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(result));
  return {result, 0};
}

}  // namespace zok
