// The real operating-system calls.
#pragma once

#include "system/system.h"

namespace zok {

class HostSystem final : public System {
 public:
  int Open(const char* path, int flags, mode_t mode) override;
  // May give fewer bytes than size. An interrupted or not-ready call is tried again until a break
  // is requested, then gives -EINTR.
  long Read(int fd, void* data, std::size_t size) override;
  long ReadAt(int fd, void* data, std::size_t size, off_t offset) override;
  long Write(int fd, const void* data, std::size_t size) override;
  // Called once, with no retry on EINTR: Linux has freed the number by then, and a second close
  // could hit another file.
  int Close(int fd) override;
  int Status(int fd, struct stat& info) override;
  int PathStatus(const char* path, struct stat& info) override;
  int LinkStatus(const char* path, struct stat& info) override;
  int ReadLink(const char* path, std::string& target) override;
  int ListDirectory(const char* path, const std::function<void(const char* name)>& each) override;
  int Truncate(int fd, off_t length) override;
  long SeekEnd(int fd) override;
  int Unlink(const char* path) override;
  int TempFile() override;
  // Rewinds fd first, then waits for the spooler to end; an exit status other than 0 gives -EIO.
  int Spool(int fd) override;
  bool SpoolerFound() override;
  int ChangeDirectory(const char* path) override;
  // Where the mount table can be watched (host_entry_watch.cpp).
  std::unique_ptr<EntryWatch> WatchCurrentDirectory(std::function<bool(std::string_view name)> matters) override;
  // Maps only while a BusErrorGuard lives; -ENODEV otherwise.
  long Map(int fd, off_t offset, std::size_t size, const char*& data) override;
  // Takes what Map gave and rounds data down to its page: with 4096-byte pages, data 100 bytes
  // into a page unmaps size + 100 bytes.
  void Unmap(const char* data, std::size_t size) override;
  std::uint64_t SmallestFileToMap() override;
  int MappedReadError(const char* data) override;
};

}  // namespace zok
