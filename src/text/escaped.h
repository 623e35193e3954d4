// Bytes as a terminal may be shown them: a code that would act there (a
// control code, an escape sequence) is written out as \xHH instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zok {

// The most bytes an escaped byte takes.
inline constexpr std::size_t MaxEscapedByte = 4;
// Writes \xHH for the byte to out (two capital hexadecimal digits); gives
// its length.
std::size_t EscapedByte(unsigned char code, char* out);

// What of a text beyond printable ASCII stands as it is: its UTF-8
// characters (a file name), or nothing (the line of an index file, whose
// codes above 127 are CP437 and mean other characters in UTF-8).
enum class EscapeForm : std::uint8_t { KeepUtf8, AsciiOnly };

// The text with every control code (0 to 31, 127, and the UTF-8 forms of
// 128 to 159) and every byte that is no part of a UTF-8 character as \xHH,
// and a backslash as \\, so that it reads back unchanged; printable ASCII
// and, unless the form is AsciiOnly, UTF-8 characters stand as they are.
std::string Escaped(std::string_view text, EscapeForm form = EscapeForm::KeepUtf8);

// The text between single quotes for a message, escaped the same way; where
// the terminal shows no UTF-8 (utf8 false) every byte above 126 too.
std::string Quoted(std::string_view text, bool utf8);

// The marks around a found text on a terminal, as grep gives them (bold
// red, the rest of the line cleared of the colour): the only escape
// sequences a search sends.
inline constexpr std::string_view MatchStart = "\x1b[01;31m\x1b[K";
inline constexpr std::string_view MatchEnd = "\x1b[m\x1b[K";

}  // namespace zok
