/*
 * Checks both directions of the code page 437 tables: code to glyph, glyph back to code, and a
 * glyph appended as UTF-8. Codes 128 to 255 are compared with iconv, an independent source, while
 * ASCII, the control symbols and the UTF-8 bytes are checked against values written out here.
 */
#include "text/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>

namespace zok {
namespace {

// The C library's own table of the code page, for the codes it defines.
char32_t LibraryGlyph(unsigned char code) {
  // The byte order is named so that iconv writes no byte order mark: one code gives exactly the
  // four bytes that out holds.
  iconv_t converter = iconv_open("UTF-32LE", "CP437");
  if (converter == reinterpret_cast<iconv_t>(-1)) ADD_FAILURE() << "the C library has no CP437";
  char in[1] = {static_cast<char>(code)};
  unsigned char out[4] = {};
  char* inPointer = in;
  char* outPointer = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  // Puts the little-endian bytes together: code 130 gives E9 00 00 00, hence U+00E9.
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

TEST(Cp437, TheUpperHalfMatchesTheCLibrary) {
  for (unsigned code = 128; code <= 255; ++code)
    EXPECT_EQ(Cp437Glyph(static_cast<unsigned char>(code)), LibraryGlyph(static_cast<unsigned char>(code)))
        << "code " << code;
}

TEST(Cp437, AsciiIsItself) {
  for (unsigned code = 32; code <= 126; ++code) EXPECT_EQ(Cp437Glyph(static_cast<unsigned char>(code)), code);
}

TEST(Cp437, ControlCodesShowThePcSymbols) {
  const std::pair<unsigned char, char32_t> cases[] = {
      {0, U' '}, {1, U'☺'}, {2, U'☻'}, {3, U'♥'}, {7, U'•'}, {13, U'♪'}, {16, U'►'},
      {24, U'↑'}, {26, U'→'}, {27, U'←'}, {31, U'▼'}, {127, U'⌂'},
  };
  for (const auto& [code, glyph] : cases) EXPECT_EQ(Cp437Glyph(code), glyph) << "code " << int(code);
}

// Starts at 127, not 128, because the house glyph of code 127 lies outside ASCII and has to lead
// back as well.
TEST(Cp437, NonAsciiGlyphsLeadBackToTheirCodes) {
  for (unsigned code = 127; code <= 255; ++code) {
    const auto back = Cp437Code(Cp437Glyph(static_cast<unsigned char>(code)));
    ASSERT_TRUE(back.has_value()) << "code " << code;
    EXPECT_EQ(*back, code);
  }
}

// The reverse lookup refuses the symbols of codes 1 to 31, as well as ASCII, which a caller has to
// handle itself.
TEST(Cp437, ControlGlyphsAsciiAndForeignCharactersHaveNoCode) {
  for (char32_t glyph : {U'☺', U'♥', U'A', U' ', U'€', U'ő', U'\u2603'})
    EXPECT_FALSE(Cp437Code(glyph).has_value()) << static_cast<unsigned>(glyph);
}

// Starting from "<" shows that the glyph is appended and the text already there is kept.
TEST(Cp437, GlyphsAreWrittenInUtf8) {
  const std::pair<unsigned char, std::string_view> cases[] = {
      {'A', "A"}, {130, "\xC3\xA9"}, {176, "\xE2\x96\x91"}, {255, "\xC2\xA0"}, {1, "\xE2\x98\xBA"}, {0, " "},
  };
  for (const auto& [code, utf8] : cases) {
    std::string out = "<";
    AppendGlyphUtf8(out, code);
    EXPECT_EQ(out, "<" + std::string(utf8)) << "code " << int(code);
  }
}

}  // namespace
}  // namespace zok
