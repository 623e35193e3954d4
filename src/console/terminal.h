// The device behind the console: shows the screen model and delivers keys.
// Two kinds exist: the real terminal and a scripted one for tests.
#pragma once

#include <cstdint>

#include "console/screen.h"

namespace zok {

// One entry of the keyboard queue: a character, or 0 with a PC scan code for
// keys without one (arrows, function keys).
struct Keystroke {
  char code = 0;
  std::uint8_t scan = 0;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // True when a key is queued; never waits.
  virtual bool KeyWaiting() = 0;
  // Shows the screen, then waits for the next key. Returns code 3 when the
  // wait was ended by Ctrl-Break.
  virtual Keystroke WaitKey(const Screen& screen) = 0;
  // Called at the end of every write step; may skip frames to keep up.
  virtual void Show(const Screen& screen) = 0;
  // Called at every block a scan reads, while no write step may come for
  // long: draws a frame that Show skipped once it is due. Must be cheap; a
  // terminal that skips no frames has nothing to do.
  virtual void KeepUp(const Screen& /*screen*/) {}
  // Called before a write that may wait (to the printer, a device or a
  // FIFO): draws at once what Show has not drawn yet, so that the screen is
  // as it should be however long the write waits. A terminal that skips no
  // frames has nothing to do.
  virtual void ShowNow(const Screen& /*screen*/) {}
  virtual void Bell() = 0;
  // Throws away every queued key.
  virtual void DiscardKeys() = 0;
  // Gives the terminal back at a stop, leaving the last screen readable.
  virtual void Finish(const Screen& screen) = 0;
};

}  // namespace zok
