// Index files are mapped into memory a window at a time where the system can:
// the lines, the bytes left after a Ctrl-Z and the failures must be those of
// reading them into the buffer, a file cut short under its window ends at its
// new end, as a read of the shorter file would, and a page that cannot be
// read is a read fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "check/index_check.h"
#include "console/scripted_terminal.h"
#include "program/context.h"
#include "support/fault_injector.h"
#include "support/line_model.h"
#include "support/memory_disk.h"
#include "support/read_paths.h"
#include "support/run_time_error_check.h"
#include "support/session.h"
#include "support/step_rig.h"
#include "support/unreadable_pages.h"
#include "system/break_flag.h"

namespace zok::testing {
namespace {

// Pages of the disk in memory: small, so that small files have window edges.
constexpr std::size_t MemoryPage = 64;

// An index file in a scratch folder, or on the disk in memory when the rig
// is given one, open on the program's index channel; another program may
// cut it short or append to it.
class WindowRig {
 public:
  explicit WindowRig(System& system, MemoryDisk* disk = nullptr)
      : disk_(disk), context_(std::make_unique<Context>(terminal_, system, Settings{})) {}

  TextChannel& Open(const std::string& bytes) {
    Change(bytes);
    return OpenWritten();
  }
  // The file's bytes, without opening it.
  void Change(const std::string& bytes) {
    if (disk_ == nullptr) {
      folder.Write("ZOK1990", bytes);
    } else if (!disk_->SetFileBytes("ZOK1990", bytes)) {
      disk_->AddFile("ZOK1990", bytes);
    }
  }
  void CutTo(std::size_t size) { Change(Bytes().substr(0, size)); }
  void Append(const std::string& bytes) { Change(Bytes() + bytes); }
  TextChannel& OpenWritten() {
    io().BindChannel(channel(), "ZOK1990");
    io().OpenForReading(channel());
    EXPECT_EQ(io().PendingResult(), 0);
    return channel();
  }
  // Up to the end, or to a failure, as the searches read.
  std::vector<std::string> ReadLines() {
    std::vector<std::string> lines;
    while (!io().AtEndOfFile(channel()) && io().PendingResult() == 0) {
      Text255 line;
      io().ReadLine(channel(), line);
      lines.emplace_back(line.View());
    }
    return lines;
  }
  Io& io() { return context_->io; }
  TextChannel& channel() { return context_->state.IndexFile; }

  ScratchFolder folder;

 private:
  std::string Bytes() const { return disk_ != nullptr ? disk_->FileBytes("ZOK1990").value_or("") : folder.Read("ZOK1990"); }

