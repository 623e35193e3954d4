// The Boolean query read a second way, plainly, for the tests and the fuzz
// target: the query becomes a row of truth values (for one reference) and
// operator signs, and the row is reduced in place, the innermost group
// first and inside a group NOT, then OR, then AND, until one value is left.
// A row that cannot be reduced so is a query that cannot be read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zok::testing {

struct ModelVerdict {
  bool selects = false;
  std::vector<std::string> pieces;  // distinct, in the order they stand
  std::vector<std::string> marked;  // those that stand outside any NOT (NOT NOT included)
};

// Nothing when the query cannot be read.
std::optional<ModelVerdict> ModelQuery(std::string_view query, std::string_view reference);

// The stretches (offset, length) of the reference covered by occurrences of
// the pieces, overlapping occurrences joined.
std::vector<std::pair<std::size_t, std::size_t>> ModelSpans(const std::vector<std::string>& pieces,
                                                            std::string_view reference);

}  // namespace zok::testing
