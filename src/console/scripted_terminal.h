// A terminal for tests: keys come from a script, the screen is only the model.
// A wait for a key when the script is used up fails the run with the screen.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"

namespace zok {

// Thrown when the program waits for a key the script does not have.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One entry of a key script. A key is typed when the program waits for one,
// unless it was typed ahead: then it is already queued, and flushing the
// keyboard throws it away.
struct ScriptedKey {
  Keystroke key;
  bool ctrlBreak = false;  // Ctrl-Break instead of a key
  bool ahead = false;
};

class ScriptedTerminal final : public Terminal {
 public:
  ScriptedTerminal() = default;
  explicit ScriptedTerminal(std::string_view typed) { Type(typed); }

  // Adds the characters as keys, each typed at a wait.
  void Type(std::string_view typed);
  // Adds keys that are already queued when the program next looks.
  void TypeAhead(std::string_view typed);
  // Adds an extended key: 0, then the scan code.
  void Extended(std::uint8_t scan, bool ahead = false);
  // Adds a Ctrl-Break, pressed at a wait.
  void Break();

  bool KeyWaiting() override;
  Keystroke WaitKey(const Screen& screen) override;
  void Show(const Screen& screen) override;
  void Bell() override { ++bells_; }
  void DiscardKeys() override;
  void Finish(const Screen& screen) override;

  // Counts what a test may check.
  std::size_t KeysLeft() const { return keys_.size() - next_; }
  int Bells() const { return bells_; }
  int Waits() const { return waits_; }
  bool Finished() const { return finished_; }
  // Fails the run once this many keys have been waited for: a bound on work.
  void LimitWaits(int limit) { waitLimit_ = limit; }

 private:
  std::vector<ScriptedKey> keys_;
  std::size_t next_ = 0;
  int bells_ = 0;
  int waits_ = 0;
  int waitLimit_ = -1;
  bool finished_ = false;
};

}  // namespace zok