  MemoryDisk* disk_;
  ScriptedTerminal terminal_;
  std::unique_ptr<Context> context_;
};

// Where a test's file lives: on the host, or on the disk in memory.
struct Place {
  bool inMemory;
  std::string Name() const { return inMemory ? " in memory" : " on the host"; }
  std::size_t Page() const { return inMemory ? MemoryPage : WindowedSystem::PageSize(); }
};
constexpr Place Places[] = {{false}, {true}};

// Lines of 9 to 310 characters, the longer ones cut.
std::string VaryingLines(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes += "07 LINE " + std::to_string(i) + std::string(i % 300, 'X') + "\r\n";
  return bytes;
}

TEST(ReadWindows, LinesAndBytesAfterACtrlZAreThoseOfReadingIntoTheBuffer) {
  const std::size_t page = WindowedSystem::PageSize();
  const std::string lines = VaryingLines(200);
  ASSERT_GT(lines.size(), 4 * page);
  // A Ctrl-Z in the first window, as the first byte of a window, in the last.
  for (const std::size_t at : {std::size_t{10}, page, 3 * page + 7, lines.size()}) {
    std::string bytes = lines;
    bytes.insert(at, "\x1a");
    HostSystem host;
    ReadingSystem blocks(host);
    WindowedSystem pages(host, 1);
    for (System* system : {static_cast<System*>(&blocks), static_cast<System*>(&pages), static_cast<System*>(&host)}) {
      SCOPED_TRACE("Ctrl-Z at " + std::to_string(at) +
                   (system == &blocks ? " blocks" : system == &pages ? " pages" : " host"));
      WindowRig rig(*system);
      rig.Open(bytes);
      EXPECT_EQ(rig.ReadLines(), Lines(bytes));
      rig.io().CloseChannel(rig.channel());
      rig.folder.Write("ZOK1991", bytes);
      const IndexCheck check = CheckIndexFile(rig.io(), rig.channel(), "ZOK1991");
      EXPECT_EQ(check.failure, 0);
      EXPECT_EQ(check.unreadBytes, bytes.size() - at - 1);
    }
    EXPECT_GT(pages.maps, 1);
  }
}

TEST(ReadWindows, AFileCutShortUnderItsWindowEndsAtItsNewEnd) {
  // One window of three pages holds the whole file; it is cut while the
  // window is mapped, before or after the first line was read. The tail of
  // the page that holds the new end reads as zeros, the pages after it
  // fault (on the host): no byte past the new end is ever taken into a line.
  for (const Place& place : Places) {
    const std::size_t page = place.Page();
    std::string bytes = VaryingLines(200).substr(0, 3 * page);
    // The file's own NULs stay, at a line's end and in a run across a page edge.
    for (const std::size_t at : {bytes.find("\r\n", 20), bytes.find("\r\n", page + page / 4)}) bytes[at - 1] = '\0';
    bytes.replace(2 * page - 20, 40, 40, '\0');
    const std::size_t firstLine = bytes.find("\r\n") + 2;
    const struct {
      std::size_t cut;
      bool firstLineRead;
    } cases[] = {{page + 40, true}, {page, true}, {2 * page - 1, true}, {firstLine + 3, true},
                 {5, true},         {0, true},    {0, false},           {page + 40, false}};
    for (const auto& c : cases) {
      SCOPED_TRACE("cut to " + std::to_string(c.cut) + (c.firstLineRead ? " after" : " before") +
                   " the first line" + place.Name());
      HostSystem host;
      MemoryDisk disk;
      disk.pageSize = MemoryPage;
      WindowedSystem system(place.inMemory ? static_cast<System&>(disk) : host, 3, page);
      WindowRig rig(system, place.inMemory ? &disk : nullptr);
      rig.Open(bytes);
      std::vector<std::string> lines;
      if (c.firstLineRead) {
        Text255 first;
        rig.io().ReadLine(rig.channel(), first);
        lines.emplace_back(first.View());
      }
      rig.CutTo(c.cut);
      for (const std::string& line : rig.ReadLines()) lines.push_back(line);
      EXPECT_EQ(lines, Lines(bytes.substr(0, c.firstLineRead ? std::max(c.cut, firstLine) : c.cut)));
      EXPECT_EQ(rig.io().LastIOResult(), 0);
      EXPECT_EQ(system.maps, 1);
    }
  }
}

TEST(ReadWindows, AFileNotMappedFromItsStartIsReadAndALaterWindowThatFailsIsAReadFault) {
  const std::string bytes = VaryingLines(200);
  HostSystem host;
  WindowedSystem windows(host, 1);
  {
    FaultInjector system(windows, Fault{.kind = CallKind::Map});
    WindowRig rig(system);
    rig.Open(bytes);
    EXPECT_EQ(rig.ReadLines(), Lines(bytes));
    EXPECT_EQ(rig.io().LastIOResult(), 0);
    EXPECT_EQ(system.Calls(CallKind::Map), 1);
  }
  FaultInjector system(windows, Fault{.kind = CallKind::Map, .nth = 3});
  WindowRig rig(system);
  rig.Open(bytes);
  const std::vector<std::string> lines = rig.ReadLines();
  EXPECT_EQ(rig.io().LastIOResult(), Code::ReadFault);
  EXPECT_LT(lines.size(), Lines(bytes).size());
}

// The lines read up to a read error at an offset: every line that ends
// before it, then at most the start of the one that runs into it, of which
// no byte past the offset is taken.
void ExpectReadUpTo(const std::vector<std::string>& lines, const std::string& bytes, std::size_t offset) {
  const std::vector<std::string> before = Lines(bytes.substr(0, bytes.rfind("\r\n", offset) + 2));
  ASSERT_GE(lines.size(), before.size());
  ASSERT_LE(lines.size(), before.size() + 1);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(before.size())), before);
  if (lines.size() > before.size()) {
    EXPECT_EQ(Lines(bytes)[before.size()].find(lines.back()), 0u) << lines.back();
  }
}

