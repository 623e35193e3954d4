// The line rules of index files, written here on their own so that the
// targets check the program's reading against them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zok::fuzz {

// The lines of a file as read into a text of the capacity: the file ends at
// its first Ctrl-Z; a line ends at a CR, and an LF right after the CR belongs
// to that end; a line end just before the end starts no further line; a line
// keeps its first characters.
std::vector<std::string> ModelLines(std::string_view file, std::size_t capacity);

// The article reference of a line: all after its first three characters.
std::string Reference(const std::string& line);

}  // namespace zok::fuzz
