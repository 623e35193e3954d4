// The wide look-ahead scans, one pair for each set of vector lanes; the
// scans of look_ahead.h choose among them. Only on x86-64.
#pragma once

#include <cstddef>
#include <string_view>

namespace zok::scan {

inline constexpr char CtrlZ = 26;
inline constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

// Whether a line starts at place: the block starts at a line start, and a
// line starts after a CR, or after the LF of a CR LF.
inline bool LineStart(const char* data, std::size_t place) {
  return place == 0 || data[place - 1] == '\r' || (place >= 2 && data[place - 1] == '\n' && data[place - 2] == '\r');
}

#if defined(__x86_64__)
// Each gives the first place found, or NotFound with `at` where the scan
// stopped: a plain byte loop takes over the last places of the block.
std::size_t Sse2Occurrence(std::string_view block, std::string_view sought, std::size_t& at);
std::size_t Sse2LineStartWithCode(std::string_view block, char first, char second, std::size_t& at);
// The same on 32 bytes a step; only where the processor has AVX2.
std::size_t Avx2Occurrence(std::string_view block, std::string_view sought, std::size_t& at);
std::size_t Avx2LineStartWithCode(std::string_view block, char first, char second, std::size_t& at);
#endif

}  // namespace zok::scan
