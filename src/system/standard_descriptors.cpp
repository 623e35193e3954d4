/*
 * Fills each closed standard descriptor with /dev/null, from 0 up to 2, and stops at the first
 * that cannot be filled, with reserved set to false.
 */
#include "system/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace zok {
namespace {

bool Closed(int fd) { return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

// The lowest free number is taken, so /dev/null lands on fd once every
// lower one is open.
bool OpenOnNull(int fd) {
  const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (opened < 0) return false;
  if (opened == fd) return true;
  const bool moved = ::dup2(opened, fd) == fd;
  const int error = errno;
  ::close(opened);
  // close may change errno, which the caller's message still needs.
  errno = error;
  return moved;
}

}  // namespace

StandardDescriptors ReserveStandardDescriptors(std::string_view program) {
  StandardDescriptors standard;
  // Looked at before the loop, which opens descriptor 1 and so hides that it was closed.
  standard.outputWasClosed = Closed(STDOUT_FILENO);
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (!Closed(fd) || OpenOnNull(fd)) continue;
    const std::string line = std::string(program) + ": cannot open /dev/null in place of closed descriptor " +
                             std::to_string(fd) + ": " + std::strerror(errno) + "\n";
    // Descriptor 2 may itself still be closed, as when 0 fails first; the result alone then tells
    // of the failure.
    if (!Closed(STDERR_FILENO)) (void)!::write(STDERR_FILENO, line.data(), line.size());
    standard.reserved = false;
    return standard;
  }
  return standard;
}

}  // namespace zok
