#include "search/look_ahead.h"

#include <cstring>

namespace zok {

std::size_t FirstOccurrence(std::string_view block, std::string_view sought) {
  const void* found = ::memmem(block.data(), block.size(), sought.data(), sought.size());
  return found == nullptr ? block.size() : static_cast<std::size_t>(static_cast<const char*>(found) - block.data());
}

std::size_t FirstLineStartingWith(std::string_view block, std::string_view code) {
  for (std::size_t at = 0; at < block.size();) {
    at += FirstOccurrence(block.substr(at), code);
    if (at >= block.size()) break;
    // A line starts at the block's start, after a CR, or after the LF of a CR LF.
    if (at == 0 || block[at - 1] == '\r' || (at >= 2 && block[at - 1] == '\n' && block[at - 2] == '\r'))
      return at;
    ++at;
  }
  return block.size();
}

}  // namespace zok
