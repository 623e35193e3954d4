#include "console/screen.h"

#include <algorithm>

namespace zok {

Screen::Screen(std::uint8_t startAttribute)
    : attribute_(static_cast<std::uint8_t>(startAttribute & 0x7F)) {
  for (auto& row : cells_) row.fill(Cell{' ', attribute_});
}

void Screen::ClearScreen() {
  // One blank row, copied whole into every row.
  cells_[0].fill(Cell{' ', attribute_});
  for (auto& row : cells_) row = cells_[0];
  column_ = 1;
  row_ = 1;
  ++version_;
}

void Screen::MoveCursor(int column, int row) {
  if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
  column_ = column;
  row_ = row;
  ++version_;
}

void Screen::LineFeed() {
  if (row_ < ScreenRows) {
    ++row_;
    return;
  }
  // Row by row: rows do not overlap, so each is a plain copy.
  for (int row = 0; row + 1 < ScreenRows; ++row) cells_[row] = cells_[row + 1];
  cells_[ScreenRows - 1].fill(Cell{' ', attribute_});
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

namespace {

// The bell, backspace, line feed and carriage return.
bool ControlsCursor(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 14 && ((0x2580u >> code) & 1u) != 0;
}

}  // namespace

// Runs of characters that only fill cells go straight into their row, the
// cursor held here: a screen is written a character at a time.
int Screen::Write(std::string_view text) {
  int bells = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (ControlsCursor(text[at])) {
      bells += Put(text[at++]) ? 1 : 0;
      continue;
    }
    const std::size_t room = static_cast<std::size_t>(ScreenColumns - column_ + 1);
    std::size_t end = at;
    while (end < text.size() && end - at < room && !ControlsCursor(text[end])) ++end;
    Cell* cell = &cells_[row_ - 1][column_ - 1];
    const std::uint8_t attribute = attribute_;
    for (std::size_t k = at; k < end; ++k) *cell++ = Cell{text[k], attribute};
    column_ += static_cast<int>(end - at);
    version_ += end - at;
    at = end;
    if (column_ > ScreenColumns) {
      column_ = 1;
      LineFeed();
    }
  }
  return bells;
}

}  // namespace zok
