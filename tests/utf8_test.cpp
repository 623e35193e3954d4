#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "text/cp437.h"
#include "text/escaped.h"

namespace zok {
namespace {

// Every form that only looks like a character is refused by the one decoder
// that the search string, the messages and the checker read UTF-8 with; the
// characters at the edges of the forbidden ranges are taken.
TEST(DecodeUtf8, TakesCharactersAndRefusesWhatOnlyLooksLikeOne) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<char32_t> character;  // none: no UTF-8 character
  };
  const Case cases[] = {
      {"ASCII", "A", U'A'},
      {"the first of two bytes", "\xc2\x80", 0x80},
      {"the last of three bytes", "\xef\xbf\xbf", 0xFFFF},
      {"just below the surrogates", "\xed\x9f\xbf", 0xD7FF},
      {"just above the surrogates", "\xee\x80\x80", 0xE000},
      {"the last code point", "\xf4\x8f\xbf\xbf", 0x10FFFF},
      {"the first surrogate", "\xed\xa0\x80", std::nullopt},
      {"a low surrogate", "\xed\xb0\x80", std::nullopt},
      {"the last surrogate", "\xed\xbf\xbf", std::nullopt},
      {"overlong slash in two bytes", "\xc0\xaf", std::nullopt},
      {"overlong in two bytes, the largest", "\xc1\xbf", std::nullopt},
      {"overlong in three bytes", "\xe0\x80\xaf", std::nullopt},
      {"overlong in three bytes, the largest", "\xe0\x9f\xbf", std::nullopt},
      {"overlong in four bytes", "\xf0\x80\x80\xaf", std::nullopt},
      {"overlong in four bytes, the largest", "\xf0\x8f\xbf\xbf", std::nullopt},
      {"past U+10FFFF", "\xf4\x90\x80\x80", std::nullopt},
      {"past U+10FFFF, lead F5", "\xf5\x80\x80\x80", std::nullopt},
      {"past U+10FFFF, lead F7", "\xf7\xbf\xbf\xbf", std::nullopt},
      {"a five-byte lead", "\xf8\x88\x80\x80\x80", std::nullopt},
      {"a continuation byte alone", "\x80", std::nullopt},
      {"a cut sequence", "\xe2\x95", std::nullopt},
      {"a sequence broken by another lead", "\xe2\xe2\xa1", std::nullopt},
      {"FF", "\xff", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = DecodeUtf8(c.bytes, 0);
    EXPECT_EQ(decoded.has_value(), c.character.has_value());
    if (decoded && c.character) {
      EXPECT_EQ(*decoded, std::pair(*c.character, c.bytes.size()));
    }
    // What is refused is shown in escapes, byte by byte, never as it stands.
    if (!c.character) {
      std::string escaped;
      for (char byte : c.bytes) {
        char hex[MaxEscapedByte];
        escaped.append(hex, EscapedByte(static_cast<unsigned char>(byte), hex));
      }
      EXPECT_EQ(Escaped(c.bytes), escaped);
      EXPECT_EQ(Cp437FromUtf8(c.bytes), std::nullopt);
    }
  }
}

}  // namespace
}  // namespace zok
