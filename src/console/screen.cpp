#include "console/screen.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "text/cp437.h"

namespace zok {

// Bit 7 of the start attribute is masked off: 0x87 becomes 0x07.
Screen::Screen(std::uint8_t startAttribute)
    : attribute_(static_cast<std::uint8_t>(startAttribute & 0x7F)) {
  for (auto& row : cells_) row.fill(Cell{' ', attribute_});
}

// One row is blanked cell by cell, the others are copies of it.
void Screen::ClearScreen() {
  cells_[0].fill(Cell{' ', attribute_});
  std::fill(cells_.begin() + 1, cells_.end(), cells_[0]);
  column_ = 1;
  row_ = 1;
  ++version_;
}

// Cells are compared as bytes: a frame is compared before every write to
// the printer, so this must cost little.
bool Screen::LooksLike(const Screen& other) const {
  static_assert(std::has_unique_object_representations_v<Cell>);
  return column_ == other.column_ && row_ == other.row_ &&
         std::memcmp(cells_.data(), other.cells_.data(), sizeof cells_) == 0;
}

void Screen::MoveCursor(int column, int row) {
  // A refused move leaves the version alone too.
  if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
  column_ = column;
  row_ = row;
  ++version_;
}

// Keeps the column. On the last row the rows move up by one, the top one is lost and the new
// bottom row takes the current attribute.
void Screen::LineFeed() {
  if (row_ < ScreenRows) {
    ++row_;
    return;
  }
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_[ScreenRows - 1].fill(Cell{' ', attribute_});
}

namespace {

// Bell, backspace, line feed and carriage return act instead of showing.
bool ActsOn(char c) { return c == 7 || c == 8 || c == 10 || c == 13; }

}  // namespace

// Characters that are shown, row by row.
void Screen::PutCells(std::string_view text) {
  version_ += text.size();
  while (!text.empty()) {
    // Fills at most to the right edge: from column 78, five characters put three here and two on
    // the next row.
    const std::size_t part = std::min(static_cast<std::size_t>(ScreenColumns - column_ + 1), text.size());
    Cell* cell = &cells_[row_ - 1][column_ - 1];
    for (std::size_t i = 0; i < part; ++i) cell[i] = Cell{text[i], attribute_};
    text.remove_prefix(part);
    column_ += static_cast<int>(part);
    // Wraps as soon as column 80 is filled, so a character in the last cell of row 25 scrolls at
    // once.
    if (column_ > ScreenColumns) {
      column_ = 1;
      LineFeed();
    }
  }
}

int Screen::Write(std::string_view text) {
  int bells = 0;
  while (!text.empty()) {
    // A lambda, so that the test is inlined into the scan.
    const auto end = std::find_if(text.begin(), text.end(), [](char c) { return ActsOn(c); });
    const auto shown = static_cast<std::size_t>(end - text.begin());
    PutCells(text.substr(0, shown));
    text.remove_prefix(shown);
    if (text.empty()) break;
    bells += Put(text.front()) ? 1 : 0;
    text.remove_prefix(1);
  }
  return bells;
}

bool Screen::Put(char c) {
  ++version_;
  switch (c) {
    case 7:
      return true;
    case 8:
      if (column_ > 1) --column_;
      return false;
    case 13:
      column_ = 1;
      return false;
    case 10:
      LineFeed();
      return false;
    default:
      cells_[row_ - 1][column_ - 1] = Cell{c, attribute_};
      if (++column_ > ScreenColumns) {
        column_ = 1;
        LineFeed();
      }
      return false;
  }
}

char32_t ShownGlyph(unsigned char code, bool utf8) {
  const char32_t glyph = Cp437Glyph(code);
  if (utf8 || glyph < 0x80) return glyph;
  return code == 255 ? U' ' : U'?';  // 255 is the no-break space
}

namespace {

// Appends a cell's code in the form; tells whether it shows as a blank.
bool AppendShown(std::string& text, unsigned char code, RowForm form) {
  // A trailing 255 is kept in this form but cut in ASCII, where it becomes a space.
  if (form == RowForm::Codes) {
    text += static_cast<char>(code);
    return code == ' ';
  }
  const char32_t glyph = ShownGlyph(code, form == RowForm::Utf8);
  if (form == RowForm::Utf8) {
    AppendGlyphUtf8(text, code);
  } else {
    text += static_cast<char>(glyph);
  }
  return glyph == U' ';
}

}  // namespace

std::string RowText(const Screen& screen, int row, RowForm form) {
  std::string text;
  std::size_t kept = 0;
  for (int column = 1; column <= ScreenColumns; ++column) {
    // Marks the length in bytes up to the last non-blank, so inner blanks stay and a blank row
    // gives an empty string.
    if (!AppendShown(text, static_cast<unsigned char>(screen.At(column, row).code), form)) kept = text.size();
  }
  text.resize(kept);
  return text;
}

std::string ScreenText(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= ScreenRows; ++row) text += RowText(screen, row) + '\n';
  return text;
}

}  // namespace zok
