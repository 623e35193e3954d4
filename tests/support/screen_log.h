// A terminal between the program and the key script that keeps a copy of the
// screen at every shown step, at every key wait and at every chance a scan
// gave to draw, so that a test can see what stood on the screen before the
// program overwrote it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "console/scripted_terminal.h"

namespace zok::testing {

class ScreenLog final : public Terminal {
 public:
  explicit ScreenLog(ScriptedTerminal& keys) : keys_(keys) {}

  // Keeping copies costs memory, so a test asks for it.
  void Record() { recording_ = true; }

  bool KeyWaiting() override { return keys_.KeyWaiting(); }
  Keystroke WaitKey(const Screen& screen) override;
  void Show(const Screen& screen) override;
  void KeepUp(const Screen& screen) override;
  void Bell() override { keys_.Bell(); }
  void DiscardKeys() override { keys_.DiscardKeys(); }
  void Finish(const Screen& screen) override { keys_.Finish(screen); }

  // The screens at the ends of write steps, in order; key waits apart.
  const std::vector<Screen>& shown() const { return shown_; }
  // The screens at the key waits, in order.
  const std::vector<Screen>& waits() const { return waits_; }
  // The screens a scan offered to draw, one a block, in order.
  const std::vector<Screen>& keptUp() const { return keptUp_; }
  // The screens shown after the wait of this index (from 0) and before the
  // next wait.
  std::vector<Screen> ShownAfterWait(std::size_t wait) const;
  // How often a row reading exactly this text (trailing blanks cut) came
  // into view in the shown screens: a run of screens that keep it counts
  // once.
  int TimesShown(std::string_view rowText) const;

 private:
  ScriptedTerminal& keys_;
  bool recording_ = false;
  std::vector<Screen> shown_;
  std::vector<std::size_t> waitsBefore_;  // per shown screen
  std::vector<Screen> waits_;
  std::vector<Screen> keptUp_;
};

// True when some row of the screen reads exactly this text.
bool HasRow(const Screen& screen, std::string_view rowText);

}  // namespace zok::testing
