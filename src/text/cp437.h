// Code page 437, the character set of the screen and of every file the
// program writes: its glyphs in Unicode, for a UTF-8 terminal.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zok {

// The glyph of a code; 0 shows as a blank.
char32_t Cp437Glyph(unsigned char code);

// The code of a non-ASCII glyph (127 to 255). The glyphs of the control codes
// are not looked up, so a typed symbol never acts as a control key.
std::optional<unsigned char> Cp437Code(char32_t glyph);

// Appends the UTF-8 form of a code's glyph.
void AppendGlyphUtf8(std::string& out, unsigned char code);

// The most bytes the UTF-8 form of a glyph takes.
inline constexpr std::size_t MaxGlyphUtf8 = 3;
// Writes the UTF-8 form of a code's glyph to out; gives its length.
std::size_t GlyphUtf8(unsigned char code, char* out);

// The character that starts at text[at], and the bytes it takes; nothing
// for a byte sequence that is not UTF-8 (overlong forms, surrogates and
// code points past U+10FFFF included).
std::optional<std::pair<char32_t, std::size_t>> DecodeUtf8(std::string_view text, std::size_t at);

// The codes of a UTF-8 text: ASCII as it stands, every other character the
// code of its glyph (127 to 255); nothing when the text is no valid UTF-8 or
// holds a character without a code.
std::optional<std::string> Cp437FromUtf8(std::string_view text);

}  // namespace zok
