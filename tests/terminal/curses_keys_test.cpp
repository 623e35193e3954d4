#include "curses/curses_keys.h"

#include <gtest/gtest.h>

#include "curses/curses_api.h"

namespace zok {
namespace {

struct KeyCase {
  const char* name;
  int status;
  wint_t value;
  std::optional<Keystroke> expected;
};

Keystroke Char(int code) { return {static_cast<char>(code), 0}; }
Keystroke Scan(std::uint8_t scan) { return {0, scan}; }

const KeyCase Cases[] = {
    {"letter", OK, L'a', Char('a')},
    {"CR is Enter", OK, L'\r', Char(13)},
    {"LF is Enter", OK, L'\n', Char(13)},
    {"DEL is Backspace", OK, 127, Char(8)},
    {"^H is Backspace", OK, 8, Char(8)},
    {"Tab", OK, L'\t', Char(9)},
    {"Esc", OK, 27, Char(27)},
    {"Ctrl-C as a key", OK, 3, Char(3)},
    {"Ctrl-S", OK, 19, Char(19)},
    {"Ctrl-Z", OK, 26, Char(26)},
    {"accented letter", OK, L'é', Char(130)},
    {"block graphic", OK, L'░', Char(176)},
    {"no-break space", OK, L'\u00A0', Char(255)},
    {"not in the code page", OK, L'€', std::nullopt},
    {"control glyph", OK, L'☺', std::nullopt},
    {"F1", KEY_CODE_YES, static_cast<wint_t>(KEY_F(1)), Scan(59)},
    {"F10", KEY_CODE_YES, static_cast<wint_t>(KEY_F(10)), Scan(68)},
    {"Home", KEY_CODE_YES, KEY_HOME, Scan(71)},
    {"Up", KEY_CODE_YES, KEY_UP, Scan(72)},
    {"PgUp", KEY_CODE_YES, KEY_PPAGE, Scan(73)},
    {"Left", KEY_CODE_YES, KEY_LEFT, Scan(75)},
    {"Right", KEY_CODE_YES, KEY_RIGHT, Scan(77)},
    {"End", KEY_CODE_YES, KEY_END, Scan(79)},
    {"Down", KEY_CODE_YES, KEY_DOWN, Scan(80)},
    {"PgDn", KEY_CODE_YES, KEY_NPAGE, Scan(81)},
    {"Ins", KEY_CODE_YES, KEY_IC, Scan(82)},
    {"Del", KEY_CODE_YES, KEY_DC, Scan(83)},
    {"Backspace key", KEY_CODE_YES, KEY_BACKSPACE, Char(8)},
    {"keypad Enter", KEY_CODE_YES, KEY_ENTER, Char(13)},
    {"unknown key", KEY_CODE_YES, KEY_MOUSE, std::nullopt},
    {"no key", ERR, 0, std::nullopt},
};

TEST(CursesKeys, DecodeIntoPcKeystrokes) {
  for (const KeyCase& c : Cases) {
    const std::optional<Keystroke> got = DecodeCursesKey(c.status, c.value);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (!got) continue;
    EXPECT_EQ(got->code, c.expected->code) << c.name;
    EXPECT_EQ(got->scan, c.expected->scan) << c.name;
  }
}

Keystroke Numbered(std::size_t n) { return {static_cast<char>(n % 128), static_cast<std::uint8_t>(n / 128)}; }

TEST(KeyRing, HoldsItsCapacityInOrderAcrossTheWrap) {
  KeyRing ring;
  for (std::size_t n = 0; n < 300; ++n) ring.Push(Numbered(n));
  for (std::size_t n = 0; n < 300; ++n) ring.Pop();
  ASSERT_TRUE(ring.Empty());
  for (std::size_t n = 0; n < KeyRing::Capacity; ++n) {
    ASSERT_FALSE(ring.Full());
    ring.Push(Numbered(n));
  }
  EXPECT_TRUE(ring.Full());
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
  EXPECT_EQ(ring.Pop().code, 'c');
}

}  // namespace
}  // namespace zok
