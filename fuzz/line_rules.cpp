/*
 * Scans the bytes once from the front, cutting lines that the reference step then shortens.
 */
#include "line_rules.h"

#include <algorithm>

namespace zok::fuzz {

std::vector<std::string> ModelLines(std::string_view file, std::size_t capacity) {
  constexpr char CtrlZ = 26;
  file = file.substr(0, file.find(CtrlZ));
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t cr = file.find('\r', at);
    const std::size_t end = cr == std::string_view::npos ? file.size() : cr;
    lines.emplace_back(file.substr(at, std::min(end - at, capacity)));
    at = end == file.size() ? end : end + 1;
    // Skips one LF only: "A\r\n\nB" gives "A" and "\nB".
    if (at < file.size() && file[at] == '\n') ++at;
  }
  return lines;
}

// The size test matters, as substr(3) throws on a line under three characters.
std::string Reference(const std::string& line) { return line.size() > 3 ? line.substr(3) : std::string(); }

}  // namespace zok::fuzz
