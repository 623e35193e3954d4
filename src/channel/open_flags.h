// How the channels open files: an open never blocks on a FIFO or device, and
// the descriptor stays non-blocking, so that a read or write that has to wait
// waits in the system calls, where a stop request ends it; no descriptor
// passes to the spooler, and no terminal becomes the controlling one. New
// files get the usual mode.
#pragma once

#include <fcntl.h>

namespace zok {

inline constexpr int ChannelOpenFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
inline constexpr mode_t NewFileMode = 0666;

}  // namespace zok
