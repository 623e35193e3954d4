// Operations on bounded texts, with the program's edge rules. Positions
// count from 1.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "text/bounded_text.h"

namespace zok {

// The target becomes the first N characters of the source.
template <std::size_t N>
void StoreText(BoundedText<N>& target, std::string_view source) {
  target.Assign(source);
}

// a followed by b, cut at 255 characters.
Text255 JoinText(std::string_view a, std::string_view b);
// At most count characters from index on; an index below 1 counts as 1.
Text255 SubText(std::string_view text, std::int16_t index, std::int16_t count);

// Removes the characters at index .. index + count - 1 as far as they exist.
template <std::size_t N>
void DeleteChars(BoundedText<N>& text, std::int16_t index, std::int16_t count) {
  if (count <= 0) return;
  const int length = static_cast<int>(text.Length());
  const int first = index < 1 ? 1 : index;
  const int last = index + count - 1 > length ? length : index + count - 1;
  if (first > last) return;
  char* data = text.Data();
  const int removed = last - first + 1;
  std::copy(data + first - 1 + removed, data + length, data + first - 1);
  text.Resize(static_cast<std::size_t>(length - removed));
}

// Position of the first occurrence of sought in text, 0 when there is none.
int FindText(std::string_view sought, std::string_view text);
// Same length and characters, letter case included.
bool TextEquals(std::string_view a, std::string_view b);
// a to z become A to Z; every other code stays.
char UpperChar(char c);

// Upper-cases a text in place with UpperChar.
template <std::size_t N>
void UpperText(BoundedText<N>& text) {
  for (std::size_t i = 0; i < text.Length(); ++i) text[i] = UpperChar(text[i]);
}
// The text of one character.
Text255 CharToText(char c);
// The decimal digits, a minus sign before a negative value, blanks in front
// up to the width.
Text255 IntToText(std::int32_t value, int width);

// A number read from a text, and where the reading stopped.
struct IntConversion {
  std::int32_t value;
  int errorPosition;  // 0 when the whole text converted
};
// Leading blanks, a sign, then decimal digits or $ and hexadecimal ones, to
// the end of the text; a failure gives 0 and the offending position.
IntConversion TextToInt(std::string_view text);

}  // namespace zok
