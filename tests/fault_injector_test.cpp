// The one fault injector of the tests and the fuzz targets, over the disk in
// memory: which calls a fault hits, what it does to them, and what the log
// keeps.
#include "support/fault_injector.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>

#include "support/memory_disk.h"
#include "system/break_flag.h"

namespace zok::testing {
namespace {

// Each test starts with a fresh disk in memory holding a ten-byte index file and an empty report,
// and with an injector that has no fault armed yet.
class FaultInjectorTest : public ::testing::Test {
 protected:
  FaultInjectorTest() {
    disk.AddFile("ZOK1990", "0123456789");
    disk.AddFile("REPORT.TXT", "");
  }
  // The result of a read of the file through the injector.
  long ReadOf(const char* path) {
    const int fd = faults.Open(path, O_RDONLY, 0);
    char bytes[16];
    const long got = faults.Read(fd, bytes, sizeof bytes);
    faults.Close(fd);
    return got;
  }

  MemoryDisk disk;
  FaultInjector faults{disk};
};

TEST_F(FaultInjectorTest, HitsTheNthCallOfItsKindOnItsFileOnly) {
  // The count to nth goes up on reads of a path with 1990 in it. The first ReadOf is match 1, the
  // report's read is none, the next is match 2 and fails, the last is match 3 and runs.
  faults.Arm({.kind = CallKind::Read, .pathPart = "1990", .nth = 2, .error = ENOSPC});
  EXPECT_EQ(ReadOf("ZOK1990"), 10);
  EXPECT_EQ(ReadOf("REPORT.TXT"), 0);
  EXPECT_FALSE(faults.Hit());
  EXPECT_EQ(ReadOf("ZOK1990"), -ENOSPC);
  EXPECT_EQ(ReadOf("ZOK1990"), 10);
  EXPECT_TRUE(faults.Hit());
  EXPECT_EQ(faults.Calls(CallKind::Read), 4);
  EXPECT_EQ(faults.Calls(CallKind::Open), 4);
  int injected = 0;
  for (const CallRecord& call : faults.Log()) {
    injected += call.injected ? 1 : 0;
    if (call.injected) {
      EXPECT_EQ(call.kind, CallKind::Read);
      EXPECT_EQ(call.path, "ZOK1990");
      EXPECT_EQ(call.result, -ENOSPC);
    }
  }
  EXPECT_EQ(injected, 1);
}

TEST_F(FaultInjectorTest, EveryCallFailsUntilDisarmedAndTheFirstArmedDecides) {
  faults.Arm({.kind = CallKind::Open, .pathPart = "REPORT", .nth = EveryCall, .error = EACCES});
  // With no pathPart this fits the report as well as ZOK1990. The report's opens fit both faults
  // and get EACCES from the one armed first; ZOK1990 fits this one alone and gets EROFS.
  faults.Arm({.kind = CallKind::Open, .nth = EveryCall, .error = EROFS});
  EXPECT_EQ(faults.Open("REPORT.TXT", O_WRONLY, 0), -EACCES);
  EXPECT_EQ(faults.Open("REPORT.TXT", O_WRONLY, 0), -EACCES);
  EXPECT_EQ(faults.Open("ZOK1990", O_RDONLY, 0), -EROFS);
  faults.Disarm();
  const int fd = faults.Open("ZOK1990", O_RDONLY, 0);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(faults.Close(fd), 0);
  EXPECT_EQ(disk.OpenDescriptors(), 0u);
}

TEST_F(FaultInjectorTest, WritesStoreFewerBytesAndAFailedCloseLetsGo) {
  const struct {
    Fault fault;
    long written;
  } cases[] = {
      {{.kind = CallKind::Write, .effect = Effect::ShortWrite}, 5},
      {{.kind = CallKind::Write, .effect = Effect::WriteLimit, .bytes = 2}, 2},
      {{.kind = CallKind::Write, .effect = Effect::WriteLimit, .bytes = 9}, 6},
      {{.kind = CallKind::Write, .error = ENOSPC}, -ENOSPC},
  };
  for (const auto& c : cases) {
    FaultInjector injector(disk, c.fault);
    // O_TRUNC drops what the case before stored. Without it the limit of 2 would leave RESUL from
    // the first case, not RE.
    const int fd = injector.Open("REPORT.TXT", O_WRONLY | O_TRUNC, 0);
    EXPECT_EQ(injector.Write(fd, "RESULT", 6), c.written) << c.fault.bytes;
    // A negative result is taken as no bytes: handed to substr as it is, it would become a huge
    // unsigned count and give the whole word.
    EXPECT_EQ(disk.FileBytes("REPORT.TXT"), std::string("RESULT").substr(0, c.written < 0 ? 0 : c.written));
    injector.Close(fd);
  }
  FaultInjector closing(disk, Fault{.kind = CallKind::Close});
  const int fd = closing.Open("REPORT.TXT", O_WRONLY, 0);
  // The close reports an error and still frees the descriptor, as the count of open ones shows.
  EXPECT_EQ(closing.Close(fd), -EIO);
  EXPECT_EQ(disk.OpenDescriptors(), 0u);
}

TEST_F(FaultInjectorTest, ABreakLetsTheCallRunAndACutFollowsIt) {
  ClearBreak();
  faults.Arm({.kind = CallKind::Read, .effect = Effect::CtrlBreak});
  EXPECT_EQ(ReadOf("ZOK1990"), 10);
  EXPECT_TRUE(BreakRequested());
  ClearBreak();
  faults.Arm({.kind = CallKind::Map, .effect = Effect::Cut, .bytes = 4});
  const int fd = faults.Open("ZOK1990", O_RDONLY, 0);
  const char* window = nullptr;
  // The cut comes after the map has succeeded: the result is still the full 10, but the file now
  // has 4 bytes and the window shows zeros from byte 4 on.
  ASSERT_EQ(faults.Map(fd, 0, 10, window), 10);
  EXPECT_EQ(std::string(window, 10), std::string("0123\0\0\0\0\0\0", 10));
  EXPECT_EQ(disk.FileBytes("ZOK1990"), "0123");
  faults.Unmap(window, 10);
  faults.Close(fd);
  EXPECT_EQ(disk.MappedWindows(), 0u);
  EXPECT_EQ(disk.OpenDescriptors(), 0u);
}

}  // namespace
}  // namespace zok::testing
