#include "curses/curses_keys.h"

#include <optional>
#include <string_view>

#include "console/key_codes.h"
#include "curses/curses_api.h"
#include "text/cp437.h"

namespace zok {
namespace {

constexpr wint_t Delete = 127;
constexpr wint_t MetaBit = 0x80;
// Longer runs of parameter characters are no key sequence a terminal sends.
constexpr std::size_t LongestSequence = 32;

struct ScanKey {
  int key;
  std::uint8_t scan;
};

// PC scan codes of the keys that have no character. Home and End also come
// as Find and Select from terminals with a VT220 keypad.
constexpr ScanKey ScanKeys[] = {
    {KEY_F(1), 59},  {KEY_F(2), 60},     {KEY_F(3), 61},   {KEY_F(4), 62},  {KEY_F(5), 63},
    {KEY_F(6), 64},  {KEY_F(7), 65},     {KEY_F(8), 66},   {KEY_F(9), 67},  {KEY_F(10), 68},
    {KEY_F(11), 133}, {KEY_F(12), 134},  {KEY_HOME, 71},   {KEY_FIND, 71},  {KEY_UP, 72},
    {KEY_PPAGE, 73}, {KEY_LEFT, 75},     {KEY_RIGHT, 77},  {KEY_END, 79},   {KEY_SELECT, 79},
    {KEY_DOWN, 80},  {KEY_NPAGE, 81},    {KEY_IC, 82},     {KEY_DC, 83},
};

struct AltRow {
  std::string_view letters;
  std::uint8_t firstScan;
};

// The letter rows of the PC keyboard and the scan code of each row's first key.
constexpr AltRow AltRows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
constexpr std::uint8_t AltOne = 120;   // Alt-1 to Alt-9 follow it
constexpr std::uint8_t AltZero = 129;  // after Alt-9, as the digit row runs

Keystroke Char(wint_t code) { return {static_cast<char>(code), 0}; }

void Add(DecodedKeys& out, Keystroke key) { out.keys[out.count++] = key; }

// The scan code of Alt with this letter (either case) or digit.
std::optional<std::uint8_t> AltScan(wint_t c) {
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(AltOne + (c - '1'));
  if (c == '0') return AltZero;
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  if (c < 'a' || c > 'z') return std::nullopt;
  for (const AltRow& row : AltRows) {
    const std::size_t at = row.letters.find(static_cast<char>(c));
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.firstScan + at);
  }
  return std::nullopt;
}

std::optional<Keystroke> DecodeFunctionKey(wint_t value) {
  const int key = static_cast<int>(value);
  if (key == KEY_BACKSPACE) return Keystroke{keys::Backspace, 0};
  if (key == KEY_ENTER) return Keystroke{keys::Enter, 0};
  for (const ScanKey& entry : ScanKeys) {
    if (entry.key == key) return Keystroke{0, entry.scan};
  }
  return std::nullopt;
}

// Enter comes as CR, the terminal modes being as the program sets them; LF
// is Ctrl-J.
std::optional<Keystroke> DecodeCharacter(wint_t value) {
  if (value == Delete) return Keystroke{keys::Backspace, 0};
  if (value < MetaBit) return Char(value);
  if (const auto code = Cp437Code(static_cast<char32_t>(value))) return Char(*code);
  return std::nullopt;
}

}  // namespace

DecodedKeys KeyDecoder::Decode(int status, wint_t value, std::uint64_t nowMs) {
  DecodedKeys out;
  if (pending_ != Pending::None && (status == ERR || Expired(nowMs))) {
    // Nothing followed in time: a lone Esc, or a cut-off key sequence.
    if (pending_ == Pending::Escape) Add(out, Char(keys::Escape));
    pending_ = Pending::None;
  }
  if (status == ERR) return out;
  if (pending_ == Pending::None || !Continue(status, value, nowMs, out)) Fresh(status, value, nowMs, out);
  return out;
}

bool KeyDecoder::Expired(std::uint64_t nowMs) const { return nowMs > sinceMs_ && nowMs - sinceMs_ > EscapeWaitMs; }

// Takes the read as the next part of the waiting Esc or sequence; false when
// it is none and is to be decoded on its own.
bool KeyDecoder::Continue(int status, wint_t value, std::uint64_t nowMs, DecodedKeys& out) {
  const bool character = status == OK;
  if (pending_ == Pending::Escape) {
    pending_ = Pending::None;
    if (character && (value == '[' || value == 'O')) {
      pending_ = Pending::Sequence;
      sinceMs_ = nowMs;
      sequenceLength_ = 0;
      return true;
    }
    if (const auto scan = character ? AltScan(value) : std::nullopt) {
      Add(out, {0, *scan});
      return true;
    }
    Add(out, Char(keys::Escape));
    return false;
  }
  // A sequence: parameter and intermediate characters, then a final one.
  if (character && value >= 0x20 && value <= 0x3F && ++sequenceLength_ < LongestSequence) {
    sinceMs_ = nowMs;
    return true;
  }
  pending_ = Pending::None;
  return character && value >= 0x40 && value <= 0x7E;
}

void KeyDecoder::Fresh(int status, wint_t value, std::uint64_t nowMs, DecodedKeys& out) {
  if (status == KEY_CODE_YES) {
    if (const auto key = DecodeFunctionKey(value)) Add(out, *key);
    return;
  }
  if (status != OK) return;
  if (value == keys::Escape) {
    pending_ = Pending::Escape;
    sinceMs_ = nowMs;
  } else if (metaBytes_ && value >= MetaBit && value <= 0xFF) {
    if (const auto scan = AltScan(value - MetaBit)) Add(out, {0, *scan});
  } else if (const auto key = DecodeCharacter(value)) {
    Add(out, *key);
  }
}

}  // namespace zok
