// How the program's messages show a text they quote, whatever bytes it
// holds.
#pragma once

#include <string>
#include <string_view>

namespace zok {

// The text between single quotes, the bytes that cannot be shown as \xNN:
// control codes, and in UTF-8 what is no UTF-8 text; otherwise all but
// ASCII.
std::string Quoted(std::string_view text, bool utf8);

}  // namespace zok
