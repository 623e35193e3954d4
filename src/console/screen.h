// The 80 x 25 character screen the program writes to: cells, cursor and the
// current text attribute, and the one place that makes the text of its
// rows. It knows nothing of any real terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zok {

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;
inline constexpr std::uint8_t IntensityBit = 0x08;

struct Cell {
  char code = ' ';
  std::uint8_t attribute = 7;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  explicit Screen(std::uint8_t startAttribute = 7);

  // Blanks every cell in the current attribute; the cursor goes home.
  void ClearScreen();
  // Positions outside the screen leave the cursor where it is.
  void MoveCursor(int column, int row);
  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }
  // Shows one character by the output rules; returns true for the bell.
  bool Put(char c);
  // Shows the characters as Put would one by one; returns how many bells.
  int Write(std::string_view text);

  // Sets or clears the intensity bit of the attribute for what follows.
  void HighIntensity() { attribute_ = static_cast<std::uint8_t>(attribute_ | IntensityBit); }
  void LowIntensity() { attribute_ = static_cast<std::uint8_t>(attribute_ & ~IntensityBit); }
  std::uint8_t TextAttribute() const { return attribute_; }

  const Cell& At(int column, int row) const { return cells_[row - 1][column - 1]; }
  // Counts changes, so a display can tell whether anything is new.
  std::uint64_t Version() const { return version_; }
  // Whether the other screen looks the same: its cells and its cursor,
  // however many changes led there.
  bool LooksLike(const Screen& other) const;

 private:
  void LineFeed();
  void PutCells(std::string_view text);

  std::array<std::array<Cell, ScreenColumns>, ScreenRows> cells_;
  int column_ = 1;
  int row_ = 1;
  std::uint8_t attribute_;
  std::uint64_t version_ = 0;
};

// What the text of a row is made of: the codes as the cells hold them, or
// the glyphs a terminal shows for them, in UTF-8 or in ASCII.
enum class RowForm { Codes, Utf8, Ascii };

// The glyph a terminal shows for a code: CP437 in UTF-8, otherwise ASCII
// with '?' for the rest.
char32_t ShownGlyph(unsigned char code, bool utf8);

// One row's text (1-based) in the form, trailing blanks cut: a blank is a
// blank code, or in the glyph forms a code that shows as a blank.
std::string RowText(const Screen& screen, int row, RowForm form = RowForm::Codes);
// The screen as 25 lines of codes, trailing blanks cut.
std::string ScreenText(const Screen& screen);

}  // namespace zok
