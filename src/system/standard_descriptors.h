// Descriptors 0, 1 and 2 kept for standard input, output and error: one left
// closed by the caller would be taken by the next file the program opens,
// and what is meant for standard output or error would land in that file.
#pragma once

#include <string_view>

namespace zok {

struct StandardDescriptors {
  bool reserved = true;         // all three are open now
  bool outputWasClosed = false;  // descriptor 1 was closed at start
};

// Opens /dev/null on each of the three that is closed; says on standard
// error, under the program's name, when that cannot be done.
StandardDescriptors ReserveStandardDescriptors(std::string_view program);

}  // namespace zok
