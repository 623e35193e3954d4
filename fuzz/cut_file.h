// What reading a file hands over when another program cuts it short while
// it is read, or when a fault hits a read or a window of it, for the
// targets' checks.
#pragma once

#include <optional>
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

// The logged call that a fault hit, and the bytes of its file that it
// handed over, from start to end, counted from the file's last opening
// before it; none when no fault hit.
struct HitCall {
  testing::CallKind kind;
  std::size_t start;
  std::size_t end;
};
std::optional<HitCall> FaultedCall(const std::vector<testing::CallRecord>& log);

}  // namespace zok::fuzz
