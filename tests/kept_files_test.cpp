// The index files are kept from every write: a report path, the printer file
// and standard output are refused when a read of an index file's name finds
// the file they name, whatever the name and however the disk changed since
// the last step. Each case is a run of channel steps on the disk in memory,
// some of them after or during a change of the disk; it says which steps
// are refused and what every file holds at the end.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "channel/dos_path.h"
#include "console/scripted_terminal.h"
#include "driver/steps.h"
#include "program/context.h"
#include "support/fault_injector.h"
#include "support/hooked_system.h"
#include "support/memory_disk.h"
#include "support/run_time_error_check.h"
#include "support/session.h"
#include "system/break_flag.h"

namespace zok::testing {
namespace {

const std::string Year1990 = IndexFile({"01 A DIPOLE FOR 1990"});
const std::string Year1991 = IndexFile({"01 A DIPOLE FOR 1991"});
const std::string NewYear1991 = IndexFile({"01 A NEW DIPOLE FOR 1991"});
const std::string Year1985 = IndexFile({"01 A DIPOLE FOR 1985"});
constexpr std::string_view StandardOutput = "standard output";

// Two index files, a report file of an earlier run, and other names for the
// index files: links, a link to a link, a hard link, and a folder to pass
// through.
void Fill(MemoryDisk& disk) {
  disk.AddFile("ZOK1990", Year1990);
  disk.AddFile("ZOK1991", Year1991);
  disk.AddFile("old.sch", "AN OLD REPORT\r\n");
  disk.AddDirectory("sub");
  disk.AddLink("link.sch", "ZOK1991");
  disk.AddLink("LINK2.SCH", "link.sch");
  disk.AddHardLink("hard.sch", "ZOK1990");
}

// TakeBack: the report is appended to past a mark, then taken back to the
// mark as after a stop; its change is made before the take-back.
enum class Kind : std::uint8_t { Write, Append, Delete, Print, Stream, TakeBack };

struct Step {
  Kind kind;
  std::string path;  // the report path; for Print and Stream unused
  std::uint16_t code;  // the result of the step
  // Made on the disk before the step, or during its open for writing.
  std::function<void(MemoryDisk&)> before = nullptr;
  std::function<void(MemoryDisk&)> during = nullptr;
};

using Holdings = std::map<std::string, std::optional<std::string>>;

struct GuardCase {
  const char* name;
  std::vector<Step> steps;
  // What the files of these exact names hold at the end (none: no such file).
  Holdings files = {};
  // What a read of the index files' names finds at the end, where it is not
  // their bytes of the start.
  Holdings indexes = {};
  std::function<void(MemoryDisk&)> setUp = Fill;
  std::vector<std::string> kept = {"ZOK1990", "ZOK1991"};
  // The names kept as the program keeps them, by the catalogue of the
  // index files, instead of kept.
  bool catalogue = false;
  std::string printer = {};
  std::string stream = {};  // the file standard output writes to
};

class Rig {
 public:
  explicit Rig(const GuardCase& c) : context_(keys_, hooked_, Settings{c.printer}) {
    ClearBreak();
    c.setUp(disk);
    ProgramState& s = context_.state;
    io().BindDevice(s.Printer, "LPT1", TargetKind::Printer);
    if (c.catalogue) {
      BuildCatalogue(context_);
    } else {
      for (const std::string& name : c.kept) io().KeepFromWriting(name);
    }
    if (!c.stream.empty()) {
      disk.OpenStandardOutput(c.stream);
      io().AttachStream(StandardOutput, 1);
    }
  }

  // Runs the step and gives its result code; the report channel is left
  // closed, refused or not.
  std::uint16_t Run(const Step& step) {
    if (step.before) step.before(disk);
    hooked_.beforeOpen = nullptr;
    if (step.during && step.kind != Kind::TakeBack)
      ChangeAtOpen(HostPath(disk, step.path, NameForm::Bytes, LookUp::AnyEntry), step.during);
    TextChannel& report = context_.state.ReportFile;
    switch (step.kind) {
      case Kind::Write: Written(step.path, [&] { io().OpenForWriting(report); }); break;
      case Kind::Append: Written(step.path, [&] { io().OpenForAppending(report); }); break;
      case Kind::Stream: Written(StandardOutput, [&] { io().OpenForWriting(report); }); break;
      case Kind::Delete:
        io().BindChannel(report, step.path);
        io().DeleteChannelFile(report);
        break;
      case Kind::TakeBack: TakenBack(step); break;
      case Kind::Print:
        io().WriteText(context_.state.Printer, "PRINTED");
        io().EndLine(context_.state.Printer);
        io().EndPrinterJob(context_.state.Printer);
        break;
    }
    EXPECT_EQ(report.mode, ChannelMode::Closed);
    EXPECT_EQ(report.fd, -1);
    return io().LastIOResult();
  }

