// The line rules and the two searches written plainly, line by line: what
// the block scans and every read path must give.
#pragma once

#include <string>
#include <vector>

namespace zok::testing {

// CR or CR LF ends a line, Ctrl-Z ends the file, 255 characters are kept.
std::vector<std::string> Lines(const std::string& bytes);
// The references (the line less its first three characters) that hold the
// query, each left out when it stands in an earlier one, up to the 150th.
std::vector<std::string> StringResults(const std::string& bytes, const std::string& query);
// The references of the lines that begin with the code.
std::vector<std::string> TopicResults(const std::string& bytes, const std::string& code);

}  // namespace zok::testing
