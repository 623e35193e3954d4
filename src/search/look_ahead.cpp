#include "search/look_ahead.h"

#include <cstring>

#include "search/look_ahead_lanes.h"
#include "search/look_ahead_scan.h"

namespace zok {
namespace {

using scan::CtrlZ;
using scan::NotFound;

bool StartsWith(std::string_view block, std::size_t at, std::string_view text) {
  return block.size() - at >= text.size() && std::memcmp(block.data() + at, text.data(), text.size()) == 0;
}

// Where the line after the line end at `at` (a CR) begins.
std::size_t AfterLineEnd(std::string_view block, std::size_t at) {
  return at + 1 < block.size() && block[at + 1] == '\n' ? at + 2 : at + 1;
}

}  // namespace

std::size_t FirstOccurrence(std::string_view block, std::string_view sought) {
  if (sought.empty()) return 0;
  std::size_t at = 0;
#if defined(__x86_64__)
  if (const std::size_t place = scan::WideOccurrence(block, sought, at); place != NotFound) return place;
#endif
  for (; at < block.size(); ++at) {
    if (block[at] == CtrlZ || StartsWith(block, at, sought)) return at;
  }
  return block.size();
}

std::size_t FirstLineStartingWith(std::string_view block, std::string_view code) {
  if (block.empty() || block[0] == CtrlZ || StartsWith(block, 0, code)) return 0;
  std::size_t at = 0;
#if defined(__x86_64__)
  if (code.size() == 2) {
    const std::size_t place = scan::WideLineEndBeforeCode(block, code[0], code[1], at);
    if (place != NotFound) return block[place] == CtrlZ ? place : AfterLineEnd(block, place);
  }
#endif
  // From line end to line end: a line starts after a CR, or after the LF of
  // a CR LF.
  for (; at < block.size(); ++at) {
    if (block[at] == CtrlZ) return at;
    if (block[at] != '\r') continue;
    const std::size_t start = AfterLineEnd(block, at);
    if (start < block.size() && (block[start] == CtrlZ || StartsWith(block, start, code))) return start;
  }
  return block.size();
}

}  // namespace zok
