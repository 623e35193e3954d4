// Where in a block of index bytes (starting at a line start) the first line
// that may be selected lies; the lines before it are passed over together.
// Both stop at a Ctrl-Z as well, since nothing after one may be passed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zok {

// The vector lanes the scans run on: the widest the processor has, or the
// 16 bytes of SSE2 that every x86-64 processor has (for the tests).
enum class ScanLanes : std::uint8_t { Widest, Sse2 };

// Offset of the first occurrence of sought or the first Ctrl-Z, whichever
// comes first; the block's size when there is neither.
std::size_t FirstOccurrence(std::string_view block, std::string_view sought, ScanLanes lanes = ScanLanes::Widest);
// Offset of the first line that begins with code, or of the first Ctrl-Z;
// the block's size when there is neither.
std::size_t FirstLineStartingWith(std::string_view block, std::string_view code,
                                  ScanLanes lanes = ScanLanes::Widest);

}  // namespace zok
