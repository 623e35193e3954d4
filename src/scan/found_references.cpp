/*
 * Tests a reference against those held earlier in the year, using the pair bits to avoid most text
 * searches, then stores it if there is room.
 */
#include "scan/found_references.h"

#include "text/text_ops.h"

namespace zok {

FoundReferences::PairSet FoundReferences::PairsOf(std::string_view text) {
  PairSet pairs;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const unsigned hash = static_cast<unsigned char>(text[i - 1]) * 31u + static_cast<unsigned char>(text[i]);
    pairs.bits |= std::uint64_t{1} << (hash & 63);
  }
  return pairs;
}

bool FoundReferences::HoldsThenAdds(std::string_view reference) {
  const PairSet pairs = PairsOf(reference);
  bool held = false;
  for (std::size_t entry = 0; entry < entries_.size() && !held; ++entry)
    held = pairs.Within(pairs_[entry]) && FindText(reference, entries_[entry]) > 0;
  if (entries_.size() < pairs_.size()) {
    if (entries_.capacity() == 0) entries_.reserve(pairs_.size());
    // Must precede emplace_back: the size is still the new entry's index, which keeps pairs_ and
    // entries_ in step.
    pairs_[entries_.size()] = pairs;
    entries_.emplace_back(reference);
  }
  return held;
}

}  // namespace zok
