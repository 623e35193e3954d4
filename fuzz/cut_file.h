// What reading a file hands over when another program cuts it short while
// it is read, for the targets' checks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/fault_injector.h"

namespace zok::fuzz {

// The bytes that the reading of the file, on the path of the logged call
// that a cut followed, handed over from the file's last opening before the
// cut: what that call and those before it handed over stays, but a window
// shows zeros from the cut to its end, as the host's page cache does; the
// reading then goes on to the new end, which it finds at its next window or
// read. The file's own bytes when no cut came.
std::string AsRead(std::string_view file, const std::vector<testing::CallRecord>& log, std::size_t cut);

}  // namespace zok::fuzz
