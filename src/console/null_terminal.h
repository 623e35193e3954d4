// A terminal that shows nothing and has no keys, for runs without a
// terminal: the command-line search and the index checker. Their steps may
// write to the screen model; a wait for a key is a fault of the program.
#pragma once

#include "console/terminal.h"

namespace zok {

class NullTerminal final : public Terminal {
 public:
  bool KeyWaiting() override { return false; }
  // Throws: nothing may wait for a key where there is no one to press it.
  Keystroke WaitKey(const Screen& screen) override;
  void Show(const Screen&) override {}
  void Bell() override {}
  void DiscardKeys() override {}
  void Finish(const Screen&) override {}
};

}  // namespace zok