TEST(ReadWindows, APageThatCannotBeReadIsAReadFaultAfterTheLinesBeforeIt) {
  for (const Place& place : Places) {
    SCOPED_TRACE(place.Name());
    const std::size_t page = place.Page();
    const std::string bytes = VaryingLines(200).substr(0, 4 * page);
    HostSystem host;
    // On the host a page that is not in memory faults; in memory the third
    // window of one page cannot be read from its 20th byte.
    UnreadablePages pages(host, bytes, 2 * page, 3 * page);
    MemoryDisk disk;
    disk.pageSize = MemoryPage;
    WindowedSystem windows(disk, 1, page);
    const Fault unreadable{.kind = CallKind::Map, .nth = 3, .effect = Effect::Unreadable, .bytes = 20};
    FaultInjector faults(windows, unreadable);
    if (!place.inMemory && !pages.Available()) {
      std::printf("[ skipped  ] %s\n", pages.Why().c_str());
      continue;
    }
    WindowRig rig(place.inMemory ? static_cast<System&>(faults) : pages, place.inMemory ? &disk : nullptr);
    if (place.inMemory) {
      rig.Open(bytes);
    } else {
      pages.LinkAs("ZOK1990");
      rig.OpenWritten();
    }
    const std::vector<std::string> lines = rig.ReadLines();
    EXPECT_EQ(rig.io().LastIOResult(), Code::ReadFault);
    ExpectReadUpTo(lines, bytes, place.inMemory ? 2 * page + 20 : 2 * page);
    rig.io().CloseChannel(rig.channel());
    // The checker reads as the searches do, over the same fault.
    faults.Disarm();
    faults.Arm(unreadable);
    const IndexCheck check = CheckIndexFile(rig.io(), rig.channel(), "ZOK1990");
    EXPECT_FALSE(Readable(check));
    EXPECT_EQ(CheckFailure("ZOK1990", check), "zokindex-check: ZOK1990: cannot be read: error 154, read fault\n");
  }
}

TEST(ReadWindows, APageThatCannotBeReadStopsASearchOnTheScreensWithRunTimeError154) {
  const std::size_t page = WindowedSystem::PageSize();
  std::string otherTopics;
  while (otherTopics.size() < 3 * page) otherTopics += "07 A KEYER HINT\r\n";
  HostSystem host;
  UnreadablePages system(host, otherTopics, page, 2 * page);
  if (!system.Available()) GTEST_SKIP() << system.Why();
  Session session({}, &system);
  system.LinkAs("ZOK1990");
  session.keys.Type("  fREPORT.TXT\rt01\r\r");
  const ProgramStop stop = session.Run();
  EXPECT_TRUE(StoppedWithRunTimeError(stop, 154));
  EXPECT_EQ(stop.explanation, "run-time error 154: Input/output error: ZOK1990");
}

TEST(ReadWindows, AFileThatGrowsDuringItsReadingIsReadToItsNewSize) {
  // The file ends inside a page; lines are appended after the first line
  // was read, so the next window starts at the old end, inside a page.
  const std::string line = "44 APPENDED LINE\r\n";
  for (const Place& place : Places) {
    const std::size_t page = place.Page();
    const std::string bytes = VaryingLines(200).substr(0, 2 * page + page / 3);
    for (const std::string& appended : {line, VaryingLines(30)}) {
      HostSystem host;
      MemoryDisk disk;
      disk.pageSize = MemoryPage;
      System& base = place.inMemory ? static_cast<System&>(disk) : host;
      WindowedSystem pages(base, 1, page);
      for (System* system : {static_cast<System*>(&pages), &base}) {
        SCOPED_TRACE(std::to_string(appended.size()) + " bytes appended" + (system == &base ? "" : " to pages") +
                     place.Name());
        WindowRig rig(*system, place.inMemory ? &disk : nullptr);
        rig.Open(bytes);
        Text255 first;
        rig.io().ReadLine(rig.channel(), first);
        rig.Append(appended);
        std::vector<std::string> lines = rig.ReadLines();
        lines.insert(lines.begin(), std::string(first.View()));
        EXPECT_EQ(rig.io().LastIOResult(), 0);
        EXPECT_EQ(lines, Lines(bytes + appended));
        rig.io().CloseChannel(rig.channel());
      }
    }
  }
}

TEST(ReadWindows, AStopInsideAHugeLineEndsTheProgramWithinOneBlock) {
  HostSystem host;
  ReadingSystem reads(host);
  for (const bool mapped : {true, false}) {
    SCOPED_TRACE(mapped ? "windows" : "reads");
    // The interrupt key is pressed as the third block is fetched.
    const CallKind block = mapped ? CallKind::Map : CallKind::Read;
    FaultInjector system(mapped ? static_cast<System&>(host) : reads,
                         Fault{.kind = block, .pathPart = "ZOK1990", .nth = 3, .effect = Effect::CtrlBreak});
    WindowRig rig(system);
    rig.Change("01 FIRST\r\n07 HUGE");
    // The second line runs on to the end, over many blocks of either kind.
    std::filesystem::resize_file(rig.folder.path() / "ZOK1990", 8 * ReadWindowSize);
    rig.OpenWritten();
    Text255 line;
    rig.io().ReadLine(rig.channel(), line);
    EXPECT_EQ(line.View(), "01 FIRST");
    const ProgramStop stop = StopOf([&] { rig.io().ReadLine(rig.channel(), line); });
    EXPECT_EQ(stop.exitCode, 255);
    EXPECT_EQ(system.Calls(block), 3);
    EXPECT_FALSE(BreakRequested());
    ClearBreak();
  }
}

}  // namespace
}  // namespace zok::testing
