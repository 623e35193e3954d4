#include "system/host_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "system/break_flag.h"
#include "system/bus_error_guard.h"

extern char** environ;

namespace zok {
namespace {

constexpr char SpoolerName[] = "lp";

long Result(long value) { return value < 0 ? -errno : value; }

// The search path as posix_spawnp takes it: PATH, or the system's own path
// when PATH is not set.
std::string SearchPath() {
  if (const char* path = std::getenv("PATH")) return path;
  std::string path(::confstr(_CS_PATH, nullptr, 0), '\0');
  if (!path.empty()) ::confstr(_CS_PATH, path.data(), path.size());
  if (!path.empty()) path.pop_back();  // the terminating NUL
  return path;
}

std::size_t PageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

// Runs a call until it neither has to wait nor is interrupted by a signal.
// The waiting is done here, a slice at a time, for the descriptor to be ready
// (or for the time alone when there is none), and a stop request ends it: the
// call then gives -EINTR.
template <typename Call>
long Patiently(int fd, short events, Call call) {
  for (;;) {
    const long n = call();
    if (n >= 0) return n;
    const int error = errno;
    if (error != EINTR && error != EAGAIN) return -error;
    if (BreakRequested()) return -EINTR;
    if (error == EAGAIN) {
      pollfd ready{fd, events, 0};
      ::poll(&ready, 1, WaitSliceMs);
    }
  }
}

// The status without the time stamps: where a file system keeps them
// finer than the clock's tick for a file whose stamps were asked for, the
// next write of the file stamps it afresh, and standard output is looked at
// before each year's output. A system without statx, or one that forbids
// it, gives the whole status.
int StatusAt(int directory, const char* path, int flags, struct stat& info) {
  constexpr unsigned Fields = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_SIZE;
  struct statx found;
  if (::statx(directory, path, flags, Fields, &found) != 0) {
    if (errno != ENOSYS && errno != EPERM) return -errno;
    return static_cast<int>(Result(::fstatat(directory, path, &info, flags)));
  }
  info = {};
  info.st_dev = makedev(found.stx_dev_major, found.stx_dev_minor);
  info.st_ino = found.stx_ino;
  info.st_mode = found.stx_mode;
  info.st_nlink = found.stx_nlink;
  info.st_size = static_cast<off_t>(found.stx_size);
  return 0;
}

// The spooler's end, waited for as a call that has to wait until then.
int AwaitSpooler(pid_t child) {
  int status = 0;
  const long ended = Patiently(-1, 0, [&] {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == 0) errno = EAGAIN;
    return done == 0 ? -1L : static_cast<long>(done);
  });
  if (ended < 0) return static_cast<int>(ended);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -EIO;
}

}  // namespace

int HostSystem::Open(const char* path, int flags, mode_t mode) {
  return static_cast<int>(Patiently(-1, 0, [&] { return static_cast<long>(::open(path, flags, mode)); }));
}

long HostSystem::Read(int fd, void* data, std::size_t size) {
  return Patiently(fd, POLLIN, [&] { return static_cast<long>(::read(fd, data, size)); });
}

long HostSystem::ReadAt(int fd, void* data, std::size_t size, off_t offset) {
  return Patiently(fd, POLLIN, [&] { return static_cast<long>(::pread(fd, data, size, offset)); });
}

long HostSystem::Write(int fd, const void* data, std::size_t size) {
  return Patiently(fd, POLLOUT, [&] { return static_cast<long>(::write(fd, data, size)); });
}

int HostSystem::Close(int fd) { return static_cast<int>(Result(::close(fd))); }

int HostSystem::Status(int fd, struct stat& info) { return StatusAt(fd, "", AT_EMPTY_PATH, info); }

int HostSystem::PathStatus(const char* path, struct stat& info) { return StatusAt(AT_FDCWD, path, 0, info); }

int HostSystem::LinkStatus(const char* path, struct stat& info) {
  return StatusAt(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, info);
}

// The buffer grows until the whole target fits.
int HostSystem::ReadLink(const char* path, std::string& target) {
  for (std::size_t size = 256;; size *= 2) {
    target.resize(size);
    const long got = Result(static_cast<long>(::readlink(path, target.data(), size)));
    if (got < 0) return static_cast<int>(got);
    if (static_cast<std::size_t>(got) < size) {
      target.resize(static_cast<std::size_t>(got));
      return 0;
    }
  }
}

