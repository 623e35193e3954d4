#include "curses/curses_keys.h"

#include "curses/curses_api.h"
#include "text/cp437.h"

namespace zok {
namespace {

constexpr char Backspace = 8;
constexpr char Enter = 13;
constexpr wint_t Delete = 127;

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

std::optional<Keystroke> DecodeFunctionKey(wint_t value) {
  const int key = static_cast<int>(value);
  if (key == KEY_BACKSPACE) return Keystroke{Backspace, 0};
  if (key == KEY_ENTER) return Keystroke{Enter, 0};
  for (const ScanKey& entry : ScanKeys) {
    if (entry.key == key) return Keystroke{0, entry.scan};
  }
  return std::nullopt;
}

std::optional<Keystroke> DecodeCharacter(wint_t value) {
  if (value == '\r' || value == '\n') return Keystroke{Enter, 0};
  if (value == Delete) return Keystroke{Backspace, 0};
  if (value < 0x80) return Keystroke{static_cast<char>(value), 0};
  if (const auto code = Cp437Code(static_cast<char32_t>(value))) return Keystroke{static_cast<char>(*code), 0};
  return std::nullopt;
}

}  // namespace

std::optional<Keystroke> DecodeCursesKey(int status, wint_t value) {
  if (status == KEY_CODE_YES) return DecodeFunctionKey(value);
  if (status == OK) return DecodeCharacter(value);
  return std::nullopt;
}

}  // namespace zok
