// The line rules of index files and the two searches written plainly, line
// by line: what the block scans, every read path and the fuzz targets are
// checked against.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zok::testing {

// The lines of a file as read into a text of the capacity: the file ends at
// its first Ctrl-Z; a line ends at a CR, and an LF right after the CR belongs
// to that end; a line end just before the end starts no further line; a line
// keeps its first characters.
std::vector<std::string> Lines(std::string_view bytes, std::size_t capacity = 255);

// The article reference of a line: all after its first three characters.
std::string Reference(const std::string& line);

// What a string search reports: the references that hold the query, each
// left out when it stands in an earlier one. The 151st line that holds the
// query stops it before the end: then it has not completed.
struct StringFindings {
  std::vector<std::string> references;
  bool completed = true;
};
StringFindings StringResults(std::string_view bytes, const std::string& query);

// The references of the lines that begin with the code.
std::vector<std::string> TopicResults(std::string_view bytes, const std::string& code);

}  // namespace zok::testing
