/*
 * Translates between single-byte codes and Unicode through one table of 256 glyphs, indexed by
 * code. Outward, a code picks its glyph and the encoder writes it as UTF-8; inward, a UTF-8 text
 * is decoded one character at a time and each non-ASCII character is searched for in the same
 * table. Both ways are strict: malformed UTF-8 or a character without a code gives nothing instead
 * of a substitute.
 */
#include "text/cp437.h"

#include <array>
#include <utility>

namespace zok {
namespace {

// The position is the code, so an entry moved or left out shifts the glyph of every code after it.
// Code 0x82, for example, is the third entry of the 0x80 row, é.
constexpr std::array<char32_t, 256> Glyphs = {
    // 0x00: the control codes, shown as the PC shows them.
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20: ASCII.
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80: accented letters and currency.
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0: shades and box drawing.
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0: Greek letters and mathematics.
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// The caller provides room for three bytes; no end mark is written. é (U+00E9) becomes C3 A9, and
// █ (U+2588) becomes E2 96 88.
std::size_t EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  // Every glyph of the table lies in the basic plane.
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}

// How many bytes the UTF-8 sequence that begins with lead takes; 0 when no
// sequence begins with it.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  // Continuation bytes (0x80 to 0xBF) and 0xF8 upward end here.
  return 0;
}

}  // namespace

// Needs at below text.size(), since the lead byte is read unchecked.
std::optional<std::pair<char32_t, std::size_t>> DecodeUtf8(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = SequenceLength(lead);
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (length == 0 || at + length > text.size()) return std::nullopt;
  // The shift leaves just the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07
  // for four.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms, the surrogates (halves of UTF-16 pairs) and what lies
  // past the last code point are no characters, however well formed.
  constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  // C0 80 decodes to 0 in two bytes, below the 0x80 that length begins with, so it is refused as
  // overlong.
  if (c < Smallest[length] || c > 0x10FFFF || surrogate) return std::nullopt;
  return std::pair{c, length};
}

char32_t Cp437Glyph(unsigned char code) { return Glyphs[code]; }

std::optional<unsigned char> Cp437Code(char32_t glyph) {
  // Starting at 127 keeps out the symbols of codes 1 to 31: • (code 7) finds nothing, while ⌂
  // gives 127.
  for (unsigned code = 127; code <= 255; ++code) {
    if (Glyphs[code] == glyph) return static_cast<unsigned char>(code);
  }
  return std::nullopt;
}

void AppendGlyphUtf8(std::string& out, unsigned char code) {
  char bytes[MaxGlyphUtf8];
  out.append(bytes, GlyphUtf8(code, bytes));
}

std::size_t GlyphUtf8(unsigned char code, char* out) { return EncodeUtf8(Glyphs[code], out); }

std::optional<std::string> Cp437FromUtf8(std::string_view text) {
  std::string codes;
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = DecodeUtf8(text, at);
    if (!decoded) return std::nullopt;
    const auto [c, length] = *decoded;
    at += length;
    // ASCII, control codes included, bypasses the table, whose search would not find it.
    if (c < 0x80) {
      codes += static_cast<char>(c);
      continue;
    }
    const std::optional<unsigned char> code = Cp437Code(c);
    if (!code) return std::nullopt;
    codes += static_cast<char>(*code);
  }
  return codes;
}

}  // namespace zok
