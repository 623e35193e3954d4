#include "support/line_model.h"

#include <algorithm>

namespace zok::testing {

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  const std::size_t end = std::min(bytes.find('\x1a'), bytes.size());
  while (at < end) {
    line.clear();
    while (at < end && bytes[at] != '\r') line += bytes[at++];
    if (at < end) ++at;
    if (at < end && bytes[at] == '\n') ++at;
    lines.push_back(line.substr(0, 255));
  }
  return lines;
}

std::vector<std::string> StringResults(const std::string& bytes, const std::string& query) {
  std::vector<std::string> found;
  std::vector<std::string> reported;
  for (const std::string& line : Lines(bytes)) {
    const std::string reference = line.size() > 3 ? line.substr(3) : "";
    if (reference.find(query) == std::string::npos) continue;
    bool repeated = false;
    for (const std::string& earlier : found) repeated = repeated || earlier.find(reference) != std::string::npos;
    if (found.size() == 150) return reported;
    found.push_back(reference);
    if (!repeated) reported.push_back(reference);
  }
  return reported;
}

std::vector<std::string> TopicResults(const std::string& bytes, const std::string& code) {
  std::vector<std::string> reported;
  for (const std::string& line : Lines(bytes))
    if (line.compare(0, 2, code) == 0) reported.push_back(line.size() > 3 ? line.substr(3) : "");
  return reported;
}

}  // namespace zok::testing
