// What a display must draw to go from one frame of the screen to the next:
// a pure function of the two frames, so that it is tested without a terminal.
#pragma once

#include <array>
#include <cstddef>

#include "console/screen.h"

namespace zok {

// One cell to draw, 1-based.
struct CellChange {
  int column;
  int row;
  Cell cell;
};

// The cells to draw, row by row, at most the whole screen.
class FrameChanges {
 public:
  void Add(const CellChange& change) { cells_[count_++] = change; }
  std::size_t size() const { return count_; }
  const CellChange* begin() const { return cells_.data(); }
  const CellChange* end() const { return cells_.data() + count_; }

 private:
  std::array<CellChange, ScreenColumns * ScreenRows> cells_;
  std::size_t count_ = 0;
};

// The cells of next that differ from shown; every cell when nothing is
// shown yet (shown is null).
FrameChanges ChangedCells(const Screen* shown, const Screen& next);

}  // namespace zok
