// The two ways a file reaches the searches: mapped window by window, or read
// into the channel's buffer block by block where nothing can be mapped. Each
// test double picks one, with its edges where a test wants them.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "channel/host_system.h"

namespace zok::testing {

// The real calls, but files are read into the buffer, never mapped: the
// block edges a test places are edges, and every read is a call it can fail.
class ReadingSystem : public HostSystem {
 public:
  long Map(int, off_t, std::size_t, const char*&) override { return -ENODEV; }
};

// The real calls, with windows of at most so many pages: the first that
// many, then one, two, ... pages again, so that window edges fall everywhere.
class WindowedSystem final : public HostSystem {
 public:
  explicit WindowedSystem(std::size_t pages) : pages_(pages), next_(pages - 1) {}
  static std::size_t PageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

  long Map(int fd, off_t offset, std::size_t size, const char*& data) override {
    next_ = next_ % pages_ + 1;
    if (++maps == failingMap) return -EIO;
    return HostSystem::Map(fd, offset, size < next_ * PageSize() ? size : next_ * PageSize(), data);
  }
  // How many windows were asked for, and which of them fails (0: none).
  int maps = 0;
  int failingMap = 0;

 private:
  std::size_t pages_;
  std::size_t next_;
};

}  // namespace zok::testing
