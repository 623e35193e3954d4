// Bytes as a terminal may be shown them: a code that would act there (a
// control code, an escape sequence) is written out as \xHH instead.
#pragma once

#include <cstddef>

namespace zok {

// The most bytes an escaped byte takes.
inline constexpr std::size_t MaxEscapedByte = 4;
// Writes \xHH for the byte to out (two capital hexadecimal digits); gives
// its length.
std::size_t EscapedByte(unsigned char code, char* out);

}  // namespace zok
