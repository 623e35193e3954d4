// The wide part of the look-ahead scans, written once over a set of vector
// lanes: each step tests as many places as the lanes hold. Each scan stops
// at the first place it finds, or leaves `at` where a plain byte loop must
// take over the last places of the block.
//
// Each lane set's file builds its own copy: all of it is in an anonymous
// namespace and inlined into that file's entry points, even in a build
// that inlines nothing else, so the copy built for AVX2 runs only there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "scan/look_ahead_lanes.h"

namespace zok::scan {
namespace {

// How far ahead of a step the scans ask for the bytes: a mapped file comes
// from memory, not the cache, and the processor's own prefetch stops at each
// page it has not yet touched.
constexpr std::size_t PrefetchAhead = 1024;

// The first place of mask (bit 0 is from) that the test confirms.
template <typename Test>
[[gnu::always_inline]] inline std::size_t FirstConfirmed(const Test& test, const char* data, std::uint64_t mask,
                                                         std::size_t from) {
  for (; mask != 0; mask &= mask - 1) {
    const std::size_t place = from + static_cast<std::size_t>(__builtin_ctzll(mask));
    if (test.Confirms(data, place)) return place;
  }
  return NotFound;
}

// The skeleton of both scans. A test gives the lanes of a step where what
// it looks for may stand (Places, which reads `reach` bytes past the step's
// last place) and tells whether it stands at a place (Confirms). Places are
// rare, so two steps are tested together, then one at a time. The position
// is kept in a register: a store through `at` in the loop would make the
// compiler reload every constant each step.
template <typename Lanes, typename Test>
[[gnu::always_inline]] inline std::size_t Scan(std::string_view block, const Test& test, std::size_t& at) {
  const char* data = block.data();
  const std::size_t size = block.size();
  std::size_t step = at;
  for (; step + test.reach + 2 * Lanes::Width <= size; step += 2 * Lanes::Width) {
    __builtin_prefetch(data + step + PrefetchAhead);
    const auto low = test.Places(data + step);
    const auto high = test.Places(data + step + Lanes::Width);
    if (!Lanes::Any(Lanes::Or(low, high))) continue;
    const std::uint64_t mask = Lanes::Mask(low) | (std::uint64_t{Lanes::Mask(high)} << Lanes::Width);
    if (const std::size_t place = FirstConfirmed(test, data, mask, step); place != NotFound) return place;
  }
  for (; step + test.reach + Lanes::Width <= size; step += Lanes::Width) {
    const std::size_t place = FirstConfirmed(test, data, Lanes::Mask(test.Places(data + step)), step);
    if (place != NotFound) return place;
  }
  at = step;
  return NotFound;
}

// How common a byte is in index text, 0 the rarest: the two rarest bytes of
// the sought text are the ones the lanes look for.
constexpr std::string_view ByFrequency = " ETAONRISHDLCUMPF-GWYB.0123456789VK,/X:JQZ";
constexpr std::array<std::uint8_t, 256> CommonnessTable = [] {
  std::array<std::uint8_t, 256> table{};
  for (std::size_t i = 0; i < ByFrequency.size(); ++i)
    table[static_cast<unsigned char>(ByFrequency[i])] = static_cast<std::uint8_t>(ByFrequency.size() - i);
  return table;
}();
[[gnu::always_inline]] inline int Commonness(char c) { return CommonnessTable[static_cast<unsigned char>(c)]; }

// Places where sought may begin (its two rarest bytes fit) and every
// Ctrl-Z; those that pass are compared whole. The bytes are splat once per
// scan.
template <typename Lanes>
struct OccurrenceTest {
  std::string_view sought;
  typename Lanes::Vector first, second, ctrlZ;
  std::size_t firstAt = 0, secondAt = 0, reach;

  [[gnu::always_inline]] explicit OccurrenceTest(std::string_view text) : sought(text), reach(text.size() - 1) {
    for (std::size_t i = 1; i < sought.size(); ++i) {
      if (Commonness(sought[i]) < Commonness(sought[firstAt])) {
        secondAt = firstAt;
        firstAt = i;
      } else if (secondAt == firstAt || Commonness(sought[i]) < Commonness(sought[secondAt])) {
        secondAt = i;
      }
    }
    first = Lanes::Splat(sought[firstAt]);
    second = Lanes::Splat(sought[secondAt]);
    ctrlZ = Lanes::Splat(CtrlZ);
  }

  [[gnu::always_inline]] typename Lanes::Vector Places(const char* at) const {
    const auto fits =
        Lanes::And(Lanes::Equal(Lanes::Load(at + firstAt), first), Lanes::Equal(Lanes::Load(at + secondAt), second));
    return Lanes::Or(fits, Lanes::Equal(Lanes::Load(at), ctrlZ));
  }

  [[gnu::always_inline]] bool Confirms(const char* data, std::size_t place) const {
    return data[place] == CtrlZ || std::memcmp(data + place, sought.data(), sought.size()) == 0;
  }
};

// Places where a two-character code stands and every Ctrl-Z; a place of
// the code counts where a line starts there. The code is rarer than line
// ends, so it is what the lanes look for.
template <typename Lanes>
struct CodeTest {
  static constexpr std::size_t reach = 1;
  typename Lanes::Vector first, second, ctrlZ;

  [[gnu::always_inline]] CodeTest(char codeFirst, char codeSecond)
      : first(Lanes::Splat(codeFirst)), second(Lanes::Splat(codeSecond)), ctrlZ(Lanes::Splat(CtrlZ)) {}

  [[gnu::always_inline]] typename Lanes::Vector Places(const char* at) const {
    const auto head = Lanes::Load(at);
    return Lanes::Or(Lanes::And(Lanes::Equal(head, first), Lanes::Equal(Lanes::Load(at + 1), second)),
                     Lanes::Equal(head, ctrlZ));
  }

  [[gnu::always_inline]] bool Confirms(const char* data, std::size_t place) const {
    return data[place] == CtrlZ || LineStart(data, place);
  }
};

template <typename Lanes>
[[gnu::always_inline]] inline std::size_t Occurrence(std::string_view block, std::string_view sought, std::size_t& at) {
  return Scan<Lanes>(block, OccurrenceTest<Lanes>(sought), at);
}

template <typename Lanes>
[[gnu::always_inline]] inline std::size_t LineStartWithCode(std::string_view block, char first, char second,
                                                            std::size_t& at) {
  return Scan<Lanes>(block, CodeTest<Lanes>(first, second), at);
}

}  // namespace
}  // namespace zok::scan
