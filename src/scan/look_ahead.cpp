#include "scan/look_ahead.h"

#include <cstring>

#include "scan/look_ahead_lanes.h"

namespace zok {
namespace {

using scan::CtrlZ;
using scan::NotFound;

#if defined(__x86_64__)
bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

bool Avx2(ScanLanes lanes) { return lanes == ScanLanes::Widest && HasAvx2(); }
#endif

bool StartsWith(std::string_view block, std::size_t at, std::string_view text) {
  return block.size() - at >= text.size() && std::memcmp(block.data() + at, text.data(), text.size()) == 0;
}

}  // namespace

std::size_t FirstOccurrence(std::string_view block, std::string_view sought, [[maybe_unused]] ScanLanes lanes) {
  if (sought.empty()) return 0;
  std::size_t at = 0;
#if defined(__x86_64__)
  const std::size_t place =
      Avx2(lanes) ? scan::Avx2Occurrence(block, sought, at) : scan::Sse2Occurrence(block, sought, at);
  if (place != NotFound) return place;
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
  if (code.size() == 2) {
    const std::size_t place = Avx2(lanes) ? scan::Avx2LineStartWithCode(block, code[0], code[1], at)
                                          : scan::Sse2LineStartWithCode(block, code[0], code[1], at);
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
