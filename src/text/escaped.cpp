#include "text/escaped.h"

namespace zok {

std::size_t EscapedByte(unsigned char code, char* out) {
  constexpr char Digits[] = "0123456789ABCDEF";
  out[0] = '\\';
  out[1] = 'x';
  out[2] = Digits[code >> 4];
  out[3] = Digits[code & 15];
  return MaxEscapedByte;
}

}  // namespace zok
