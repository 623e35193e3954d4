/*
 * Compares two screens cell by cell and collects the differing cells in row order, or all cells
 * without a first screen.
 */
#include "console/frame_changes.h"

namespace zok {

FrameChanges ChangedCells(const Screen* shown, const Screen& next) {
  FrameChanges changes;
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      const Cell& cell = next.At(column, row);
      if (shown == nullptr || shown->At(column, row) != cell) changes.Add({column, row, cell});
    }
  }
  return changes;
}

}  // namespace zok
