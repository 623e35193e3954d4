// Code page 437, the character set of the screen and of every file the
// program writes: its glyphs in Unicode, for a UTF-8 terminal.
#pragma once

#include <optional>
#include <string>

namespace zok {

// The glyph of a code; 0 shows as a blank.
char32_t Cp437Glyph(unsigned char code);

// The code of a non-ASCII glyph (127 to 255). The glyphs of the control codes
// are not looked up, so a typed symbol never acts as a control key.
std::optional<unsigned char> Cp437Code(char32_t glyph);

// Appends the UTF-8 form of a code's glyph.
void AppendGlyphUtf8(std::string& out, unsigned char code);

}  // namespace zok
