// The operating-system calls behind the text channels, in one small seam so
// that tests can make any open, read, write or close fail. Every call returns
// its result, or the negated error number. A call that has to wait (a FIFO or
// device not ready, the spooler at work) gives up with EINTR as soon as a stop
// is requested.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zok {

// A file being read is mapped into memory this much at a time where the
// system can, instead of being copied into a buffer: one large page, which
// the system maps in one step where it caches the file in large pages, and
// only one window is mapped at a time.
inline constexpr std::size_t ReadWindowSize = 2 * 1024 * 1024;

// Tells whether the entries of a directory that matter may have changed
// since it last said so: what a look-up of names in it found may then be
// used again.
class EntryWatch {
 public:
  virtual ~EntryWatch() = default;
  // False only where the system vouches that since the watch began, or since
  // this last said true, the entries that matter are the same names of the
  // same files of the same types, none a symbolic link (whose target may
  // change unseen), and nothing was mounted or unmounted. True otherwise; it
  // watches on from here.
  virtual bool MayHaveChanged() = 0;
};

class System {
 public:
  virtual ~System() = default;
  virtual int Open(const char* path, int flags, mode_t mode) = 0;
  virtual long Read(int fd, void* data, std::size_t size) = 0;
  virtual long ReadAt(int fd, void* data, std::size_t size, off_t offset) = 0;
  virtual long Write(int fd, const void* data, std::size_t size) = 0;
  virtual int Close(int fd) = 0;
  // A file's status: its device and number, type and mode, links and size,
  // all that the program reads of it (a system may leave the rest zero).
  virtual int Status(int fd, struct stat& info) = 0;
  virtual int PathStatus(const char* path, struct stat& info) = 0;
  // The status of the path itself: a symbolic link is not followed.
  virtual int LinkStatus(const char* path, struct stat& info) = 0;
  // The target a symbolic link holds, as it stands in the link.
  virtual int ReadLink(const char* path, std::string& target) = 0;
  // Calls each with every entry name of the directory, "." and ".." included.
  virtual int ListDirectory(const char* path, const std::function<void(const char* name)>& each) = 0;
  virtual int Truncate(int fd, off_t length) = 0;
  virtual long SeekEnd(int fd) = 0;
  virtual int Unlink(const char* path) = 0;
  // An anonymous file for a printer job.
  virtual int TempFile() = 0;
  // Hands the job in fd (from its start) to the print spooler.
  virtual int Spool(int fd) = 0;
  // True when the print spooler that Spool starts is found on the path.
  virtual bool SpoolerFound() = 0;
  // Makes the directory the current one, where relative paths start.
  virtual int ChangeDirectory(const char* path) = 0;
  // A watch over the entries of the current directory whose names matter,
  // or none where the system cannot vouch for them. A system that changes
  // what calls give has none, since no host watch sees its changes.
  virtual std::unique_ptr<EntryWatch> WatchCurrentDirectory(std::function<bool(std::string_view name)> /*matters*/) {
    return nullptr;
  }
  // Maps up to size bytes of the open file fd from offset into memory, read
  // only: gives how many (up to a page boundary, or size), the place of the
  // byte at offset in data, or the negated error number. A system that maps
  // no files says -ENODEV, and they are read instead.
  virtual long Map(int /*fd*/, off_t /*offset*/, std::size_t /*size*/, const char*& /*data*/) { return -ENODEV; }
  // A file smaller than this is read rather than mapped.
  virtual std::uint64_t SmallestFileToMap() { return 0; }
  // Gives back what Map mapped.
  virtual void Unmap(const char* /*data*/, std::size_t /*size*/) {}
  // The error that reading what Map mapped at data has met since: 0, or the
  // error number of a part that could not be read (a failing disk), which
  // reads as zeros from there on.
  virtual int MappedReadError(const char* /*data*/) { return 0; }
};

}  // namespace zok
