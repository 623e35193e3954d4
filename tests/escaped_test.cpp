/*
 * Runs Escaped over tables of raw bytes and the text expected for them, first in its default form
 * and then with EscapeForm::AsciiOnly. In both forms a backslash is doubled, so an escape made by
 * the function can be told from one that stood in the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/escaped.h"

namespace zok {
namespace {

TEST(Escaped, ControlCodesAndBrokenUtf8AsHexAndTheRestAsItStands) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // A string with a zero byte gets its length, since a bare literal would end there. Well-formed
  // UTF-8 can still be escaped: C2 9B encodes the control code U+009B.
  const Case cases[] = {
      {"ZOK1990 A DIPOLE", "ZOK1990 A DIPOLE"},
      {"", ""},
      {std::string("\x00\x07\x1b[2J\x7f", 7), "\\x00\\x07\\x1B[2J\\x7F"},
      {"line\nend\r", "line\\x0Aend\\x0D"},
      {"back\\slash", "back\\\\slash"},
      {"\\x41 typed", "\\\\x41 typed"},
      {"Jahrg\xc3\xa4nge \xe2\x95\x90", "Jahrg\xc3\xa4nge \xe2\x95\x90"},
      {"CSI \xc2\x9b" "6n", "CSI \\xC2\\x9B6n"},
      {"NBSP \xc2\xa0", "NBSP \xc2\xa0"},
      {"CP437 \x82\xc4", "CP437 \\x82\\xC4"},
      {"cut \xe2\x95", "cut \\xE2\\x95"},
      {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
  };
  for (const Case& c : cases) EXPECT_EQ(Escaped(c.text), c.shown) << c.shown;
}

TEST(Escaped, AsciiOnlyShowsEveryByteAbove126AsHex) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"01 A DIPOLE (1/2) - P.12", "01 A DIPOLE (1/2) - P.12"},
      {"", ""},
      {std::string("\x00\x1f ~\x7f", 5), "\\x00\\x1F ~\\x7F"},
      {"\xEF\xBB\xBF" "01", "\\xEF\\xBB\\xBF01"},
      {"CAF\xC3\x89 \xC9\xFF", "CAF\\xC3\\x89 \\xC9\\xFF"},
      {"NBSP \xc2\xa0", "NBSP \\xC2\\xA0"},
      {"back\\slash \"quoted\"", "back\\\\slash \"quoted\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Escaped(c.text, EscapeForm::AsciiOnly), c.shown) << c.shown;
}

}  // namespace
}  // namespace zok
