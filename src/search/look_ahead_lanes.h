// The vector lanes the look-ahead scans run on: 32 bytes with AVX2 where the
// processor has it, 16 with SSE2 otherwise.
#pragma once

#include <cstddef>
#include <string_view>

#include "search/look_ahead.h"

namespace zok::scan {

// Each gives the first place found, or NotFound with `at` where the scan
// stopped; only on x86-64.
std::size_t WideOccurrence(std::string_view block, std::string_view sought, std::size_t& at, ScanLanes lanes);
std::size_t WideLineStartWithCode(std::string_view block, char first, char second, std::size_t& at,
                                  ScanLanes lanes);

}  // namespace zok::scan