  MemoryDisk disk;

 private:
  Io& io() { return context_.io; }

  // The change is made at the next opening of the path for writing, just
  // before the open: after every look the program took.
  void ChangeAtOpen(const std::string& path, std::function<void(MemoryDisk&)> change) {
    hooked_.beforeOpen = [this, path, change](const std::string& opened, int flags) mutable {
      if (change && opened == path && (flags & O_ACCMODE) != O_RDONLY) std::exchange(change, nullptr)(disk);
    };
  }

  void Written(std::string_view path, const std::function<void()>& open) {
    TextChannel& report = context_.state.ReportFile;
    io().BindChannel(report, path);
    open();
    if (report.mode != ChannelMode::Writing) return;
    io().WriteText(report, "REPORT\r\n");
    io().CloseChannel(report);
  }

  // More than the channel holds, so that some of it is on the disk.
  void TakenBack(const Step& step) {
    TextChannel& report = context_.state.ReportFile;
    io().BindChannel(report, step.path);
    io().OpenForAppending(report);
    const WriteMark mark = io().MarkEnd(report);
    io().WriteText(report, std::string(ChannelBufferSize + 1, 'x'));
    step.during(disk);
    io().TakeBackSince(report, mark);
  }

  HookedSystem hooked_{disk};
  ScriptedTerminal keys_;
  Context context_;
};

// The file a read of the name finds, as the program would read it.
std::optional<std::string> ReadAs(MemoryDisk& disk, const std::string& name) {
  return disk.FileBytes(HostPath(disk, name, NameForm::Bytes, LookUp::PlainFile));
}

void HardLink(MemoryDisk& disk, const std::string& path, const std::string& target) {
  disk.Unlink(path.c_str());
  ASSERT_TRUE(disk.AddHardLink(path, target));
}

void SymbolicLink(MemoryDisk& disk, const std::string& path, const std::string& target) {
  disk.Unlink(path.c_str());
  ASSERT_TRUE(disk.AddLink(path, target));
}

// An index file that was not there when the catalogue was built.
void AddLateIndex(MemoryDisk& disk) { ASSERT_TRUE(disk.AddFile("ZOK1985", Year1985)); }

// ZOK1991 is replaced by a new file, as an editor that writes a new file
// does.
void ReplaceIndex(MemoryDisk& disk, const std::string& path) {
  ASSERT_TRUE(disk.AddFile("new.idx", NewYear1991));
  ASSERT_TRUE(disk.Rename("new.idx", path));
}

constexpr std::uint16_t Refused = Code::AccessDenied;
constexpr std::uint16_t PrinterRefused = Code::WriteFault;

const GuardCase Cases[] = {
    {.name = "every name of an index file is refused, for each step",
     .steps = {{Kind::Write, "zok1990", Refused},
               {Kind::Write, "A:\\Zok1991", Refused},
               {Kind::Write, "sub\\..\\ZOK1990", Refused},
               {Kind::Write, "link.sch", Refused},
               {Kind::Write, "LINK2.SCH", Refused},
               {Kind::Write, "hard.sch", Refused},
               {Kind::Write, "HARD.SCH", Refused},
               {Kind::Append, "hard.sch", Refused},
               {Kind::Append, "link.sch", Refused},
               {Kind::Delete, "hard.sch", Refused},
               {Kind::Delete, "ZOK1991", Refused}},
     .files = {{"hard.sch", Year1990}, {"link.sch", Year1991}}},
    {.name = "another file is emptied and written",
     .steps = {{Kind::Write, "old.sch", 0}, {Kind::Append, "old.sch", 0}},
     .files = {{"old.sch", "REPORT\r\nREPORT\r\n"}}},
    {.name = "another file is deleted",
     .steps = {{Kind::Delete, "OLD.SCH", 0}},
     .files = {{"old.sch", std::nullopt}}},
    {.name = "a file not kept is written like any, through a link too",
     .steps = {{Kind::Write, "link.sch", 0}},
     .indexes = {{"ZOK1991", "REPORT\r\n"}},
     .kept = {"ZOK1990"}},
    {.name = "a name in other capitals than the index file's; a printer file so made is removed again",
     .steps = {{Kind::Write, "ZOK1990", Refused}, {Kind::Print, "", PrinterRefused}},
     .files = {{"zok1990", Year1990}, {"ZOK1990", std::nullopt}},
     .indexes = {{"ZOK1991", std::nullopt}},
     .setUp = [](MemoryDisk& disk) { disk.AddFile("zok1990", Year1990); },
     .printer = "ZOK1990"},
    {.name = "the printer file is an index file",
     .steps = {{Kind::Print, "", PrinterRefused}},
     .printer = "ZOK1990"},
    {.name = "the printer file is a link to an index file",
     .steps = {{Kind::Print, "", PrinterRefused}},
     .printer = "link.sch"},
    {.name = "a printer file that is no index file is written",
     .steps = {{Kind::Print, "", 0}, {Kind::Print, "", 0}},
     .files = {{"printed.txt", "PRINTED\r\nPRINTED\r\n"}},
     .printer = "printed.txt"},
    {.name = "a hard link made between two openings",
     .steps = {{Kind::Write, "report.sch", 0},
               {Kind::Append, "report.sch", Refused,
                [](MemoryDisk& disk) { HardLink(disk, "report.sch", "ZOK1990"); }}}},
    {.name = "a symbolic link made between two openings",
     .steps = {{Kind::Write, "report.sch", 0},
               {Kind::Write, "report.sch", Refused,
                [](MemoryDisk& disk) { SymbolicLink(disk, "report.sch", "ZOK1991"); }}}},
    {.name = "links made during an opening, after the path was looked at",
     .steps = {{Kind::Write, "report.sch", Refused, nullptr,
                [](MemoryDisk& disk) { SymbolicLink(disk, "report.sch", "ZOK1991"); }},
               {Kind::Write, "other.sch", 0},
               {Kind::Append, "other.sch", Refused, nullptr,
                [](MemoryDisk& disk) { HardLink(disk, "other.sch", "ZOK1990"); }},
               {Kind::Write, "old.sch", Refused, nullptr,
                [](MemoryDisk& disk) { HardLink(disk, "old.sch", "ZOK1990"); }}}},
    {.name = "a new file under a kept name, and the report a link to it",
     .steps = {{Kind::Write, "report.sch", 0},
               {Kind::Append, "report.sch", Refused,
                [](MemoryDisk& disk) {
                  ReplaceIndex(disk, "ZOK1991");
                  HardLink(disk, "report.sch", "ZOK1991");
                }}},
     .indexes = {{"ZOK1991", NewYear1991}}},
    {.name = "a new file behind a kept name that is a link",
     .steps = {{Kind::Write, "report.sch", 0},
               {Kind::Append, "report.sch", Refused,
                [](MemoryDisk& disk) {
                  ReplaceIndex(disk, "sub/real.idx");
                  HardLink(disk, "report.sch", "sub/real.idx");
                }}},
     .indexes = {{"ZOK1991", NewYear1991}},
     .setUp =
         [](MemoryDisk& disk) {
           disk.AddFile("ZOK1990", Year1990);
           disk.AddFile("sub/real.idx", Year1991);
           disk.AddLink("ZOK1991", "sub/real.idx");
         }},
    {.name = "a file renamed onto a kept name",
     .steps = {{Kind::Write, "report.sch", 0},
               {Kind::Write, "ZOK1991", Refused,
                [](MemoryDisk& disk) {
                  disk.AddFile("other.txt", NewYear1991);
                  disk.Rename("other.txt", "ZOK1991");
                }}},
     .indexes = {{"ZOK1991", NewYear1991}}},
    {.name = "the report renamed onto a kept name",
     .steps = {{Kind::Write, "report.sch", 0},
               {Kind::Write, "ZOK1991", Refused,
                [](MemoryDisk& disk) { disk.Rename("report.sch", "ZOK1991"); }}},
     .indexes = {{"ZOK1991", "REPORT\r\n"}}},
    {.name = "a new file under a kept name, with the inode number the report had",
     .steps = {{Kind::Write, "report.sch", 0},
               {Kind::Write, "ZOK1991", Refused,
                [](MemoryDisk& disk) {
                  disk.Unlink("report.sch");
                  ReplaceIndex(disk, "ZOK1991");
                }}},
     .indexes = {{"ZOK1991", NewYear1991}}},
    {.name = "a kept name made a link to the report after a pass",
     .steps = {{Kind::Write, "report.sch", 0},
               {Kind::Append, "report.sch", Refused,
                [](MemoryDisk& disk) { SymbolicLink(disk, "ZOK1991", "report.sch"); }}},
     .indexes = {{"ZOK1991", "REPORT\r\n"}}},
    {.name = "a report that a kept name finds while it is written is not cut back",
     .steps = {{Kind::Write, "report.sch", 0},
               {Kind::TakeBack, "report.sch", 0, nullptr,
                [](MemoryDisk& disk) { SymbolicLink(disk, "ZOK1991", "report.sch"); }}},
     .indexes = {{"ZOK1991", "REPORT\r\n" + std::string(ChannelBufferSize, 'x')}}},
    {.name = "a report taken back is cut to its mark",
     .steps = {{Kind::Write, "report.sch", 0},
               {Kind::TakeBack, "report.sch", 0, nullptr, [](MemoryDisk&) {}}},
     .files = {{"report.sch", "REPORT\r\n"}}},
    {.name = "an index file that came after the catalogue was built, by every name",
     .steps = {{Kind::Write, "zok1985", Refused, AddLateIndex},
               {Kind::Write, "A:\\Zok1985", Refused},
               {Kind::Write, "sub\\..\\ZOK1985", Refused},
               {Kind::Append, "late.sch", Refused, [](MemoryDisk& disk) { SymbolicLink(disk, "late.sch", "ZOK1985"); }},
               {Kind::Write, "late2.sch", Refused, [](MemoryDisk& disk) { HardLink(disk, "late2.sch", "ZOK1985"); }},
               {Kind::Delete, "ZOK1985", Refused}},
     .files = {{"ZOK1985", Year1985}, {"zok1985", std::nullopt}, {"late2.sch", Year1985}},
     .catalogue = true},
    {.name = "a report under the name of a year that has no index file is not made: it would be read as one",
     .steps = {{Kind::Write, "zok1985", Refused}, {Kind::Write, "A:\\ZOK1977", Refused}},
     .files = {{"zok1985", std::nullopt}, {"ZOK1977", std::nullopt}},
     .catalogue = true},
    {.name = "a report that an index name not there at the start comes to find is not cut back",
     .steps = {{Kind::Write, "report.sch", 0},
               {Kind::TakeBack, "report.sch", 0, nullptr,
                [](MemoryDisk& disk) { SymbolicLink(disk, "ZOK1985", "report.sch"); }}},
     .files = {{"report.sch", "REPORT\r\n" + std::string(ChannelBufferSize, 'x')}},
     .catalogue = true},
    {.name = "the printer file an index file that came after the catalogue was built",
     .steps = {{Kind::Print, "", PrinterRefused, AddLateIndex}},
     .files = {{"ZOK1985", Year1985}},
     .catalogue = true,
     .printer = "./sub/../ZOK1985"},
    {.name = "the printer file a link that came to find an index file made after the catalogue",
     .steps = {{Kind::Print, "", PrinterRefused,
                [](MemoryDisk& disk) {
                  AddLateIndex(disk);
                  SymbolicLink(disk, "printed.txt", "sub/../ZOK1985");
                }}},
     .files = {{"ZOK1985", Year1985}},
     .catalogue = true,
     .printer = "printed.txt"},
    {.name = "standard output is an index file",
     .steps = {{Kind::Stream, "", Refused}},
     .setUp =
         [](MemoryDisk& disk) {
           Fill(disk);
           disk.Unlink("ZOK1990");
         },
     .stream = "ZOK1990"},
    {.name = "standard output that is no index file is written",
     .steps = {{Kind::Stream, "", 0}, {Kind::Stream, "", 0}},
     .files = {{"out.txt", "REPORT\r\nREPORT\r\n"}},
     .indexes = {{"ZOK1990", std::nullopt}},
     .setUp = [](MemoryDisk& disk) { disk.AddFile("ZOK1991", Year1991); },
     .stream = "out.txt"},
    {.name = "standard output that a kept name comes to find",
     .steps = {{Kind::Stream, "", 0},
               {Kind::Stream, "", Refused, [](MemoryDisk& disk) { HardLink(disk, "ZOK1990", "out.txt"); }}},
     .indexes = {{"ZOK1990", "REPORT\r\n"}},
     .setUp = [](MemoryDisk& disk) { disk.AddFile("ZOK1991", Year1991); },
     .stream = "out.txt"},
};

TEST(KeptFiles, RefuseEveryWriteToAnIndexFile) {
  for (const GuardCase& c : Cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c);
    // An index file that standard output writes to holds the index first.
    if (c.stream == "ZOK1990") rig.disk.Write(1, Year1990.data(), Year1990.size());
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      const Step& step = c.steps[k];
      EXPECT_EQ(rig.Run(step), step.code) << "step " << k + 1 << " on " << step.path;
    }
    Holdings indexes = {{"ZOK1990", Year1990}, {"ZOK1991", Year1991}};
    for (const auto& [name, bytes] : c.indexes) indexes[name] = bytes;
    for (const auto& [name, bytes] : indexes) EXPECT_EQ(ReadAs(rig.disk, name), bytes) << name;
    for (const auto& [name, bytes] : c.files) EXPECT_EQ(rig.disk.FileBytes(name), bytes) << name;
    EXPECT_EQ(rig.disk.OpenDescriptors(), c.stream.empty() ? 0U : 1U);
  }
}

