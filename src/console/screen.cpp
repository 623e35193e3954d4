#include "console/screen.h"

#include <algorithm>

namespace zok {

Screen::Screen(std::uint8_t startAttribute)
    : attribute_(static_cast<std::uint8_t>(startAttribute & 0x7F)) {
  for (auto& row : cells_) row.fill(Cell{' ', attribute_});
}

void Screen::ClearScreen() {
  for (auto& row : cells_) row.fill(Cell{' ', attribute_});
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
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_[ScreenRows - 1].fill(Cell{' ', attribute_});
}

bool Screen::ShowsAtCursor(std::string_view text) const {
  if (column_ - 1 + static_cast<int>(text.size()) > ScreenColumns) return false;
  const auto& row = cells_[row_ - 1];
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (row[static_cast<std::size_t>(column_ - 1) + i] != Cell{text[i], attribute_}) return false;
  }
  return true;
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

}  // namespace zok
