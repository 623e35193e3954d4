#include "search/look_ahead.h"

#include <cstring>

namespace zok {

std::size_t FirstOccurrence(std::string_view block, std::string_view sought) {
  // memmem takes no null pointers, which an empty view may hold.
  if (sought.empty()) return 0;
  if (block.size() < sought.size()) return block.size();
  const void* found = ::memmem(block.data(), block.size(), sought.data(), sought.size());
  return found == nullptr ? block.size() : static_cast<std::size_t>(static_cast<const char*>(found) - block.data());
}

std::size_t FirstLineStartingWith(std::string_view block, std::string_view code) {
  // From line start to line start: after a CR, and after the LF of a CR LF.
  std::size_t at = 0;
  while (at < block.size()) {
    if (block.compare(at, code.size(), code) == 0) return at;
    const void* cr = std::memchr(block.data() + at, '\r', block.size() - at);
    if (cr == nullptr) break;
    at = static_cast<std::size_t>(static_cast<const char*>(cr) - block.data()) + 1;
    if (at < block.size() && block[at] == '\n') ++at;
  }
  return block.size();
}

}  // namespace zok
