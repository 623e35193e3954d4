/*
 * Checks how a PC text screen is carried over to curses: attribute bytes become colour pair
 * numbers, and the screen's rows become plain lines of text. The line tests fill a Screen through
 * Put, so carriage returns and line feeds in the text place the cursor that ScreenLines stops at.
 */
#include "curses/curses_draw.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace zok {
namespace {

using namespace std::string_view_literals;

Screen Written(std::string_view text) {
  Screen screen;
  for (char c : text) screen.Put(c);
  return screen;
}

TEST(ColourPair, LightGreyOnBlackIsTheTerminalsOwnPairWhateverTheIntensityAndBlink) {
  // Bits 3 (0x08) and 7 (0x80) are intensity and blink; without them all four values are 0x07.
  for (std::uint8_t attribute : {0x07, 0x0F, 0x87, 0x8F}) EXPECT_EQ(ColourPair(attribute), 0) << int(attribute);
}

TEST(ColourPair, EveryOtherColourPairHasAPairOfItsOwn) {
  std::set<int> pairs;
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 8; ++foreground) {
      const int pair = ColourPair(static_cast<std::uint8_t>(background << 4 | foreground));
      EXPECT_GE(pair, 0);
      EXPECT_LT(pair, 64);
      pairs.insert(pair);
    }
  }
  // 64 different numbers, each from 0 to 63, leave no gap and no pair shared by two colour
  // combinations.
  EXPECT_EQ(pairs.size(), 64u);
}

TEST(ScreenLines, RowsUpToTheCursorWithTrailingBlanksCut) {
  const struct {
    std::string_view written;
    std::string_view lines;
  } cases[] = {
      {""sv, ""sv},
      {"Hi  \r\n"sv, "Hi\n"sv},                        // the cursor row is empty
      {"Hi\r\nthere"sv, "Hi\nthere\n"sv},              // the cursor row holds text
      {"A\r\n\r\nB\r\n"sv, "A\n\nB\n"sv},              // empty rows between are kept
      {"\x82t\xB0\r\n"sv, "\xC3\xA9t\xE2\x96\x91\n"sv},  // code page glyphs in UTF-8
      {"x\0\0\r\n"sv, "x\n"sv},                        // code 0 is a blank
  };
  for (const auto& c : cases) EXPECT_EQ(ScreenLines(Written(c.written), true), c.lines) << c.written;
}

TEST(ScreenLines, RowsBelowTheCursorAreLeftOut) {
  Screen screen = Written("one\r\ntwo\r\nthree");
  screen.MoveCursor(1, 2);
  EXPECT_EQ(ScreenLines(screen, true), "one\ntwo\n");
}

// Code 0x82 becomes a question mark, but the two 0xFF codes, no-break spaces, count as trailing
// blanks and are cut.
TEST(ScreenLines, WithoutUtf8OnlyAsciiIsShown) {
  EXPECT_EQ(ScreenLines(Written("\x82t\xFF\xFF\r\n"), false), "?t\n");
}

}  // namespace
}  // namespace zok
