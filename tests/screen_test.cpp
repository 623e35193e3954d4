/*
 * Checks the text screen of 80 columns and 25 rows, counted from 1: how written codes move the
 * cursor, when rows scroll, which attribute a cell takes and when two screens look alike. Most
 * tests drive a Screen directly and read its cells back. Where bells count, the text goes through
 * a Console, which passes them on to a ScriptedTerminal. The last tests write through the monitor
 * channel of a StepRig, so that line ends and wrapping are seen working together.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/screen.h"
#include "console/scripted_terminal.h"
#include "support/step_rig.h"

namespace zok {
namespace {

// Puts a distinct mark in column 1 of every row, so moved rows can be told.
void MarkRows(Screen& screen) {
  // Row 1 gets 'A' and row 25 gets 'Y', so a scroll by one row shows as a shift by one letter. The
  // cursor is left in column 2 of row 25, and callers move it before they write.
  for (int row = 1; row <= ScreenRows; ++row) {
    screen.MoveCursor(1, row);
    screen.Put(static_cast<char>('A' + row - 1));
  }
}

// One text written from a given cursor position, with the cursor and the number of bells expected
// after it.
struct OutputCase {
  const char* name;
  int column, row;  // cursor before
  std::string text;
  int endColumn, endRow;
  int bells;
};

// In "wrap then more" x fills column 79, y fills column 80 and sends the cursor to column 1 of row
// 3, and z leaves it in column 2. From column 80 of row 25 the same wrap would reach row 26, so
// the screen scrolls and the cursor stays in row 25.
TEST(ScreenOutput, EachCodeMovesTheCursorByItsRule) {
  const OutputCase cases[] = {
      {"bell", 5, 3, "\a", 5, 3, 1},
      {"bell twice", 1, 1, "\a\a", 1, 1, 2},
      {"backspace", 5, 3, "\b", 4, 3, 0},
      {"backspace in column 1", 1, 3, "\b", 1, 3, 0},
      {"backspaces past column 1", 3, 3, "\b\b\b\b", 1, 3, 0},
      {"carriage return", 40, 7, "\r", 1, 7, 0},
      {"line feed keeps the column", 40, 7, "\n", 40, 8, 0},
      {"plain character", 10, 2, "x", 11, 2, 0},
      {"control code shown as a glyph", 10, 2, "\x01\x1b", 12, 2, 0},
      {"column 80 wraps", 80, 2, "x", 1, 3, 0},
      {"wrap then more", 79, 2, "xyz", 2, 3, 0},
      {"line feed in row 25 stays there", 40, 25, "\n", 40, 25, 0},
      {"column 80 of row 25 stays in row 25", 80, 25, "x", 1, 25, 0},
  };
  for (const auto& c : cases) {
    // A new terminal for each case, so that its count of bells starts from zero.
    ScriptedTerminal terminal;
    Console console(terminal, 7);
    console.screen().MoveCursor(c.column, c.row);
    console.Write(c.text);
    EXPECT_EQ(console.screen().CursorColumn(), c.endColumn) << c.name;
    EXPECT_EQ(console.screen().CursorRow(), c.endRow) << c.name;
    EXPECT_EQ(terminal.Bells(), c.bells) << c.name;
  }
}

TEST(ScreenOutput, ControlCharactersEraseNothingButOrdinaryOnesFillTheCell) {
  Screen screen(7);
  for (char c : std::string("ABCDE")) screen.Put(c);
  // After ABCDE the cursor is in column 6; the backspaces take it to 4, the carriage return to 1
  // and the line feed to row 2. No letter may be lost on the way.
  for (char c : std::string("\b\b\a\r\n")) screen.Put(c);
  EXPECT_EQ(RowText(screen, 1), "ABCDE");
  EXPECT_EQ(RowText(screen, 2), "");
  screen.MoveCursor(3, 1);
  screen.HighIntensity();
  // Escape is no control code for the screen: it replaces the C in column 3 as a glyph with code
  // 27, in the high intensity then in force.
  screen.Put('\x1b');
  EXPECT_EQ(screen.At(3, 1).code, '\x1b');
  EXPECT_EQ(screen.At(3, 1).attribute, 15);
  EXPECT_EQ(screen.At(2, 1).attribute, 7);
}

TEST(ScreenOutput, LineFeedInRow25ScrollsAndBlanksTheBottomInTheTextAttribute) {
  Screen screen(7);
  MarkRows(screen);
  screen.HighIntensity();  // the new row takes the attribute now in effect
  screen.MoveCursor(30, 25);
  screen.Put('\n');
  // Each row now holds the mark of the row below it: row 1 shows 'B' and row 24 shows 'Y'.
  for (int row = 1; row <= 24; ++row)
    EXPECT_EQ(screen.At(1, row).code, static_cast<char>('A' + row)) << "row " << row;
  for (int column = 1; column <= ScreenColumns; ++column) {
    EXPECT_EQ(screen.At(column, 25).code, ' ') << column;
    EXPECT_EQ(screen.At(column, 25).attribute, 15) << column;
  }
  // A row that moves up keeps the attribute it was written in; the new one is for the blank row.
  EXPECT_EQ(screen.At(1, 24).attribute, 7);
  EXPECT_EQ(screen.CursorColumn(), 30);
  EXPECT_EQ(screen.CursorRow(), 25);
}

TEST(ScreenOutput, CharacterInColumn80OfRow25Scrolls) {
  Screen screen(7);
  MarkRows(screen);
  screen.MoveCursor(80, 25);
  screen.Put('Z');
  // The Z is stored in row 25 before the wrap scrolls the screen, so it moves up to row 24
  // together with the Y of its row.
  EXPECT_EQ(screen.At(80, 24).code, 'Z');
  EXPECT_EQ(screen.At(1, 24).code, 'Y');
  EXPECT_EQ(screen.At(1, 1).code, 'B');
  EXPECT_EQ(RowText(screen, 25), "");
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 25);
}

// The other side of that limit: the wrap from row 24 ends on row 25, which still exists, so the A
// stays in row 1.
TEST(ScreenOutput, CharactersBelowRow25DoNotScroll) {
  Screen screen(7);
  MarkRows(screen);
  screen.MoveCursor(80, 24);
  screen.Put('Z');
  EXPECT_EQ(screen.At(1, 1).code, 'A');
  EXPECT_EQ(screen.CursorRow(), 25);
}

// The codes keep every cell but blanks; the glyph forms cut what shows as
// a blank: code 0 everywhere, the no-break space 255 only in ASCII.
TEST(RowText, EachFormCutsWhatItShowsAsBlank) {
  using namespace std::string_view_literals;
  // The sv literals keep the zero codes, where a plain C string would end at the first. In the
  // case of 255 and 1 the text is split before the b, because "\x01b" would be read as the single
  // code 0x1B.
  const struct {
    std::string_view written;
    RowForm form;
    std::string_view text;
  } cases[] = {
      {"\x82t\xFF\0 "sv, RowForm::Codes, "\x82t\xFF\0"sv},
      {"\x82t\xFF\0 "sv, RowForm::Utf8, "\xC3\xA9t\xC2\xA0"sv},
      {"\x82t\xFF\0 "sv, RowForm::Ascii, "?t"sv},
      {"a\0b\0"sv, RowForm::Codes, "a\0b\0"sv},
      {"a\0b\0"sv, RowForm::Utf8, "a b"sv},
      {"a\xFF\x01" "b"sv, RowForm::Ascii, "a ?b"sv},
      {"  "sv, RowForm::Utf8, ""sv},
  };
  for (const auto& c : cases) {
    Screen screen;
    screen.Write(c.written);
    EXPECT_EQ(RowText(screen, 1, c.form), c.text) << static_cast<int>(c.form) << " " << c.written;
  }
}

// A screen rewritten the same looks like the one before, whatever its count
// of changes; a cell, its attribute or the cursor makes it look otherwise.
TEST(LooksLike, TheCellsAndTheCursorAloneCount) {
  Screen before;
  before.Write("SEARCHING");
  before.MoveCursor(1, 2);
  const struct {
    const char* name;
    // A change that is meant to touch a cell puts the cursor back in column 1 of row 2, so that
    // the cell alone decides the result.
    void (*change)(Screen&);
    bool alike;
  } cases[] = {
      {"nothing", [](Screen&) {}, true},
      {"the same text again, the cursor put back",
       [](Screen& s) {
         s.MoveCursor(1, 1);
         s.Write("SEARCHING");
         s.MoveCursor(1, 2);
       },
       true},
      {"another character", [](Screen& s) { s.Write("X"); }, false},
      {"the same character in high intensity",
       [](Screen& s) {
         s.MoveCursor(1, 1);
         s.HighIntensity();
         s.Write("S");
         s.MoveCursor(1, 2);
       },
       false},
      {"the cursor moved", [](Screen& s) { s.MoveCursor(2, 2); }, false},
      {"the text attribute alone, which shows nothing", [](Screen& s) { s.HighIntensity(); }, true},
  };
  for (const auto& c : cases) {
    Screen after = before;
    c.change(after);
    EXPECT_EQ(after.LooksLike(before), c.alike) << c.name;
    // Asked both ways round, as the answer may not depend on which screen is the older.
    EXPECT_EQ(before.LooksLike(after), c.alike) << c.name;
  }
}

// One bad coordinate voids the whole move: {10, 26} may not even set the column to 10. Column 33
// of row 12 is neither a corner nor home, so a move that clamped or homed the cursor would show.
TEST(MoveCursor, PositionsOffTheScreenLeaveTheCursorAlone) {
  const int offScreen[][2] = {{0, 5}, {81, 5}, {10, 0}, {10, 26}, {0, 0}, {255, 255}};
  for (const auto& position : offScreen) {
    Screen screen(7);
    screen.MoveCursor(33, 12);
    screen.MoveCursor(position[0], position[1]);
    EXPECT_EQ(screen.CursorColumn(), 33) << position[0] << "," << position[1];
    EXPECT_EQ(screen.CursorRow(), 12) << position[0] << "," << position[1];
  }
}

TEST(MoveCursor, CornersOfTheScreenAreReached) {
  const int corners[][2] = {{1, 1}, {80, 1}, {1, 25}, {80, 25}};
  for (const auto& corner : corners) {
    Screen screen(7);
    screen.MoveCursor(corner[0], corner[1]);
    EXPECT_EQ(screen.CursorColumn(), corner[0]);
    EXPECT_EQ(screen.CursorRow(), corner[1]);
  }
}

TEST(ClearScreen, BlanksEveryCellInTheAttributeAndHomesTheCursor) {
  Screen screen(0x17);
  MarkRows(screen);
  screen.MoveCursor(50, 20);
  screen.HighIntensity();
  screen.ClearScreen();
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 1);
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      // The start attribute 0x17 with the intensity bit 8 added gives 0x1F.
      ASSERT_EQ(screen.At(column, row), (Cell{' ', 0x1F})) << column << "," << row;
    }
  }
}

// A start attribute and what the screen must make of it: at once, after high intensity, and after
// low intensity that follows it.
struct IntensityCase {
  std::uint8_t start;
  std::uint8_t initial, high, lowAfterHigh;
};

// Bit 3 has the value 8 and the blink bit the value 128. So 0xF1 loses its blink bit and starts as
// 0x71, becomes 0x79 in high intensity and goes back to 0x71 in low.
TEST(Intensity, OnlyBit3ChangesAndBlinkingIsDroppedAtStart) {
  const IntensityCase cases[] = {
      {7, 7, 15, 7},
      {135, 7, 15, 7},        // blinking light grey: the blink bit goes
      {15, 15, 15, 7},        // starting bright turns normal at the first low
      {0x1E, 0x1E, 0x1E, 0x16},
      {0xF1, 0x71, 0x79, 0x71},
  };
  for (const auto& c : cases) {
    Screen screen(c.start);
    // The start value is turned into an int because a uint8_t would be printed as a character.
    EXPECT_EQ(screen.TextAttribute(), c.initial) << int{c.start};
    screen.HighIntensity();
    EXPECT_EQ(screen.TextAttribute(), c.high) << int{c.start};
    screen.LowIntensity();
    EXPECT_EQ(screen.TextAttribute(), c.lowAfterHigh) << int{c.start};
    // The second low must change nothing: the bit is cleared, not toggled.
    screen.LowIntensity();
    EXPECT_EQ(screen.TextAttribute(), c.lowAfterHigh) << int{c.start};
  }
}

TEST(Intensity, WrittenCharactersTakeTheAttributeInEffect) {
  Screen screen(7);
  screen.Put('a');
  screen.HighIntensity();
  screen.Put('b');
  screen.LowIntensity();
  screen.Put('c');
  EXPECT_EQ(screen.At(1, 1), (Cell{'a', 7}));
  EXPECT_EQ(screen.At(2, 1), (Cell{'b', 15}));
  EXPECT_EQ(screen.At(3, 1), (Cell{'c', 7}));
}

// The 80th character already moves the cursor to row 2. The line end then moves it on to row 3, so
// row 2 stays empty and NEXT stands in row 3.
TEST(MonitorChannel, EightyCharactersThenEndLineLeaveOneEmptyRow) {
  testing::StepRig rig;
  TextChannel& monitor = rig.state().Monitor;
  rig.console().screen().ClearScreen();
  const std::string full(ScreenColumns, '=');
  rig.io().WriteText(monitor, full);
  EXPECT_EQ(rig.screen().CursorColumn(), 1);
  EXPECT_EQ(rig.screen().CursorRow(), 2);
  rig.io().EndLine(monitor);
  rig.io().WriteLine(monitor, "NEXT", Step::ResultOnMonitor);
  EXPECT_EQ(RowText(rig.screen(), 1), full);
  EXPECT_EQ(RowText(rig.screen(), 2), "");
  EXPECT_EQ(RowText(rig.screen(), 3), "NEXT");
  EXPECT_EQ(rig.screen().CursorColumn(), 1);
  EXPECT_EQ(rig.screen().CursorRow(), 4);
}

TEST(MonitorChannel, BellWrittenToTheMonitorSoundsAndTakesNoCell) {
  testing::StepRig rig;
  rig.console().screen().ClearScreen();
  rig.io().WriteLine(rig.state().Monitor, "A\aB", Step::ResultOnMonitor);
  EXPECT_EQ(rig.keys.Bells(), 1);
  EXPECT_EQ(RowText(rig.screen(), 1), "AB");
}

}  // namespace
}  // namespace zok
