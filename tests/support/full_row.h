// A screen row with every one of its 80 cells, trailing blanks kept, for
// texts whose blanks at the end count.
#pragma once

#include <string>

#include "console/screen.h"

namespace zok::testing {

// The text filled up with blanks to a whole row.
inline std::string Padded(std::string text) {
  text.resize(ScreenColumns, ' ');
  return text;
}

// The row's codes with the blanks that RowText cuts put back.
inline std::string FullRow(const Screen& screen, int row) { return Padded(RowText(screen, row)); }

}  // namespace zok::testing
