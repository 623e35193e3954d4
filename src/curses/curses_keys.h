// Keys from ncurses as PC keystrokes, and the queue that holds them until
// the program reads them.
#pragma once

#include <array>
#include <cstddef>
#include <cwchar>
#include <optional>

#include "console/terminal.h"

namespace zok {

// One result of wget_wch (status OK or KEY_CODE_YES) as a keystroke; keys
// without a PC meaning give nothing.
std::optional<Keystroke> DecodeCursesKey(int status, wint_t value);

// A fixed queue of keystrokes: typing ahead never allocates, and a full
// queue leaves further keys unread with the terminal.
class KeyRing {
 public:
  static constexpr std::size_t Capacity = 512;

  bool Empty() const { return count_ == 0; }
  bool Full() const { return count_ == Capacity; }
  // The caller checks Full first.
  void Push(Keystroke key) {
    keys_[(first_ + count_) % Capacity] = key;
    ++count_;
  }
  // The caller checks Empty first.
  Keystroke Pop() {
    const Keystroke key = keys_[first_];
    first_ = (first_ + 1) % Capacity;
    --count_;
    return key;
  }
  void Clear() { first_ = count_ = 0; }

 private:
  std::array<Keystroke, Capacity> keys_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

}  // namespace zok
