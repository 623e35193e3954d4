#include "text/shown_text.h"

#include "text/cp437.h"

namespace zok {
namespace {

// How many bytes of the character at text[at] a message may show as they
// stand; 0 for a byte to escape.
std::size_t Showable(std::string_view text, std::size_t at, bool utf8) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte >= 32 && byte < 127) return 1;
  if (!utf8 || byte < 128) return 0;
  const auto decoded = DecodeUtf8(text, at);
  return decoded && decoded->first >= 0xA0 ? decoded->second : 0;
}

}  // namespace

std::string Quoted(std::string_view text, bool utf8) {
  std::string quoted(1, '\'');
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t length = Showable(text, at, utf8); length > 0) {
      quoted.append(text.substr(at, length));
      at += length;
      continue;
    }
    constexpr std::string_view Digits = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(text[at++]);
    quoted.append("\\x").append(1, Digits[byte >> 4]).append(1, Digits[byte & 15]);
  }
  quoted.push_back('\'');
  return quoted;
}

}  // namespace zok
