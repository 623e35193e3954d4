/*
 * Checks which cells ChangedCells lists for redrawing when one screen follows another. A null
 * first screen means that nothing is shown yet, so the whole screen is listed; otherwise a cell is
 * listed when its character or attribute differs. The screens are filled through the cursor and
 * Put, and the later one starts as a copy where two are compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console/frame_changes.h"

namespace zok {
namespace {

std::vector<CellChange> Listed(const Screen* shown, const Screen& next) {
  const FrameChanges changes = ChangedCells(shown, next);
  return {changes.begin(), changes.end()};
}

TEST(FrameChanges, WithNothingShownEveryCellIsDrawnRowByRow) {
  Screen next;
  next.Put('A');
  const std::vector<CellChange> cells = Listed(nullptr, next);
  ASSERT_EQ(cells.size(), static_cast<std::size_t>(ScreenColumns * ScreenRows));
  EXPECT_EQ(cells.front().cell.code, 'A');
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Columns and rows count from 1: the cell at index ScreenColumns is column 1 of row 2.
    EXPECT_EQ(cells[i].column, static_cast<int>(i % ScreenColumns) + 1);
    EXPECT_EQ(cells[i].row, static_cast<int>(i / ScreenColumns) + 1);
  }
}

TEST(FrameChanges, OnlyCellsWhoseCharacterOrAttributeChangedAreDrawn) {
  Screen shown;
  shown.MoveCursor(5, 3);
  for (char c : std::string_view("ABC")) shown.Put(c);
  Screen next = shown;
  next.MoveCursor(40, 20);  // a cursor move alone draws nothing
  EXPECT_TRUE(Listed(&shown, next).empty());

  // Put moves the cursor on, so ABC fills columns 5 to 7 of row 3; X replaces the B and the bright
  // C falls on the old one.
  next.MoveCursor(6, 3);
  next.Put('X');  // a new character
  next.HighIntensity();
  next.Put('C');  // the same character, brighter
  const std::vector<CellChange> changed = Listed(&shown, next);
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0].column, 6);
  EXPECT_EQ(changed[0].row, 3);
  EXPECT_EQ(changed[0].cell, (Cell{'X', 7}));
  EXPECT_EQ(changed[1].column, 7);
  EXPECT_EQ(changed[1].cell, (Cell{'C', 7 | IntensityBit}));
}

TEST(FrameChanges, AScrollRedrawsEveryRowThatMoved) {
  Screen shown;
  for (int row = 1; row <= ScreenRows; ++row) {
    shown.MoveCursor(1, row);
    shown.Put(static_cast<char>('A' + row - 1));
  }
  Screen next = shown;
  next.MoveCursor(1, ScreenRows);
  // A line feed in the bottom row scrolls the screen: row 1 changes from A to B. The other columns
  // are blank before and after, so one cell per row is listed.
  next.Put('\n');
  // Each row's first cell took the letter of the row below; the new bottom
  // row is blank where a letter stood.
  const std::vector<CellChange> cells = Listed(&shown, next);
  ASSERT_EQ(cells.size(), static_cast<std::size_t>(ScreenRows));
  for (int row = 1; row <= ScreenRows; ++row) {
    EXPECT_EQ(cells[row - 1].row, row);
    EXPECT_EQ(cells[row - 1].column, 1);
    EXPECT_EQ(cells[row - 1].cell.code, row < ScreenRows ? static_cast<char>('A' + row) : ' ');
  }
}

}  // namespace
}  // namespace zok
