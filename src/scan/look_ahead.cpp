#include "scan/look_ahead.h"

#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include "scan/look_ahead_lanes.h"

namespace zok {
namespace {

using scan::CtrlZ;
using scan::NotFound;

#if defined(__x86_64__)
// AVX2 where the processor has it and the system saves its registers: asked
// of the processor itself at the first scan, not through the compiler's
// survey of every feature, which runs before main whether a scan comes or
// not and costs a twentieth of a short search's start in a virtual machine.
// A virtual machine traps each question, so two are asked: a processor with
// AVX has the XSAVE leaf 13, so leaf 7 is there without asking for leaf 0.
bool HasAvx2() {
  static const bool has = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    __cpuid(1, a, b, c, d);
    if ((c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) return false;
    unsigned saved = 0, high = 0;
    __asm__("xgetbv" : "=a"(saved), "=d"(high) : "c"(0));
    if ((saved & 6) != 6) return false;  // the XMM and YMM registers
    __cpuid_count(7, 0, a, b, c, d);
    return (b & bit_AVX2) != 0;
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
    if (block[at] == CtrlZ || (block[at] == sought[0] && StartsWith(block, at, sought))) return at;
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
