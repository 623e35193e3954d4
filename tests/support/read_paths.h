// The two ways a file reaches the searches: mapped window by window, or read
// into the channel's buffer block by block where nothing can be mapped. Each
// double picks one over any system, with its edges where a test wants them.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "system/forwarding_system.h"

namespace zok::testing {

// Files are read into the buffer, never mapped, at most so many bytes a read
// (0: as many as asked): the block edges a test places are edges, and every
// read is a call it can fail.
class ReadingSystem : public ForwardingSystem {
 public:
  explicit ReadingSystem(System& next, std::size_t readLimit = 0) : ForwardingSystem(next), limit_(readLimit) {}

  long Read(int fd, void* data, std::size_t size) override {
    return ForwardingSystem::Read(fd, data, limit_ != 0 && size > limit_ ? limit_ : size);
  }
  long Map(int, off_t, std::size_t, const char*&) override { return -ENODEV; }

 private:
  std::size_t limit_;
};

// Windows of at most so many pages (the first inside a page counted whole):
// the first that many, then one, two, ... pages again, so that window edges
// fall everywhere.
class WindowedSystem final : public ForwardingSystem {
 public:
  static std::size_t PageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }
  // The page size is the host's, or the smaller one of the disk in memory.
  WindowedSystem(System& next, std::size_t pages, std::size_t pageSize = PageSize())
      : ForwardingSystem(next), pages_(pages), next_(pages - 1), pageSize_(pageSize) {}

  long Map(int fd, off_t offset, std::size_t size, const char*& data) override {
    next_ = next_ % pages_ + 1;
    ++maps;
    const std::size_t most = next_ * pageSize_ - static_cast<std::size_t>(offset) % pageSize_;
    return ForwardingSystem::Map(fd, offset, size < most ? size : most, data);
  }
  // Every file is read by windows, however short.
  std::uint64_t SmallestFileToMap() override { return 0; }
  // How many windows were asked for.
  int maps = 0;

 private:
  std::size_t pages_;
  std::size_t next_;
  std::size_t pageSize_;
};

}  // namespace zok::testing
