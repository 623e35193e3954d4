// DOS names onto this file system: a leading drive letter names the current
// directory, backslashes separate directories, and names are found without
// regard to letter case. A name that does not exist keeps its letters as typed.
#pragma once

#include <string>
#include <string_view>

namespace zok {

std::string HostPath(std::string_view dosName);

// True when the directory that would hold the file does not exist.
bool MissingDirectory(const std::string& hostPath);

}  // namespace zok
