// Another character set than UTF-8 or ASCII, as a locale may take, reached
// through iconv(3): text of it read as UTF-8, and the glyphs of the codes
// 128 to 255 written in it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zok {

// The text converted from one character set to another, as iconv names
// them; nothing when iconv cannot convert between the two, or the text
// holds a sequence that is not of the first set or has no form in the
// second.
std::optional<std::string> ConvertedText(std::string_view text, const std::string& from, const std::string& to);

// The bytes that show each code 128 to 255 in a character set: the glyph
// of the code in that set, or \xHH where the set lacks the glyph.
class CharsetGlyphs {
 public:
  // Nothing when iconv cannot convert from UTF-8 into the set.
  static std::optional<CharsetGlyphs> Open(const std::string& charset);

  // The bytes of a code from 128 to 255.
  std::string_view Of(unsigned char code) const;

 private:
  static constexpr std::size_t Most = 8;
  static constexpr std::size_t Codes = 128;
  std::array<std::array<char, Most>, Codes> bytes_{};
  std::array<std::uint8_t, Codes> sizes_{};
};

}  // namespace zok
