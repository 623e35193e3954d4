// Sets of 8-bit character codes: the accepted answer keys of each question.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zok {

class CharSet {
 public:
  constexpr explicit CharSet(std::string_view members) {
    for (char c : members) {
      const auto code = static_cast<unsigned char>(c);
      words_[code / 64] |= std::uint64_t{1} << (code % 64);
    }
  }
  constexpr bool Contains(char c) const {
    const auto code = static_cast<unsigned char>(c);
    return (words_[code / 64] >> (code % 64) & 1) != 0;
  }

 private:
  std::array<std::uint64_t, 4> words_{};
};

inline bool InCharSet(char c, const CharSet& set) { return set.Contains(c); }

}  // namespace zok
