// How cells of the screen model appear on the terminal.
#pragma once

#include <cstdint>
#include <string>

#include "console/screen.h"

namespace zok {

// The colour pair of an attribute's colours: 0, the terminal's own colours,
// for light grey on black; 1 to 63 for the other 63 pairs of ANSI colours.
int ColourPair(std::uint8_t attribute);

// Sets up the 63 pairs, if the terminal has colours enough; tells whether it has.
bool StartColourPairs();

// Puts one cell of the model into the curses screen (both 1-based).
void DrawCell(int column, int row, const Cell& cell, bool colours, bool utf8);

// Rows 1 to the cursor row as text lines, trailing blanks cut; the cursor
// row only when it holds something, so the text ends where the cursor was
// or on the line below it.
std::string ScreenLines(const Screen& screen, bool utf8);

}  // namespace zok
