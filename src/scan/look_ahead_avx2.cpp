// The 32 bytes of AVX2; look_ahead.cpp calls these only where the processor
// has it. Only the code between the two pragmas is built for AVX2: the
// scans of look_ahead_scan.h and these lanes, all in this file's own
// namespace and inlined into its two entry points. Whatever those include
// comes first, so that no copy other files share is built for AVX2.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "scan/look_ahead_lanes.h"

#if defined(__x86_64__)
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "scan/look_ahead_scan.h"

namespace zok::scan {
namespace {

struct Avx2Lanes {
  static constexpr std::size_t Width = 32;
  using Vector = __m256i;
  [[gnu::always_inline]] static __m256i Load(const char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  }
  [[gnu::always_inline]] static __m256i Splat(char c) { return _mm256_set1_epi8(c); }
  [[gnu::always_inline]] static __m256i Equal(__m256i a, __m256i b) { return _mm256_cmpeq_epi8(a, b); }
  [[gnu::always_inline]] static __m256i And(__m256i a, __m256i b) { return _mm256_and_si256(a, b); }
  [[gnu::always_inline]] static __m256i Or(__m256i a, __m256i b) { return _mm256_or_si256(a, b); }
  [[gnu::always_inline]] static bool Any(__m256i lanes) { return !_mm256_testz_si256(lanes, lanes); }
  [[gnu::always_inline]] static std::uint32_t Mask(__m256i lanes) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes));
  }
};

}  // namespace

std::size_t Avx2Occurrence(std::string_view block, std::string_view sought, std::size_t& at) {
  return Occurrence<Avx2Lanes>(block, sought, at);
}

std::size_t Avx2LineStartWithCode(std::string_view block, char first, char second, std::size_t& at) {
  return LineStartWithCode<Avx2Lanes>(block, first, second, at);
}

}  // namespace zok::scan

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
