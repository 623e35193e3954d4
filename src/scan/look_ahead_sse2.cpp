// The 16 bytes of SSE2 that every x86-64 processor has.
#include <cstdint>

#include "scan/look_ahead_lanes.h"
#include "scan/look_ahead_scan.h"

#if defined(__x86_64__)
#include <emmintrin.h>

namespace zok::scan {
namespace {

// A lane that matches is a byte of all ones and one that does not is all zeros, so And and Or join
// tests byte by byte.
struct Sse2Lanes {
  static constexpr std::size_t Width = 16;
  using Vector = __m128i;
  [[gnu::always_inline]] static __m128i Load(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  [[gnu::always_inline]] static __m128i Splat(char c) { return _mm_set1_epi8(c); }
  [[gnu::always_inline]] static __m128i Equal(__m128i a, __m128i b) { return _mm_cmpeq_epi8(a, b); }
  [[gnu::always_inline]] static __m128i And(__m128i a, __m128i b) { return _mm_and_si128(a, b); }
  [[gnu::always_inline]] static __m128i Or(__m128i a, __m128i b) { return _mm_or_si128(a, b); }
  [[gnu::always_inline]] static bool Any(__m128i lanes) { return _mm_movemask_epi8(lanes) != 0; }
  // Bit i stands for byte i and the bits from 16 up are zero, so Scan can shift the second step's
  // mask by Width and join it to the first.
  [[gnu::always_inline]] static std::uint32_t Mask(__m128i lanes) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(lanes));
  }
};

}  // namespace

// With a block of 60 bytes, 3 sought and `at` 0, a double step and a single one leave `at` at 48.
std::size_t Sse2Occurrence(std::string_view block, std::string_view sought, std::size_t& at) {
  return Occurrence<Sse2Lanes>(block, sought, at);
}

std::size_t Sse2LineStartWithCode(std::string_view block, char first, char second, std::size_t& at) {
  return LineStartWithCode<Sse2Lanes>(block, first, second, at);
}

}  // namespace zok::scan

#endif
