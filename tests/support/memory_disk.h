// A disk in memory behind the System seam: directories, files, FIFOs,
// character devices and symbolic links, reached by paths as on the host
// (from the working directory or from the root) and failing with the host's
// error numbers, for an ordinary user: permissions bind. Plain files can be
// mapped a window at a time. The inode number of a file that is gone is
// given to the next new one. Nothing reaches the operating system, so a
// fuzz target or a test can build and throw away a whole folder per input.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/system.h"

namespace zok::testing {

class MemoryDisk : public System {
 public:
  // The working directory; ".." from it leads to the root, which holds it alone.
  static constexpr std::string_view WorkingDirectory = "/work";

  MemoryDisk();
  ~MemoryDisk() override;
  MemoryDisk(const MemoryDisk&) = delete;
  MemoryDisk& operator=(const MemoryDisk&) = delete;

  // Building the disk: each makes the missing directories on the way and
  // returns false when the name is taken or a directory on the way is not one.
  bool AddFile(std::string_view path, std::string_view bytes, mode_t permissions = 0644);
  bool AddDirectory(std::string_view path, mode_t permissions = 0755);
  // A FIFO; heldOpen: another program holds its read end open and reads nothing.
  bool AddFifo(std::string_view path, bool heldOpen = false);
  // A device takes every write (or fails it with writeError) and has nothing to read.
  bool AddDevice(std::string_view path, int writeError = 0);
  bool AddLink(std::string_view path, std::string_view target);
  // A second name of the plain file that existing names (a hard link).
  bool AddHardLink(std::string_view path, std::string_view existing);
  // Moves an entry to a new name, in place of what that name held, as mv
  // does; false when either name cannot be reached or to is a directory.
  bool Rename(std::string_view from, std::string_view to);

  // Standard output (descriptor 1) writes to a new plain file at the path.
  bool OpenStandardOutput(std::string_view path);
  // The plain file a path names, links followed, now holds these bytes, as
  // another program's writes would leave it: cut short, grown or changed.
  bool SetFileBytes(std::string_view path, std::string_view bytes);

  // The bytes of the plain file a path names, links followed; none for anything else.
  std::optional<std::string> FileBytes(std::string_view path) const;
  // How many descriptors are open, and how many windows are mapped.
  std::size_t OpenDescriptors() const;
  std::size_t MappedWindows() const { return windows_.size(); }
  // Directories list their entries in an order set by a hash of the names
  // with this salt: never sorted, and changed by a new salt.
  void ShuffleListings(unsigned salt);

  // A call that would wait on the host (a FIFO with no one at the other end,
  // or a full one) waits there until a stop is requested. Here nothing else
  // can happen meanwhile, so the user gives up at once: the call requests a
  // stop, as the interrupt key would, gives EINTR, and is counted here.
  int givenUpWaits = 0;
  // How many bytes a FIFO holds, as the host's pipes by default.
  std::size_t pipeCapacity = 65536;
  // The permissions a new file is made without, as the process's umask.
  mode_t umask = 022;
  // Windows start at a multiple of this and hold whole pages of it; the
  // host's page size unless a test makes it smaller, so that small files
  // have window edges. It must divide the host's page size.
  std::size_t pageSize;

  int Open(const char* path, int flags, mode_t mode) override;
  long Read(int fd, void* data, std::size_t size) override;
  long ReadAt(int fd, void* data, std::size_t size, off_t offset) override;
  long Write(int fd, const void* data, std::size_t size) override;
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
  int Spool(int fd) override;
  // No spooler runs on a disk in memory.
  bool SpoolerFound() override { return false; }
  int ChangeDirectory(const char* path) override;
  // A window is a copy of the file's pages that follows the file as the
  // host's page cache does: it shows what the file holds now, and zeros past
  // its end, so a file cut short under a window reads as zeros there until
  // the reader looks at its size again.
  long Map(int fd, off_t offset, std::size_t size, const char*& data) override;
  void Unmap(const char* data, std::size_t size) override;

 private:
  struct Node;
  struct Walk;
  struct OpenFile;
  struct Window;

  Walk Resolve(std::string_view path, bool followLast) const;
  Walk Resolve(std::string_view path, bool followLast, const Node* start, int& links) const;
  Node* Step(Node& directory, std::string_view name) const;
  bool Add(std::string_view path, const std::shared_ptr<Node>& node);
  void Insert(Node& directory, std::string name, std::shared_ptr<Node> node) const;
  void Remove(Node& directory, std::string_view name) const;
  std::shared_ptr<Node> MakeNode(mode_t mode);
  int Allocate(std::shared_ptr<Node> node, int flags);
  int GiveUpWaiting();
  OpenFile* Find(int fd);
  int StatusOf(const Walk& walk, struct stat& info) const;
  std::size_t ListingKey(std::string_view name) const;
  void Changed(const Node& node);

  std::shared_ptr<Node> root_;
  Node* work_;
  std::vector<std::unique_ptr<OpenFile>> files_;
  std::vector<std::unique_ptr<Window>> windows_;
  unsigned salt_ = 0;
  ino_t nextInode_ = 1;
  // The numbers of files gone: no name and no descriptor holds them.
  std::shared_ptr<std::vector<ino_t>> freedInodes_ = std::make_shared<std::vector<ino_t>>();
};

}  // namespace zok::testing
