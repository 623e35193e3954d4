// Keys from ncurses as PC keystrokes, and the queue that holds them until
// the program reads them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cwchar>

#include "console/terminal.h"

namespace zok {

// The keystrokes that one read completes: none, one, or two (an Esc that
// turned out to stand alone, and the key after it).
struct DecodedKeys {
  static constexpr std::size_t Most = 2;
  std::array<Keystroke, Most> keys{};
  std::size_t count = 0;
};

// Turns what the terminal reads give into PC keystrokes. Each read is one
// result of wget_wch, or of wgetch in an ASCII locale: status OK with a
// character (or byte), KEY_CODE_YES with a key ncurses decoded, or ERR when
// nothing more is waiting. Esc followed within the Esc wait by a letter or
// digit is that Alt combination; so is a byte 128 to 255 in an ASCII locale
// (a meta key). Esc followed by [ or O starts a key sequence that ncurses
// did not know: it gives nothing. Keys without a PC meaning give nothing.
class KeyDecoder {
 public:
  // How long an Esc waits for the key of an Alt combination; ncurses waits
  // as long for the rest of a key sequence.
  static constexpr std::uint64_t EscapeWaitMs = 25;

  // metaBytes: codes 128 to 255 are meta keys, as in a locale whose
  // character set is ASCII; otherwise they are characters.
  explicit KeyDecoder(bool metaBytes) : metaBytes_(metaBytes) {}

  // One read, at a time in milliseconds of a steady clock.
  DecodedKeys Decode(int status, wint_t value, std::uint64_t nowMs);
  // Forgets a started Esc or key sequence.
  void Reset() { pending_ = Pending::None; }

 private:
  enum class Pending { None, Escape, Sequence };

  bool Expired(std::uint64_t nowMs) const;
  bool Continue(int status, wint_t value, std::uint64_t nowMs, DecodedKeys& out);
  void Fresh(int status, wint_t value, std::uint64_t nowMs, DecodedKeys& out);

  bool metaBytes_;
  Pending pending_ = Pending::None;
  std::uint64_t sinceMs_ = 0;
  std::size_t sequenceLength_ = 0;
};

// A fixed queue of keystrokes: typing ahead never allocates, and a full
// queue leaves further keys unread with the terminal.
class KeyRing {
 public:
  static constexpr std::size_t Capacity = 512;

  bool Empty() const { return count_ == 0; }
  // Free places.
  std::size_t Room() const { return Capacity - count_; }
  // The caller checks Room first.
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
