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
// cut: what the reader had taken before the cut stays (a read hands its
// bytes over, a window none before it is looked at), and the reading then
// goes on to the new end, as a read of the shorter file would: the zeros a
// window shows past the cut are never taken. The file's own bytes when no
// cut came.
std::string AsRead(std::string_view file, const std::vector<testing::CallRecord>& log, std::size_t cut);

}  // namespace zok::fuzz
