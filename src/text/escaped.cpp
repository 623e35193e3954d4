#include "text/escaped.h"

#include "text/cp437.h"

namespace zok {

std::size_t EscapedByte(unsigned char code, char* out) {
  constexpr char Digits[] = "0123456789ABCDEF";
  out[0] = '\\';
  out[1] = 'x';
  out[2] = Digits[code >> 4];
  out[3] = Digits[code & 15];
  return MaxEscapedByte;
}

namespace {

// The text escaped, UTF-8 characters standing where the terminal shows
// them (utf8), printable ASCII alone elsewhere.
std::string EscapedFor(std::string_view text, bool utf8) {
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    const auto code = static_cast<unsigned char>(text[at]);
    if (code == '\\') {
      shown += "\\\\";
      ++at;
      continue;
    }
    const auto decoded = DecodeUtf8(text, at);
    const bool printable =
        decoded && ((utf8 && decoded->first >= 0xA0) || (decoded->first >= 32 && decoded->first < 127));
    if (printable) {
      shown.append(text, at, decoded->second);
      at += decoded->second;
      continue;
    }
    char escaped[MaxEscapedByte];
    shown.append(escaped, EscapedByte(code, escaped));
    ++at;
  }
  return shown;
}

}  // namespace

std::string Escaped(std::string_view text, EscapeForm form) { return EscapedFor(text, form == EscapeForm::KeepUtf8); }

// Appended, not "'" + text: GCC 12 at -O3 warns falsely (-Wrestrict) on that.
std::string Quoted(std::string_view text, bool utf8) {
  std::string quoted = "'";
  quoted += EscapedFor(text, utf8);
  quoted += '\'';
  return quoted;
}

}  // namespace zok
