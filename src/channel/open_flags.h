// How the channels open files: an open never blocks on a FIFO or device
// (blocking is set once it is open), no descriptor passes to the spooler, and
// no terminal becomes the controlling one. New files get the usual mode.
#pragma once

#include <fcntl.h>

namespace zok {

inline constexpr int ChannelOpenFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
inline constexpr mode_t NewFileMode = 0666;

}  // namespace zok