// Whole sessions: the run-time error that a report path or printer file of
// an index file ends the program with, and the report that another existing
// file becomes.
TEST(KeptFiles, EndTheSessionThatNamesAnIndexFile) {
  const struct {
    const char* name;
    std::string printer;
    std::string keys;
    int code;
  } cases[] = {{"typed as the report path", {}, "  fA:\\Zok1991\r", 5},
               {"the printer file", "link.sch", "  pt01\r\re", 160}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryDisk disk;
    Fill(disk);
    Session session({}, &disk);
    session.settings.printerPath = c.printer;
    session.keys.Type(c.keys);
    EXPECT_TRUE(StoppedWithRunTimeError(session.Run(), c.code));
    EXPECT_EQ(disk.FileBytes("ZOK1990"), Year1990);
    EXPECT_EQ(disk.FileBytes("ZOK1991"), Year1991);
  }
}

TEST(KeptFiles, LetAnotherExistingFileBeEmptiedAndRewritten) {
  MemoryDisk disk;
  Fill(disk);
  Session session({}, &disk);
  session.keys.Type("  fold.sch\rt01\r\re");
  const ProgramStop stop = session.Run();
  EXPECT_EQ(stop.exitCode, 0) << stop.message;
  EXPECT_EQ(disk.FileBytes("old.sch"),
            "Searching for \"Antennas and Transmission Lines\"\r\nSearching in the index for 1991\r\n\r\n"
            "A DIPOLE FOR 1991\r\nCompleted search of 1991\r\n\r\n"
            "Searching for \"Antennas and Transmission Lines\"\r\nSearching in the index for 1990\r\n\r\n"
            "A DIPOLE FOR 1990\r\nCompleted search of 1990\r\n\r\n");
  EXPECT_EQ(disk.FileBytes("ZOK1990"), Year1990);
  EXPECT_EQ(disk.FileBytes("ZOK1991"), Year1991);
}

// An index file that is there but fails to open at the start is not in the
// catalogue, and still no report or printer file goes into it.
TEST(KeptFiles, KeepAnIndexFileThatFailedToOpen) {
  for (const bool printer : {false, true}) {
    SCOPED_TRACE(printer ? "printer" : "report");
    HostSystem host;
    FaultInjector system(host, Fault{.kind = CallKind::Open, .pathPart = "ZOK1990", .error = EMFILE});
    Session session({}, &system);
    session.folder.Write("ZOK1990", Year1990);
    session.folder.Write("ZOK1991", Year1991);
    if (printer) session.settings.printerPath = "ZOK1990";
    session.keys.Type(printer ? "  pt01\r\re" : "  fZOK1990\r");
    EXPECT_TRUE(StoppedWithRunTimeError(session.Run(), printer ? 160 : 5));
    EXPECT_EQ(session.folder.Read("ZOK1990"), Year1990);
  }
}

}  // namespace
}  // namespace zok::testing
