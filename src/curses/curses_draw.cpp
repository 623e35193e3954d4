#include "curses/curses_draw.h"

#include "curses/curses_api.h"

namespace zok {
namespace {

constexpr int ColourCount = 8;
constexpr int PairCount = ColourCount * ColourCount;
constexpr std::uint8_t BlinkBit = 0x80;
constexpr int DefaultPair = 7;  // light grey on black, in the order below

int Foreground(int pair) { return pair % ColourCount; }
int Background(int pair) { return pair / ColourCount; }

// PC colour numbers run blue, green, red; ANSI ones red, green, blue.
short AnsiColour(int pcColour) {
  return static_cast<short>(((pcColour & 1) << 2) | (pcColour & 2) | ((pcColour & 4) >> 2));
}

// Background * 8 + foreground, with the default pair and black on black
// swapped so that the default one is pair 0.
int SwapDefault(int pair) {
  if (pair == DefaultPair) return 0;
  if (pair == 0) return DefaultPair;
  return pair;
}

}  // namespace

int ColourPair(std::uint8_t attribute) {
  return SwapDefault(((attribute >> 4) & 7) * ColourCount + (attribute & 7));
}

bool StartColourPairs() {
  if (!has_colors() || start_color() == ERR || COLORS < ColourCount || COLOR_PAIRS < PairCount) return false;
  use_default_colors();
  for (int pc = 0; pc < PairCount; ++pc) {
    const int pair = SwapDefault(pc);
    if (pair == 0) continue;
    init_pair(static_cast<short>(pair), AnsiColour(Foreground(pc)), AnsiColour(Background(pc)));
  }
  return true;
}

void DrawCell(int column, int row, const Cell& cell, bool colours, bool utf8) {
  const std::uint8_t attribute = cell.attribute;
  attr_t attrs = A_NORMAL;
  if ((attribute & IntensityBit) != 0) attrs |= A_BOLD;
  if ((attribute & BlinkBit) != 0) attrs |= A_BLINK;
  const wchar_t text[2] = {static_cast<wchar_t>(ShownGlyph(static_cast<unsigned char>(cell.code), utf8)), L'\0'};
  cchar_t shown;
  setcchar(&shown, text, attrs, static_cast<short>(colours ? ColourPair(attribute) : 0), nullptr);
  mvwadd_wch(stdscr, row - 1, column - 1, &shown);
}

std::string ScreenLines(const Screen& screen, bool utf8) {
  std::string lines;
  for (int row = 1; row <= screen.CursorRow(); ++row) {
    const std::string text = RowText(screen, row, utf8 ? RowForm::Utf8 : RowForm::Ascii);
    if (row == screen.CursorRow() && text.empty()) break;
    lines += text;
    lines += '\n';
  }
  return lines;
}

}  // namespace zok
