// The console: the screen model, single keys with extended keys as 0 and a
// scan code, and the edited line input behind the keyboard channel.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console/screen.h"
#include "console/terminal.h"

namespace zok {

class Console {
 public:
  // Longest typed line: the 128-byte line buffer less its CR LF.
  static constexpr std::size_t LineLimit = 126;

  Console(Terminal& terminal, std::uint8_t startAttribute);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Terminal& terminal() { return terminal_; }

  // Waits for a key without echo; an extended key comes as 0, then its scan code.
  char ReadKeystroke();
  // True when a key or the second half of an extended key waits; never waits.
  bool KeystrokeWaiting();
  // Screen output by the output rules; EndStep shows it and acts on a break.
  void Write(std::string_view text);
  void EndStep();
  // Lets the terminal draw a frame that is due in the middle of a long step,
  // such as the scan of a big file: cheap enough for every block read.
  void KeepUp() { terminal_.KeepUp(screen_); }
  // Shows the screen at once, before a write that may wait.
  void ShowNow() { terminal_.ShowNow(screen_); }
  // Collects one edited line; the result stays valid until the next call.
  std::string_view ReadLine();

  // Ends the program if Ctrl-Break was pressed.
  void ActOnBreak();

 private:
  void Echo(std::string_view text);
  void RemoveLast();
  bool Recall();

  Screen screen_;
  Terminal& terminal_;
  std::uint8_t pendingScan_ = 0;
  std::array<char, LineLimit + 2> line_{};
  std::size_t lineLength_ = 0;
  // Positions below this were reached by typing in the previous line or the
  // current one; recall reads only there.
  std::size_t recallLimit_ = 0;
};

}  // namespace zok
