/*
 * Feeds scripted terminal reads, each with its own time, to KeyDecoder and compares the PC
 * keystrokes that come out, so that the Esc timing is tested without a terminal or a real wait.
 * One decoder serves all the reads of a case, since an Esc or a started key sequence is held from
 * one read to the next. The KeyRing tests then check the queue's order, capacity and clearing.
 */
#include "curses/curses_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "curses/curses_api.h"

namespace zok {
namespace {

// One read of the terminal, as wget_wch gives it, at a time in milliseconds.
struct Read {
  // OK comes with a character, KEY_CODE_YES with a key that ncurses has decoded, and ERR when
  // nothing waits. The same number can mean different things under OK and KEY_CODE_YES, so the
  // decoder needs both fields.
  int status;
  wint_t value;
  // Reads left at 0 come at the same moment, well within the Esc wait.
  std::uint64_t ms = 0;
};

Read Ch(wint_t value, std::uint64_t ms = 0) { return {OK, value, ms}; }
Read Fn(int key) { return {KEY_CODE_YES, static_cast<wint_t>(key)}; }
const Read Nothing{ERR, 0};

Keystroke Char(int code) { return {static_cast<char>(code), 0}; }
// An extended key has code 0 and is told by its scan code; an ordinary key has scan 0.
Keystroke Scan(std::uint8_t scan) { return {0, scan}; }

struct KeyCase {
  const char* name;
  std::vector<Read> reads;
  std::vector<Keystroke> expected;
  // A byte from 128 up is then Alt with the key of its low seven bits: 0xE9 is 0x80 with 'i', so
  // it gives scan 23 and not an accented letter.
  bool metaBytes = false;  // an ASCII locale
};

std::vector<Read> Sequence(std::string_view text) {
  std::vector<Read> reads;
  // The cast keeps a byte above 127 from becoming a huge value by sign extension.
  for (char c : text) reads.push_back(Ch(static_cast<unsigned char>(c)));
  return reads;
}

// Has to stand before Cases, which copies it: objects of a file are initialised in the order they
// are defined.
const Read Esc = Ch(27);

// The Esc wait is 25 ms, its end included: after an Esc at 1000, an f at 1025 is Alt-F, but at
// 1026 it is Esc and then f. A key sequence that stays unknown gives no keys, yet it can't swallow
// input without end: of 40 parameter digits, nine still come out as keys.
const KeyCase Cases[] = {
    {"letter", {Ch(L'a')}, {Char('a')}},
    {"CR is Enter", {Ch(L'\r')}, {Char(13)}},
    {"LF is Ctrl-J, not Enter", {Ch(L'\n')}, {Char(10)}},
    {"DEL is Backspace", {Ch(127)}, {Char(8)}},
    {"^H is Backspace", {Ch(8)}, {Char(8)}},
    {"Tab", {Ch(L'\t')}, {Char(9)}},
    {"Ctrl-C as a key", {Ch(3)}, {Char(3)}},
    {"Ctrl-S", {Ch(19)}, {Char(19)}},
    {"Ctrl-Z", {Ch(26)}, {Char(26)}},
    {"accented letter", {Ch(L'é')}, {Char(130)}},
    {"block graphic", {Ch(L'░')}, {Char(176)}},
    {"no-break space", {Ch(L'\u00A0')}, {Char(255)}},
    {"not in the code page", {Ch(L'€')}, {}},
    {"control glyph", {Ch(L'☺')}, {}},
    {"F1", {Fn(KEY_F(1))}, {Scan(59)}},
    {"F10", {Fn(KEY_F(10))}, {Scan(68)}},
    {"Home", {Fn(KEY_HOME)}, {Scan(71)}},
    {"Up", {Fn(KEY_UP)}, {Scan(72)}},
    {"PgUp", {Fn(KEY_PPAGE)}, {Scan(73)}},
    {"Left", {Fn(KEY_LEFT)}, {Scan(75)}},
    {"Right", {Fn(KEY_RIGHT)}, {Scan(77)}},
    {"End", {Fn(KEY_END)}, {Scan(79)}},
    {"Down", {Fn(KEY_DOWN)}, {Scan(80)}},
    {"PgDn", {Fn(KEY_NPAGE)}, {Scan(81)}},
    {"Ins", {Fn(KEY_IC)}, {Scan(82)}},
    {"Del", {Fn(KEY_DC)}, {Scan(83)}},
    {"Backspace key", {Fn(KEY_BACKSPACE)}, {Char(8)}},
    {"keypad Enter", {Fn(KEY_ENTER)}, {Char(13)}},
    {"unknown key", {Fn(KEY_MOUSE)}, {}},
    {"no key", {}, {}},
    {"an unknown status", {{7, L'a'}}, {}},
    // Esc and the Alt combinations.
    {"lone Esc, once nothing more waits", {Esc}, {Char(27)}},
    {"Alt-F", {Esc, Ch(L'f')}, {Scan(33)}},
    {"Alt with a capital letter", {Esc, Ch(L'F')}, {Scan(33)}},
    {"first and last of the letter rows", Sequence("\33q\33p\33a\33l\33z\33m"),
     {Scan(16), Scan(25), Scan(30), Scan(38), Scan(44), Scan(50)}},
    {"Alt-O: Esc and a small o", Sequence("\33o"), {Scan(24)}},
    {"Esc and a capital O begin a key sequence", {Esc, Ch(L'O')}, {}},
    {"Alt-1, Alt-9, Alt-0", Sequence("\0331\0339\0330"), {Scan(120), Scan(128), Scan(129)}},
    {"letter at the end of the Esc wait", {Ch(27, 1000), Ch(L'f', 1025)}, {Scan(33)}},
    {"letter after the Esc wait", {Ch(27, 1000), Ch(L'f', 1026)}, {Char(27), Char('f')}},
    {"letter after nothing waited", {Esc, Nothing, Ch(L'f')}, {Char(27), Char('f')}},
    {"Esc Esc f", {Esc, Esc, Ch(L'f')}, {Char(27), Scan(33)}},
    {"Esc and a punctuation key", {Esc, Ch(L',')}, {Char(27), Char(',')}},
    {"Esc and Enter", {Esc, Ch(L'\r')}, {Char(27), Char(13)}},
    {"Esc and a decoded key", {Esc, Fn(KEY_UP)}, {Char(27), Scan(72)}},
    // Key sequences that ncurses did not know.
    {"unknown CSI sequence", Sequence("\33[1;9Z"), {}},
    {"focus report", Sequence("\33[I"), {}},
    {"unknown SS3 sequence", Sequence("\33OM"), {}},
    {"cut-off sequence", {Esc, Ch(L'['), Ch(L'2'), Nothing, Ch(L'a')}, {Char('a')}},
    {"sequence broken by Enter", Sequence("\33[1\r"), {Char(13)}},
    {"sequence part after the wait", {Ch(27, 1000), Ch(L'[', 1000), Ch(L'7', 1026)}, {Char('7')}},
    {"run of parameters longer than any key", Sequence("\33[" + std::string(40, '1')),
     std::vector<Keystroke>(9, Char('1'))},
    // Meta keys: bytes 128 to 255 in an ASCII locale.
    {"meta f", {Ch(0x80 | 'f')}, {Scan(33)}, true},
    {"meta 0", {Ch(0x80 | '0')}, {Scan(129)}, true},
    {"meta comma", {Ch(0x80 | ',')}, {}, true},
    {"meta i, not an accented letter", {Ch(0xE9)}, {Scan(23)}, true},
    {"plain keys in an ASCII locale", {Ch(L'a'), Esc, Ch(L'x')}, {Char('a'), Scan(45)}, true},
};

// Writes keys as code:scan, so that a failure can be read: Alt-F is "0:33 ". The unsigned cast
// shows code 130 as 130 and not as a negative number.
std::string Shown(const std::vector<Keystroke>& keys) {
  std::string text;
  for (const Keystroke& key : keys)
    text += std::to_string(static_cast<unsigned char>(key.code)) + ":" + std::to_string(key.scan) + " ";
  return text;
}

TEST(CursesKeys, DecodeIntoPcKeystrokes) {
  for (const KeyCase& c : Cases) {
    KeyDecoder decoder(c.metaBytes);
    std::vector<Keystroke> got;
    // A copy, because a closing read is added. That read bears the time of the last one, so a lone
    // Esc is given out because nothing waits, not because its time has run out.
    std::vector<Read> reads = c.reads;
    // The terminal reads until nothing more waits.
    reads.push_back({ERR, 0, reads.empty() ? 0 : reads.back().ms});
    for (const Read& read : reads) {
      const DecodedKeys decoded = decoder.Decode(read.status, read.value, read.ms);
      // Only the first count entries belong to this read. There may be none, as for an Esc still
      // held, or two, as when a comma after Esc gives out both keys.
      got.insert(got.end(), decoded.keys.begin(), decoded.keys.begin() + static_cast<long>(decoded.count));
    }
    EXPECT_EQ(Shown(got), Shown(c.expected)) << c.name;
  }
}

TEST(CursesKeys, ResetForgetsAStartedEsc) {
  KeyDecoder decoder(false);
  decoder.Decode(OK, 27, 0);
  decoder.Reset();
  // At the same time 0 a remembered Esc would make this Alt-F, with code 0 and scan 33.
  const DecodedKeys decoded = decoder.Decode(OK, L'f', 0);
  ASSERT_EQ(decoded.count, 1u);
  EXPECT_EQ(decoded.keys[0].code, 'f');
}

// Spreads a number over both fields, so that keys stay distinct past 128: 300 becomes code 44,
// scan 2.
Keystroke Numbered(std::size_t n) { return {static_cast<char>(n % 128), static_cast<std::uint8_t>(n / 128)}; }

TEST(KeyRing, HoldsItsCapacityInOrderAcrossTheWrap) {
  KeyRing ring;
  // Filling and emptying first moves the ring's positions on, so that the full load below does not
  // start from a fresh ring. This needs a Capacity of at least 300.
  for (std::size_t n = 0; n < 300; ++n) ring.Push(Numbered(n));
  for (std::size_t n = 0; n < 300; ++n) ring.Pop();
  ASSERT_TRUE(ring.Empty());
  for (std::size_t n = 0; n < KeyRing::Capacity; ++n) {
    ASSERT_GT(ring.Room(), 0u);
    ring.Push(Numbered(n));
  }
  // The ring takes exactly Capacity keys; no slot is kept free to tell full from empty.
  EXPECT_EQ(ring.Room(), 0u);
  for (std::size_t n = 0; n < KeyRing::Capacity; ++n) {
    const Keystroke key = ring.Pop();
    EXPECT_EQ(key.code, Numbered(n).code);
    EXPECT_EQ(key.scan, Numbered(n).scan);
  }
  EXPECT_TRUE(ring.Empty());
}

TEST(KeyRing, ClearEmptiesIt) {
  KeyRing ring;
  ring.Push(Char('a'));
  ring.Push(Char('b'));
  ring.Clear();
  EXPECT_TRUE(ring.Empty());
  ring.Push(Char('c'));
  // Getting c here shows that neither a nor b was left ahead of it.
  EXPECT_EQ(ring.Pop().code, 'c');
}

}  // namespace
}  // namespace zok
