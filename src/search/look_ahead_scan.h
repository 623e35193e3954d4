// The wide part of the look-ahead scans, written once over a set of vector
// lanes: each step tests as many places as the lanes hold. Each scan stops
// at the first place it finds, or leaves `at` where a plain byte loop must
// take over the last places of the block.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace zok::scan {

inline constexpr char CtrlZ = 26;
inline constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

// Places where sought may begin (its first, second and last bytes fit) and
// every Ctrl-Z; those that pass are compared whole.
template <typename Lanes>
std::size_t Occurrence(std::string_view block, std::string_view sought, std::size_t& at) {
  const char* data = block.data();
  const std::size_t last = sought.size() - 1;
  const std::size_t second = sought.size() > 1 ? 1 : 0;
  for (; at + last + Lanes::Width <= block.size(); at += Lanes::Width) {
    const auto head = Lanes::Load(data + at);
    const auto fits = Lanes::And(Lanes::And(Lanes::Equal(head, sought[0]), Lanes::Equal(Lanes::Load(data + at + second), sought[second])),
                                 Lanes::Equal(Lanes::Load(data + at + last), sought[last]));
    for (auto mask = Lanes::Mask(Lanes::Or(fits, Lanes::Equal(head, CtrlZ))); mask != 0; mask &= mask - 1) {
      const std::size_t place = at + static_cast<std::size_t>(__builtin_ctz(mask));
      if (data[place] == CtrlZ || std::memcmp(data + place, sought.data(), sought.size()) == 0) return place;
    }
  }
  return NotFound;
}

// Line ends followed by a two-character code (after a CR, or after the LF
// of a CR LF) and every Ctrl-Z; gives the place of the CR or the Ctrl-Z.
template <typename Lanes>
std::size_t LineEndBeforeCode(std::string_view block, char first, char second, std::size_t& at) {
  const char* data = block.data();
  for (; at + 3 + Lanes::Width <= block.size(); at += Lanes::Width) {
    const auto head = Lanes::Load(data + at);
    const auto next = Lanes::Load(data + at + 1);
    const auto after = Lanes::Load(data + at + 2);
    const auto afterCr = Lanes::And(Lanes::Equal(next, first), Lanes::Equal(after, second));
    const auto afterLf = Lanes::And(Lanes::Equal(next, '\n'),
                                    Lanes::And(Lanes::Equal(after, first), Lanes::Equal(Lanes::Load(data + at + 3), second)));
    const auto mask = Lanes::Mask(Lanes::Or(Lanes::And(Lanes::Equal(head, '\r'), Lanes::Or(afterCr, afterLf)),
                                            Lanes::Equal(head, CtrlZ)));
    if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  return NotFound;
}

}  // namespace zok::scan
