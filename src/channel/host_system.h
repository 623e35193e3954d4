// The real operating-system calls.
#pragma once

#include "channel/system.h"

namespace zok {

// Whether the host watches a directory where it is asked to. A process that
// watched one may take 10 to 25 ms longer to end, while the system waits for
// the watch to go: a process that ends after one search looks names up every
// time instead.
enum class DirectoryWatch : bool { Off, On };

// Not final: tests derive from it to inject faults and capture printer jobs.
class HostSystem : public System {
 public:
  explicit HostSystem(DirectoryWatch watch = DirectoryWatch::On);
  ~HostSystem() override;
  HostSystem(const HostSystem&) = delete;
  HostSystem& operator=(const HostSystem&) = delete;
  int Open(const char* path, int flags, mode_t mode) override;
  long Read(int fd, void* data, std::size_t size) override;
  long ReadAt(int fd, void* data, std::size_t size, off_t offset) override;
  long Write(int fd, const void* data, std::size_t size) override;
  int Close(int fd) override;
  int Status(int fd, struct stat& info) override;
  int PathStatus(const char* path, struct stat& info) override;
  int LinkStatus(const char* path, struct stat& info) override;
  int ListDirectory(const char* path, const std::function<void(const char* name)>& each) override;
  int Truncate(int fd, off_t length) override;
  long SeekEnd(int fd) override;
  int Unlink(const char* path) override;
  int TempFile() override;
  int Spool(int fd) override;
  long Map(int fd, off_t offset, std::size_t size, const char*& data) override;
  void Unmap(const char* data, std::size_t size) override;
  int WatchDirectory() override;
  bool DirectoryChanged() override;

 private:
  DirectoryWatch watch_;
  int notify_ = -1;  // the inotify descriptor of the watch, once there is one
};

}  // namespace zok
