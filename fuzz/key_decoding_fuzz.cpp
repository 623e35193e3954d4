// Any sequence of terminal reads, as wget_wch gives them, through the key
// decoder: never a crash or a hang, at most two keys a read, each a PC
// keystroke (a character, or 0 and a scan code the keyboard has, or 0 alone
// for Ctrl-@); a lone Esc comes out once nothing follows it in time; Esc and
// a letter or digit in time is one Alt key, Esc and [ or O starts a sequence
// that gives nothing yet; and the state stays bounded: whatever came before,
// a read that finds nothing waiting (ERR) ends what was pending, and a letter
// after it is that letter alone.
//
// Input: byte 0 bit 0 takes codes 128 to 255 as meta keys (an ASCII locale);
// then reads, each a byte k and its value: k bits 0-1 the status (OK,
// KEY_CODE_YES, ERR, or a Reset of the decoder), bits 2-7 the milliseconds
// since the last read (63: a second). An OK value is one byte, or with that
// byte's top bit two bytes of a character up to U+7FFF; a KEY_CODE_YES value
// is KEY_MIN plus one byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "curses/curses_api.h"
#include "curses/curses_keys.h"
#include "harness.h"

namespace zok::fuzz {
namespace {

constexpr wint_t Escape = 27;
constexpr int ResetStatus = 3;
constexpr std::uint64_t LongPauseMs = 1000;

struct Read {
  int status = ERR;
  wint_t value = 0;
  std::uint64_t delayMs = 0;
};

Read TakeRead(std::string_view& data) {
  const std::uint8_t kind = Take(data);
  constexpr int Statuses[] = {OK, KEY_CODE_YES, ERR, ResetStatus};
  Read read;
  read.status = Statuses[kind & 3];
  const std::uint64_t delay = kind >> 2;
  read.delayMs = delay == 63 ? LongPauseMs : delay;
  if (read.status == OK) {
    const std::uint8_t first = Take(data);
    read.value = (first & 0x80) != 0 ? static_cast<wint_t>((first & 0x7F) << 8 | Take(data)) : first;
  } else if (read.status == KEY_CODE_YES) {
    read.value = static_cast<wint_t>(KEY_MIN + Take(data));
  }
  return read;
}

// The scan codes of the PC keys that the decoder may give without a
// character: F1 to F12, the cursor block, Alt with a letter or digit.
bool KnownScan(std::uint8_t scan) {
  const auto within = [&](int low, int high) { return scan >= low && scan <= high; };
  return within(16, 25) || within(30, 38) || within(44, 50) || within(59, 68) || within(71, 73) || scan == 75 ||
         scan == 77 || within(79, 83) || within(120, 129) || scan == 133 || scan == 134;
}

bool AltKey(const Keystroke& key) {
  return key.code == 0 && ((key.scan >= 16 && key.scan <= 50) || (key.scan >= 120 && key.scan <= 129));
}

bool LetterOrDigit(wint_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

void CheckKeys(const DecodedKeys& keys) {
  if (keys.count > DecodedKeys::Most) Fail("more keys from one read than it can complete");
  for (std::size_t k = 0; k < keys.count; ++k) {
    const Keystroke& key = keys.keys[k];
    if (key.code != 0 && key.scan != 0) Fail("a key with both a character and a scan code");
    // 0 alone is Ctrl-@.
    if (key.code == 0 && key.scan != 0 && !KnownScan(key.scan)) Fail("a scan code that the keyboard has not");
  }
}

bool IsEscape(const Keystroke& key) { return key.code == static_cast<char>(Escape) && key.scan == 0; }

// What must follow an Esc read at escapeAt.
void CheckAfterEscape(const Read& read, std::uint64_t escapeAt, std::uint64_t now, const DecodedKeys& keys) {
  const bool inTime = now - escapeAt <= KeyDecoder::EscapeWaitMs;
  if (read.status == ERR || !inTime) {
    if (keys.count == 0 || !IsEscape(keys.keys[0])) Fail("a lone Esc did not come out");
    if (read.status == ERR && keys.count != 1) Fail("a read that found nothing gave more than the Esc");
  } else if (read.status == OK && (read.value == '[' || read.value == 'O')) {
    if (keys.count != 0) Fail("the start of a key sequence gave a key");
  } else if (read.status == OK && LetterOrDigit(read.value)) {
    if (keys.count != 1 || !AltKey(keys.keys[0])) Fail("Esc and a letter or digit in time gave no Alt key");
  } else if (read.status == OK || read.status == KEY_CODE_YES) {
    if (keys.count == 0 || !IsEscape(keys.keys[0])) Fail("an Esc followed by another key did not come out");
  }
}

// A copy of the decoder told that nothing waits, then given a letter, gives
// that letter alone: nothing pending outlives a read that finds nothing.
void CheckBounded(const KeyDecoder& decoder, std::uint64_t now) {
  KeyDecoder copy = decoder;
  const DecodedKeys flushed = copy.Decode(ERR, 0, now);
  if (flushed.count > 1 || (flushed.count == 1 && !IsEscape(flushed.keys[0])))
    Fail("a read that found nothing gave more than a pending Esc");
  const DecodedKeys letter = copy.Decode(OK, 'x', now);
  if (letter.count != 1 || letter.keys[0].code != 'x' || letter.keys[0].scan != 0)
    Fail("something pending outlived a read that found nothing");
}

void Decode(std::string_view data) {
  const bool metaBytes = (Take(data) & 1) != 0;
  KeyDecoder decoder(metaBytes);
  std::uint64_t now = 0;
  std::optional<std::uint64_t> escapeAt;  // when the last read was an Esc
  while (!data.empty()) {
    const Read read = TakeRead(data);
    now += read.delayMs;
    if (read.status == ResetStatus) {
      decoder.Reset();
      escapeAt.reset();
      continue;
    }
    const DecodedKeys keys = decoder.Decode(read.status, read.value, now);
    CheckKeys(keys);
    if (escapeAt) CheckAfterEscape(read, *escapeAt, now, keys);
    escapeAt.reset();
    if (read.status == OK && read.value == Escape) escapeAt = now;
    CheckBounded(decoder, now);
  }
}

}  // namespace
}  // namespace zok::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zok::fuzz::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
