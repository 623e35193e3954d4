// Where in a block of index bytes (starting at a line start) the first line
// that may be selected lies; the lines before it are passed over together.
// Both stop at a Ctrl-Z as well, since nothing after one may be passed over.
#pragma once

#include <cstddef>
#include <string_view>

namespace zok {

// Offset of the first occurrence of sought or the first Ctrl-Z, whichever
// comes first; the block's size when there is neither.
std::size_t FirstOccurrence(std::string_view block, std::string_view sought);
// Offset of the first line that begins with code, or of the first Ctrl-Z;
// the block's size when there is neither.
std::size_t FirstLineStartingWith(std::string_view block, std::string_view code);

}  // namespace zok