int HostSystem::ListDirectory(const char* path, const std::function<void(const char* name)>& each) {
  DIR* listing = ::opendir(path);
  if (listing == nullptr) return -errno;
  while (const dirent* entry = ::readdir(listing)) each(entry->d_name);
  ::closedir(listing);
  return 0;
}

int HostSystem::Truncate(int fd, off_t length) {
  return static_cast<int>(Result(::ftruncate(fd, length)));
}

long HostSystem::SeekEnd(int fd) { return Result(static_cast<long>(::lseek(fd, 0, SEEK_END))); }

int HostSystem::Unlink(const char* path) { return static_cast<int>(Result(::unlink(path))); }

int HostSystem::ChangeDirectory(const char* path) { return static_cast<int>(Result(::chdir(path))); }

// The mapping starts at the page that holds offset, since the system maps
// whole pages only. Only a window that the bus-error guard watches is
// mapped: a fault in any other would end the program.
long HostSystem::Map(int fd, off_t offset, std::size_t size, const char*& data) {
  const off_t before = offset % static_cast<off_t>(PageSize());
  const std::size_t length = size + static_cast<std::size_t>(before);
  void* at = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, offset - before);
  if (at == MAP_FAILED) return -errno;
  if (!BusErrorGuard::Watch(at, length, fd, offset - before)) {
    ::munmap(at, length);
    return -ENODEV;
  }
  data = static_cast<const char*>(at) + before;
  return static_cast<long>(size);
}

void HostSystem::Unmap(const char* data, std::size_t size) {
  const std::size_t before = reinterpret_cast<std::uintptr_t>(data) % PageSize();
  BusErrorGuard::Forget(data - before);
  ::munmap(const_cast<char*>(data - before), size + before);
}

// Mapping a file and faulting its pages in costs more than copying it where
// it is shorter than a window: 24 files of 170 KB took 4.3 ms read against
// 4.6 ms mapped; of 2 MB, 15.2 against 14.6.
std::uint64_t HostSystem::SmallestFileToMap() { return ReadWindowSize; }

int HostSystem::MappedReadError(const char* data) { return BusErrorGuard::ReadError(data); }

// In TMPDIR, or in /tmp when TMPDIR is missing or cannot take the file.
int HostSystem::TempFile() {
  constexpr int flags = O_TMPFILE | O_RDWR | O_CLOEXEC;
  const char* dir = std::getenv("TMPDIR");
  if (dir != nullptr && *dir != 0) {
    const int fd = Open(dir, flags, 0600);
    if (fd >= 0) return fd;
  }
  return Open("/tmp", flags, 0600);
}

// lp gets the job file as its input and a process group of its own, so that
// the terminal's interrupt key does not reach it, and SIGPIPE, SIGXFSZ and
// SIGIO as usual, none held (the directory notice holds SIGIO).
int HostSystem::Spool(int fd) {
  if (::lseek(fd, 0, SEEK_SET) < 0) return -errno;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t usual;
  sigemptyset(&usual);
  posix_spawnattr_setsigmask(&attributes, &usual);
  sigaddset(&usual, SIGPIPE);
  sigaddset(&usual, SIGXFSZ);
  sigaddset(&usual, SIGIO);
  posix_spawnattr_setsigdefault(&attributes, &usual);
  char name[sizeof SpoolerName];
  std::memcpy(name, SpoolerName, sizeof name);
  char* argv[] = {name, nullptr};
  pid_t child = 0;
  const int failed = posix_spawnp(&child, name, &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -failed;
  return AwaitSpooler(child);
}

// An executable file of the spooler's name in a directory of the search
// path; an empty entry stands for the current directory.
bool HostSystem::SpoolerFound() {
  const std::string path = SearchPath();
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string directory = end == start ? "." : path.substr(start, end - start);
    const std::string program = directory + "/" + SpoolerName;
    struct stat info;
    if (::stat(program.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(program.c_str(), X_OK) == 0)
      return true;
    start = end + 1;
  }
  return false;
}

}  // namespace zok
