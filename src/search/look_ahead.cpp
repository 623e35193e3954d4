#include "search/look_ahead.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zok {
namespace {

constexpr char CtrlZ = 26;

bool StartsWith(std::string_view block, std::size_t at, std::string_view text) {
  return block.size() - at >= text.size() && std::memcmp(block.data() + at, text.data(), text.size()) == 0;
}

// Where the line after the line end at `at` (a CR) begins.
std::size_t AfterLineEnd(std::string_view block, std::size_t at) {
  return at + 1 < block.size() && block[at + 1] == '\n' ? at + 2 : at + 1;
}

#if defined(__SSE2__)
constexpr std::size_t Lanes = 16;

__m128i Load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

__m128i Equal(__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); }

unsigned Mask(__m128i lanes) { return static_cast<unsigned>(_mm_movemask_epi8(lanes)); }
#endif

}  // namespace

std::size_t FirstOccurrence(std::string_view block, std::string_view sought) {
  if (sought.empty()) return 0;
  const char* data = block.data();
  const std::size_t last = sought.size() - 1;
  std::size_t at = 0;
#if defined(__SSE2__)
  // Sixteen places at a time: those whose first and last bytes fit, and
  // every Ctrl-Z; the few that pass are compared whole.
  for (; at + last + Lanes <= block.size(); at += Lanes) {
    const __m128i head = Load(data + at);
    const __m128i tail = Load(data + at + last);
    unsigned mask = Mask(_mm_or_si128(_mm_and_si128(Equal(head, sought[0]), Equal(tail, sought[last])),
                                      Equal(head, CtrlZ)));
    for (; mask != 0; mask &= mask - 1) {
      const std::size_t place = at + static_cast<std::size_t>(__builtin_ctz(mask));
      if (data[place] == CtrlZ || std::memcmp(data + place, sought.data(), sought.size()) == 0) return place;
    }
  }
#endif
  for (; at < block.size(); ++at) {
    if (data[at] == CtrlZ || StartsWith(block, at, sought)) return at;
  }
  return block.size();
}

std::size_t FirstLineStartingWith(std::string_view block, std::string_view code) {
  if (block.empty() || block[0] == CtrlZ || StartsWith(block, 0, code)) return 0;
  std::size_t at = 0;
#if defined(__SSE2__)
  if (code.size() == 2) {
    // Sixteen places at a time: a CR followed by the code, or by an LF and
    // the code, and every Ctrl-Z.
    for (; at + 3 + Lanes <= block.size(); at += Lanes) {
      const __m128i next = Load(block.data() + at + 1);
      const __m128i second = Load(block.data() + at + 2);
      const __m128i afterLf = _mm_and_si128(Equal(next, '\n'), _mm_and_si128(Equal(second, code[0]),
                                                                              Equal(Load(block.data() + at + 3), code[1])));
      const __m128i afterCr = _mm_and_si128(Equal(next, code[0]), Equal(second, code[1]));
      const __m128i head = Load(block.data() + at);
      const unsigned mask = Mask(_mm_or_si128(_mm_and_si128(Equal(head, '\r'), _mm_or_si128(afterCr, afterLf)),
                                              Equal(head, CtrlZ)));
      if (mask != 0) {
        const std::size_t place = at + static_cast<std::size_t>(__builtin_ctz(mask));
        return block[place] == CtrlZ ? place : AfterLineEnd(block, place);
      }
    }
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
