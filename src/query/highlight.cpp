/*
 * Writes the pieces as one line, changing the intensity between them, and checks the channel once
 * at the end.
 */
#include "query/highlight.h"

namespace zok {

void WriteHighlighted(Context& context, std::initializer_list<Piece> pieces, Step step) {
  Screen& screen = context.console.screen();
  TextChannel& monitor = context.state.Monitor;
  bool wasHigh = false;
  for (const Piece& piece : pieces) {
    if (piece.high) {
      screen.HighIntensity();
    } else if (wasHigh) {
      // Runs only before a following low piece; after a high last piece the caller must lower the
      // intensity.
      screen.LowIntensity();
    }
    wasHigh = piece.high;
    context.io.WriteText(monitor, piece.text);
  }
  context.io.EndLine(monitor);
  context.io.CheckIO(step);
}

}  // namespace zok
