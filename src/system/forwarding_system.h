// A system that passes every call on, unchanged, to another one, but for
// the entry watch: none, since a double's changes are no host's. A system
// that changes a few calls derives from it (each test double), so that it
// stands over the host, over the disk in memory or over another such
// system, and none of them is a host system itself.
#pragma once

#include "system/system.h"

namespace zok {

class ForwardingSystem : public System {
 public:
  explicit ForwardingSystem(System& next) : next_(next) {}

  int Open(const char* path, int flags, mode_t mode) override { return next_.Open(path, flags, mode); }
  long Read(int fd, void* data, std::size_t size) override { return next_.Read(fd, data, size); }
  long ReadAt(int fd, void* data, std::size_t size, off_t offset) override {
    return next_.ReadAt(fd, data, size, offset);
  }
  long Write(int fd, const void* data, std::size_t size) override { return next_.Write(fd, data, size); }
  int Close(int fd) override { return next_.Close(fd); }
  int Status(int fd, struct stat& info) override { return next_.Status(fd, info); }
  int PathStatus(const char* path, struct stat& info) override { return next_.PathStatus(path, info); }
  int LinkStatus(const char* path, struct stat& info) override { return next_.LinkStatus(path, info); }
  int ReadLink(const char* path, std::string& target) override { return next_.ReadLink(path, target); }
  int ListDirectory(const char* path, const std::function<void(const char* name)>& each) override {
    return next_.ListDirectory(path, each);
  }
  int Truncate(int fd, off_t length) override { return next_.Truncate(fd, length); }
  long SeekEnd(int fd) override { return next_.SeekEnd(fd); }
  int Unlink(const char* path) override { return next_.Unlink(path); }
  int TempFile() override { return next_.TempFile(); }
  int Spool(int fd) override { return next_.Spool(fd); }
  bool SpoolerFound() override { return next_.SpoolerFound(); }
  int ChangeDirectory(const char* path) override { return next_.ChangeDirectory(path); }
  long Map(int fd, off_t offset, std::size_t size, const char*& data) override {
    return next_.Map(fd, offset, size, data);
  }
  void Unmap(const char* data, std::size_t size) override { next_.Unmap(data, size); }
  std::uint64_t SmallestFileToMap() override { return next_.SmallestFileToMap(); }
  int MappedReadError(const char* data) override { return next_.MappedReadError(data); }

 protected:
  // The system the calls go on to, for calls it makes of its own.
  System& next() { return next_; }

 private:
  System& next_;
};

}  // namespace zok
