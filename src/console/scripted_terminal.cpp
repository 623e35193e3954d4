/*
 * Plays scripted keys in order: typing appends, WaitKey takes the next, and running out throws
 * instead of blocking.
 */
#include "console/scripted_terminal.h"

#include "system/break_flag.h"

namespace zok {

void ScriptedTerminal::Type(std::string_view typed) {
  for (char c : typed) keys_.push_back({{c, 0}, false, false});
}

void ScriptedTerminal::TypeAhead(std::string_view typed) {
  for (char c : typed) keys_.push_back({{c, 0}, false, true});
}

void ScriptedTerminal::Extended(std::uint8_t scan, bool ahead) {
  keys_.push_back({{0, scan}, false, ahead});
}

void ScriptedTerminal::Break() { keys_.push_back({{3, 0}, true, false}); }

bool ScriptedTerminal::KeyWaiting() { return next_ < keys_.size() && keys_[next_].ahead; }

Keystroke ScriptedTerminal::WaitKey(const Screen& screen) {
  ++waits_;
  // A limit of 2 makes the third wait throw; a negative one sets no limit.
  if (next_ >= keys_.size() || (waitLimit_ >= 0 && waits_ > waitLimit_))
    throw ScriptExhausted("waiting for a key the script does not have; the screen:\n" + ScreenText(screen));
  const ScriptedKey& entry = keys_[next_++];
  // Raised before returning, so ReadKeystroke acts on it before delivering the key.
  if (entry.ctrlBreak) RequestBreak();
  return entry.key;
}

void ScriptedTerminal::Show(const Screen&) {}

// Stops at the first key not typed ahead; the script continues from there.
void ScriptedTerminal::DiscardKeys() {
  while (KeyWaiting()) ++next_;
}

void ScriptedTerminal::Finish(const Screen&) { finished_ = true; }

}  // namespace zok
