// The real terminal, through ncursesw: the screen model at the top left,
// only changes sent, at most about 60 frames a second and always before a
// wait for a key or a write that may wait; keys decoded into PC keystrokes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "console/terminal.h"

namespace zok {

// Why the program cannot run on the terminal of standard input and output
// (none, an unknown type, one that cannot position the cursor or clear the
// screen, a hard-copy one), as a line for stderr; nothing when it can.
std::optional<std::string> TerminalRefusal();

class CursesTerminal final : public Terminal {
 public:
  // Takes over the terminal on standard input and output.
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  // Gives the terminal back at once, as found, if one is taken: for a fatal
  // signal, so it makes async-signal-safe calls only. The screen is left as
  // it is.
  static void GiveBackAtOnce();

  // The attribute of the screen found at start-up.
  std::uint8_t StartAttribute() const;
  // True when the terminal shows the characters in UTF-8 (a UTF-8 locale).
  bool Utf8() const;

  bool KeyWaiting() override;
  Keystroke WaitKey(const Screen& screen) override;
  void Show(const Screen& screen) override;
  void KeepUp(const Screen& screen) override;
  void ShowNow(const Screen& screen) override;
  void Bell() override;
  void DiscardKeys() override;
  void Finish(const Screen& screen) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zok
