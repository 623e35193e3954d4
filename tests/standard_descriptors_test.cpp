// Descriptors 0 to 2 left closed by the caller are held on /dev/null, so that
// the files the program opens take higher numbers. Each case runs in a child
// process, whose descriptors it may close.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "system/standard_descriptors.h"

namespace zok {
namespace {

// What the child found wrong, one bit each; 0 when all is well.
enum Fault : int {
  NotOpen = 1,
  NotNull = 2,
  OpenedLow = 4,
  OutputNotTold = 8,
  NotReserved = 16,
  OpenWasChanged = 32,
};

bool IsNull(const struct stat& info, const struct stat& null) {
  return S_ISCHR(info.st_mode) && info.st_rdev == null.st_rdev;
}

// In the child: closes the descriptors, reserves the three, and looks.
int ReserveAfterClosing(const std::vector<int>& closed) {
  struct stat null {};
  if (::stat("/dev/null", &null) != 0) return NotNull;
  // An open descriptor is a pipe here, so that it is told from /dev/null.
  int pipe[2];
  if (::pipe(pipe) != 0) return NotOpen;
  for (int fd = 0; fd <= 2; ++fd) ::dup2(fd == 0 ? pipe[0] : pipe[1], fd);
  ::close(pipe[0]);
  ::close(pipe[1]);
  for (const int fd : closed) ::close(fd);
  const StandardDescriptors standard = ReserveStandardDescriptors("test");
  int faults = standard.reserved ? 0 : NotReserved;
  bool outputClosed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
      faults |= NotOpen;
      continue;
    }
    const bool wasClosed = std::find(closed.begin(), closed.end(), fd) != closed.end();
    outputClosed = outputClosed || (fd == 1 && wasClosed);
    if (wasClosed && !IsNull(info, null)) faults |= NotNull;
    if (!wasClosed && !S_ISFIFO(info.st_mode)) faults |= OpenWasChanged;
  }
  if (standard.outputWasClosed != outputClosed) faults |= OutputNotTold;
  const int next = ::open("/dev/null", O_RDONLY);
  if (next >= 0 && next <= 2) faults |= OpenedLow;
  return faults;
}

int InChild(const std::vector<int>& closed) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(ReserveAfterClosing(closed));
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

TEST(StandardDescriptors, ClosedOnesAreHeldOnDevNullAndOpenOnesKept) {
  const std::vector<std::vector<int>> cases = {{}, {0}, {1}, {2}, {0, 2}, {1, 2}, {0, 1, 2}};
  for (const std::vector<int>& closed : cases) {
    std::string which;
    for (const int fd : closed) which += std::to_string(fd) + " ";
    EXPECT_EQ(InChild(closed), 0) << "closed: " << which;
  }
}

}  // namespace
}  // namespace zok
