#include "text/charset.h"

#include <iconv.h>

#include <span>

#include "text/cp437.h"
#include "text/escaped.h"

namespace zok {
namespace {

// One conversion descriptor of iconv, each text converted from the
// initial state and back to it.
class Converter {
 public:
  Converter(const std::string& from, const std::string& to) : descriptor_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (Opened()) iconv_close(descriptor_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Opened() const { return descriptor_ != Closed(); }

  // Writes the text converted into out; gives its length, or nothing when a
  // sequence cannot be converted exactly or out is too short.
  std::optional<std::size_t> Convert(std::string_view text, std::span<char> out) {
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());  // NOLINT: iconv only reads it
    std::size_t inLeft = text.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    // A count of conversions that were not exact is no form of the text either.
    if (iconv(descriptor_, &in, &inLeft, &at, &outLeft) != 0) return std::nullopt;
    if (iconv(descriptor_, nullptr, nullptr, &at, &outLeft) != 0) return std::nullopt;
    return out.size() - outLeft;
  }

 private:
  static iconv_t Closed() { return reinterpret_cast<iconv_t>(-1); }  // NOLINT: iconv's own mark
  iconv_t descriptor_;
};

}  // namespace

std::optional<std::string> ConvertedText(std::string_view text, const std::string& from, const std::string& to) {
  Converter converter(from, to);
  if (!converter.Opened()) return std::nullopt;
  // Room for every character of the text in four bytes, and a shift back.
  std::string converted(text.size() * 4 + 8, '\0');
  const std::optional<std::size_t> size = converter.Convert(text, converted);
  if (!size) return std::nullopt;
  converted.resize(*size);
  return converted;
}

std::optional<CharsetGlyphs> CharsetGlyphs::Open(const std::string& charset) {
  Converter converter("UTF-8", charset);
  if (!converter.Opened()) return std::nullopt;
  CharsetGlyphs glyphs;
  for (std::size_t k = 0; k < Codes; ++k) {
    const auto code = static_cast<unsigned char>(Codes + k);
    char utf8[MaxGlyphUtf8];
    const std::optional<std::size_t> size =
        converter.Convert(std::string_view(utf8, GlyphUtf8(code, utf8)), glyphs.bytes_[k]);
    glyphs.sizes_[k] = static_cast<std::uint8_t>(size ? *size : EscapedByte(code, glyphs.bytes_[k].data()));
  }
  return glyphs;
}

std::string_view CharsetGlyphs::Of(unsigned char code) const {
  const std::size_t k = code - Codes;
  return {bytes_[k].data(), sizes_[k]};
}

}  // namespace zok
