// A screen row with every one of its 80 cells, trailing blanks kept, for
// texts whose blanks at the end count.
#pragma once

#include <string>

#include "console/screen.h"

namespace zok::testing {

inline std::string FullRow(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= ScreenColumns; ++column) text += screen.At(column, row).code;
  return text;
}

// The text filled up with blanks to a whole row.
inline std::string Padded(std::string text) {
  text.resize(ScreenColumns, ' ');
  return text;
}

}  // namespace zok::testing
