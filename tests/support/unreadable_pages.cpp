#include "support/unreadable_pages.h"

#include <fcntl.h>
#include <linux/userfaultfd.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace zok::testing {
namespace {

std::uintptr_t PageSize() { return static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)); }

// A userfaultfd for faults of this process's own code, which an ordinary
// user may make, that turns a fault on a missing page into a bus error; -1
// with errno set where there is none.
int BusErrorWatcher() {
  const int watcher = static_cast<int>(::syscall(SYS_userfaultfd, O_CLOEXEC | UFFD_USER_MODE_ONLY));
  if (watcher < 0) return -1;
  uffdio_api api{};
  api.api = UFFD_API;
  api.features = UFFD_FEATURE_SIGBUS;
  if (::ioctl(watcher, UFFDIO_API, &api) != 0) {
    const int error = errno;
    ::close(watcher);
    errno = error;
    return -1;
  }
  return watcher;
}

}  // namespace

UnreadablePages::UnreadablePages(System& host, std::string_view bytes, std::size_t from, std::size_t to)
    : ForwardingSystem(host), file_(::memfd_create("unreadable", MFD_CLOEXEC)) {
  if (file_ < 0) {
    why_ = std::string("no memory file: ") + std::strerror(errno);
    return;
  }
  if (::pwrite(file_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) ||
      ::fallocate(file_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(from),
                  static_cast<off_t>(to - from)) != 0) {
    why_ = std::string("cannot fill the memory file: ") + std::strerror(errno);
    return;
  }
  const int probe = BusErrorWatcher();
  if (probe < 0) {
    why_ = std::string("no userfaultfd for user faults: ") + std::strerror(errno);
    return;
  }
  ::close(probe);
}

UnreadablePages::~UnreadablePages() {
  for (const auto& [data, watcher] : watchers_) ::close(watcher);
  if (file_ >= 0) ::close(file_);
}

void UnreadablePages::LinkAs(const std::string& name) const {
  std::filesystem::create_symlink("/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(file_), name);
}

// Every page of the window that is not in memory faults: those never
// written. A window of a file that is no memory file cannot be watched and
// is mapped as usual.
long UnreadablePages::Map(int fd, off_t offset, std::size_t size, const char*& data) {
  const long mapped = ForwardingSystem::Map(fd, offset, size, data);
  if (mapped <= 0) return mapped;
  const int watcher = BusErrorWatcher();
  const std::uintptr_t page = PageSize();
  const auto start = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + static_cast<std::uintptr_t>(mapped) + page - 1) &
                             ~(page - 1);
  uffdio_register range{};
  range.range = {start, end - start};
  range.mode = UFFDIO_REGISTER_MODE_MISSING;
  if (watcher >= 0 && ::ioctl(watcher, UFFDIO_REGISTER, &range) == 0) {
    watchers_[data] = watcher;
  } else if (watcher >= 0) {
    ::close(watcher);
  }
  return mapped;
}

void UnreadablePages::Unmap(const char* data, std::size_t size) {
  ForwardingSystem::Unmap(data, size);
  if (const auto watched = watchers_.find(data); watched != watchers_.end()) {
    ::close(watched->second);
    watchers_.erase(watched);
  }
}

}  // namespace zok::testing
