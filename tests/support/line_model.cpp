/*
 * Splits the bytes of an index file into lines and searches them one after another, as a plain
 * model to check faster code against. Both searches take their lines from Lines at its default
 * capacity.
 */
#include "support/line_model.h"

#include <algorithm>

namespace zok::testing {

std::vector<std::string> Lines(std::string_view bytes, std::size_t capacity) {
  constexpr char CtrlZ = 26;
  // Without a Ctrl-Z, find gives npos and substr keeps everything.
  bytes = bytes.substr(0, bytes.find(CtrlZ));
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = std::min(bytes.find('\r', at), bytes.size());
    lines.emplace_back(bytes.substr(at, std::min(end - at, capacity)));
    at = end == bytes.size() ? end : end + 1;
    if (at < bytes.size() && bytes[at] == '\n') ++at;
  }
  return lines;
}

std::string Reference(const std::string& line) { return line.size() > 3 ? line.substr(3) : std::string(); }

StringFindings StringResults(std::string_view bytes, const std::string& query) {
  constexpr std::size_t Limit = 150;
  StringFindings findings;
  std::vector<std::string> found;
  for (const std::string& line : Lines(bytes)) {
    const std::string reference = Reference(line);
    if (reference.find(query) == std::string::npos) continue;
    // found holds repeats too, so the limit counts matching lines: 150 equal lines give one
    // reference, and a 151st ends the search as not completed.
    if (found.size() == Limit) {
      findings.completed = false;
      break;
    }
    const bool repeated = std::any_of(found.begin(), found.end(), [&](const std::string& earlier) {
      // One way only: a reference that holds an earlier, shorter one is still reported.
      return earlier.find(reference) != std::string::npos;
    });
    if (!repeated) findings.references.push_back(reference);
    found.push_back(reference);
  }
  return findings;
}

std::vector<std::string> TopicResults(std::string_view bytes, const std::string& code) {
  std::vector<std::string> references;
  for (const std::string& line : Lines(bytes)) {
    if (line.compare(0, 2, code) == 0) references.push_back(Reference(line));
  }
  return references;
}

}  // namespace zok::testing
