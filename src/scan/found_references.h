// The references a string scan has selected in a year, for the rule that
// reports a reference once: one that stands in (or equals) a reference
// selected before it is counted, not reported. As many are held as the
// limit lets a year select; their room is taken at the first, so that a
// topic scan, or one that selects nothing, touches none of it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/bounded_text.h"

namespace zok {

inline constexpr int FoundListSize = 150;

class FoundReferences {
 public:
  // Forgets every reference: a new year begins.
  void Clear() { entries_.clear(); }
  // Whether the reference stands in one held, and holds it while there is
  // room, in the order selected.
  bool HoldsThenAdds(std::string_view reference);

 private:
  // The pairs of neighbouring characters a text holds, hashed to the 64 bits
  // of one word. A text can stand in another only if all its pairs are among
  // the other's, so most entries are ruled out without a search: a reference
  // of 60 characters sets about 38 of the bits, which another reference of
  // its length holds all of about once in 10^8.
  struct PairSet {
    std::uint64_t bits = 0;
    bool Within(const PairSet& other) const { return (bits & ~other.bits) == 0; }
  };
  static PairSet PairsOf(std::string_view text);

  std::vector<Text255> entries_;
  std::array<PairSet, FoundListSize> pairs_{};
};

}  // namespace zok
