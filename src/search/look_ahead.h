// Where in a block of index bytes (starting at a line start) the first line
// that may be selected lies; the lines before it are passed over together.
#pragma once

#include <cstddef>
#include <string_view>

namespace zok {

// Offset of the first occurrence of sought, or the block's size.
std::size_t FirstOccurrence(std::string_view block, std::string_view sought);
// Offset of the first line that begins with code, or the block's size.
std::size_t FirstLineStartingWith(std::string_view block, std::string_view code);

}  // namespace zok
