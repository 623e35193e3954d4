/*
 * Looks through a block in two stages that share one position: a wide vector scan moves `at` past
 * the places it has ruled out, and a byte loop goes on from there. Where no wide scan runs, the
 * byte loop covers the whole block.
 */
#include "search/look_ahead.h"

#include <cstring>

#include "search/look_ahead_lanes.h"
#include "search/look_ahead_scan.h"

namespace zok {
namespace {

using scan::CtrlZ;
using scan::NotFound;

// Needs at <= block.size(), or the subtraction wraps. At 8 in a block of 10, a text of 3 fails on
// length before memcmp could read past the end.
bool StartsWith(std::string_view block, std::size_t at, std::string_view text) {
  return block.size() - at >= text.size() && std::memcmp(block.data() + at, text.data(), text.size()) == 0;
}

}  // namespace

std::size_t FirstOccurrence(std::string_view block, std::string_view sought, [[maybe_unused]] ScanLanes lanes) {
  // The wide scan takes sought.size() - 1, which would wrap for an empty text.
  if (sought.empty()) return 0;
  std::size_t at = 0;
#if defined(__x86_64__)
  if (const std::size_t place = scan::WideOccurrence(block, sought, at, lanes); place != NotFound) return place;
#endif
  for (; at < block.size(); ++at) {
    if (block[at] == CtrlZ || StartsWith(block, at, sought)) return at;
  }
  return block.size();
}

std::size_t FirstLineStartingWith(std::string_view block, std::string_view code,
                                  [[maybe_unused]] ScanLanes lanes) {
  std::size_t at = 0;
#if defined(__x86_64__)
  // The wide scan compares exactly two code characters; a code of another length is left to the
  // byte loop from 0.
  if (code.size() == 2) {
    const std::size_t place = scan::WideLineStartWithCode(block, code[0], code[1], at, lanes);
    if (place != NotFound) return place;
  }
#endif
  for (; at < block.size(); ++at) {
    if (block[at] == CtrlZ) return at;
    if (scan::LineStart(block.data(), at) && StartsWith(block, at, code)) return at;
  }
  return block.size();
}

}  // namespace zok
