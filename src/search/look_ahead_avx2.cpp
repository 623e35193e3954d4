// Built with AVX2 enabled; called only where the processor has it.
#include <cstdint>

#include "search/look_ahead_lanes.h"
#include "search/look_ahead_scan.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace zok::scan {
namespace {

struct Avx2Lanes {
  static constexpr std::size_t Width = 32;
  // The unaligned load lets a step begin at any address, as the block's data and the offsets into
  // it need not be multiples of 32.
  static __m256i Load(const char* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
  using Vector = __m256i;
  static __m256i Splat(char c) { return _mm256_set1_epi8(c); }
  static __m256i Equal(__m256i a, __m256i b) { return _mm256_cmpeq_epi8(a, b); }
  static __m256i And(__m256i a, __m256i b) { return _mm256_and_si256(a, b); }
  static __m256i Or(__m256i a, __m256i b) { return _mm256_or_si256(a, b); }
  // testz gives 1 only when every bit is zero, so the negation is true once a single lane matches.
  static bool Any(__m256i lanes) { return !_mm256_testz_si256(lanes, lanes); }
  // A match in the last byte sets bit 31 and makes the int negative; the unsigned cast keeps a
  // later widening to 64 bits from filling the upper half with ones.
  static std::uint32_t Mask(__m256i lanes) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes)); }
};

}  // namespace

std::size_t Avx2Occurrence(std::string_view block, std::string_view sought, std::size_t& at) {
  return Occurrence<Avx2Lanes>(block, sought, at);
}

std::size_t Avx2LineStartWithCode(std::string_view block, char first, char second, std::size_t& at) {
  return LineStartWithCode<Avx2Lanes>(block, first, second, at);
}

}  // namespace zok::scan

#endif
