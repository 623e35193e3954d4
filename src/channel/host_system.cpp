/*
 * Passes System calls to POSIX and turns the -1 and errno convention into one return value: a
 * negated error number on failure, zero or a count, offset or descriptor otherwise. Opening,
 * reading and writing go through Retried, most other calls through Result alone. Spool hands an
 * open file to the lp command and waits for it to end.
 */
#include "channel/host_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace zok {
namespace {

// Must run before another call can overwrite errno: a failed open of a missing name returns -1
// with errno ENOENT (2), which becomes -2.
long Result(long value) { return value < 0 ? -errno : value; }

// Runs a call again when a signal interrupted it.
template <typename Call>
long Retried(Call call) {
  long n;
  do n = call();
  while (n < 0 && errno == EINTR);
  // A short count passes through unchanged, so a caller that needs the full size has to loop.
  return Result(n);
}

}  // namespace

int HostSystem::Open(const char* path, int flags, mode_t mode) {
  return static_cast<int>(Retried([&] { return static_cast<long>(::open(path, flags, mode)); }));
}

long HostSystem::Read(int fd, void* data, std::size_t size) {
  return Retried([&] { return static_cast<long>(::read(fd, data, size)); });
}

long HostSystem::ReadAt(int fd, void* data, std::size_t size, off_t offset) {
  return Retried([&] { return static_cast<long>(::pread(fd, data, size, offset)); });
}

long HostSystem::Write(int fd, const void* data, std::size_t size) {
  return Retried([&] { return static_cast<long>(::write(fd, data, size)); });
}

// Not retried on EINTR: Linux has freed the descriptor by then, and a second close could hit one
// just opened elsewhere.
int HostSystem::Close(int fd) { return static_cast<int>(Result(::close(fd))); }

int HostSystem::Status(int fd, struct stat& info) {
  return static_cast<int>(Result(::fstat(fd, &info)));
}

int HostSystem::PathStatus(const char* path, struct stat& info) {
  return static_cast<int>(Result(::stat(path, &info)));
}

int HostSystem::LinkStatus(const char* path, struct stat& info) {
  return static_cast<int>(Result(::lstat(path, &info)));
}

int HostSystem::ListDirectory(const char* path, const std::function<void(const char* name)>& each) {
  DIR* listing = ::opendir(path);
  // The entry names passed on below include "." and "..", and each pointer holds only until the
  // next readdir.
  if (listing == nullptr) return -errno;
  while (const dirent* entry = ::readdir(listing)) each(entry->d_name);
  ::closedir(listing);
  return 0;
}

int HostSystem::Truncate(int fd, off_t length) {
  return static_cast<int>(Result(::ftruncate(fd, length)));
}

long HostSystem::SeekEnd(int fd) { return Result(static_cast<long>(::lseek(fd, 0, SEEK_END))); }

int HostSystem::SetBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return -errno;
  // The flag belongs to the open file description, so descriptors duplicated from this one become
  // blocking too.
  return static_cast<int>(Result(::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK)));
}

int HostSystem::Unlink(const char* path) { return static_cast<int>(Result(::unlink(path))); }

int HostSystem::TempFile() {
  const char* dir = std::getenv("TMPDIR");
  // O_TMPFILE takes a directory and makes a file without a name, which vanishes once its last
  // descriptor closes.
  return Open(dir != nullptr && *dir != 0 ? dir : "/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

int HostSystem::Spool(int fd) {
  // The child shares this offset, so without the rewind lp would start reading where the last
  // write ended.
  if (::lseek(fd, 0, SEEK_SET) < 0) return -errno;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char name[] = "lp";
  char* argv[] = {name, nullptr};
  pid_t child = 0;
  const int failed = posix_spawnp(&child, name, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns its error number directly instead of setting errno.
  if (failed != 0) return -failed;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -errno;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -EIO;
}

}  // namespace zok
