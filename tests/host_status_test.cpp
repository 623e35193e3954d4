// The host's status of a file, by path, by link and by descriptor: the
// fields the program tells files apart by are those stat gives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/session.h"
#include "system/host_system.h"

namespace zok::testing {
namespace {

void ExpectSame(const struct stat& got, const struct stat& expected) {
  EXPECT_EQ(got.st_dev, expected.st_dev);
  EXPECT_EQ(got.st_ino, expected.st_ino);
  EXPECT_EQ(got.st_mode, expected.st_mode);
  EXPECT_EQ(got.st_nlink, expected.st_nlink);
  EXPECT_EQ(got.st_size, expected.st_size);
}

TEST(HostStatus, GivesWhatStatGivesOfEachKindOfFile) {
  ScratchFolder folder;
  folder.Write("ZOK1990", "01 A DIPOLE\r\n");
  // The hard link raises st_nlink to 2, so the link count compared below is not just the usual 1.
  ASSERT_EQ(::link("ZOK1990", "linked"), 0);
  ASSERT_EQ(::chmod("ZOK1990", 0640), 0);
  ASSERT_EQ(::symlink("ZOK1990", "symbolic"), 0);
  ASSERT_EQ(::mkdir("sub", 0750), 0);
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  HostSystem host;
  // The symbolic link is where the two calls by path must part: PathStatus follows it to ZOK1990,
  // as stat does, while LinkStatus describes the link itself, as lstat does.
  for (const char* path : {"ZOK1990", "symbolic", "sub", "fifo", "/dev/null", "/proc/self/status"}) {
    SCOPED_TRACE(path);
    struct stat expected, got;
    ASSERT_EQ(::stat(path, &expected), 0);
    ASSERT_EQ(host.PathStatus(path, got), 0);
    ExpectSame(got, expected);
    ASSERT_EQ(::lstat(path, &expected), 0);
    ASSERT_EQ(host.LinkStatus(path, got), 0);
    ExpectSame(got, expected);
    // O_NONBLOCK lets the open of the FIFO return at once; for reading it would otherwise wait for
    // a writer that never comes.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fstat(fd, &expected), 0);
    EXPECT_EQ(host.Status(fd, got), 0);
    ExpectSame(got, expected);
    ::close(fd);
  }
  struct stat got;
  EXPECT_EQ(host.PathStatus("missing", got), -ENOENT);
  EXPECT_EQ(host.LinkStatus("missing/ZOK1990", got), -ENOENT);
  // A plain file used as a folder gives ENOTDIR, while a missing folder gives ENOENT. Errors come
  // back as negative numbers, not through errno.
  EXPECT_EQ(host.PathStatus("ZOK1990/below", got), -ENOTDIR);
  EXPECT_EQ(host.Status(-1, got), -EBADF);
}

}  // namespace
}  // namespace zok::testing
