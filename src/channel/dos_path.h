// DOS names onto this file system: a leading drive letter names the current
// directory, backslashes separate directories, and names are found without
// regard to letter case. A name that does not exist keeps its letters as typed.
#pragma once

#include <string>
#include <string_view>

#include "channel/system.h"

namespace zok {

// The host path of a DOS name, its existing parts looked up through system.
std::string HostPath(System& system, std::string_view dosName);

// True when the directory that would hold the file does not exist.
bool MissingDirectory(System& system, const std::string& hostPath);

}  // namespace zok
