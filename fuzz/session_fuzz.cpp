// A whole session driven by an arbitrary key stream over a folder made from
// the input, on the disk in memory, run until the keys run out or the
// program stops; index files are mapped in windows of one to three pages of
// 64 bytes in turn, so that window edges fall everywhere; one call of the
// disk may fail or bring a Ctrl-Break, or a window may be followed by a cut
// of its file or not be readable from some byte on.
//
// Checks: the cursor stays on the 80 x 25 screen; every stop is one of the
// program's own; between two key waits the program does a bounded amount of
// work (no loop runs without reading a key or a line of a file); no index
// file is ever changed but by the cut (they are writable: the program itself
// keeps reports and the printer out of them), and each year's name still
// finds its file; every file the program wrote and every print job hold
// whole years of results only, of the file as it was read; no descriptor is
// left open and no window mapped. A call that would wait (a FIFO
// that is full) waits until a stop is requested: here the user gives up at
// once, and the program must end with the Ctrl-Break stop.
//
// Input:
//   byte 0  the folder: bit 0 a directory SUB, bit 1 a FIFO PIPE, bit 2 a
//           device NUL, bit 3 a device FULL that fails every write, bit 4 a
//           link LINK.SCH and a hard link HARD.LNK to the first index file,
//           bit 5 a directory LOCKED that takes no new files, bit 6 the
//           spooler fails, bit 7 the printer is the file LPT.OUT rather
//           than the spooler;
//   byte 1  the fault: bits 0-1 the kind of call (open, read, write, close),
//           or with bit 6 a window; bits 2-4 what happens to it (nothing,
//           EIO, ENOSPC, EACCES, EMFILE, EROFS, a write that stores one byte
//           fewer or, for a window, a cut of its file to 64 times bits 0-1
//           plus 40 with bit 7 bytes, a Ctrl-Break while it runs), where
//           ENOSPC for a window is a read error from as many bytes into it
//           on instead; bit 5
//           another program holds PIPE open for reading and reads nothing;
//   byte 2  which of the calls of that kind it hits, from 1;
//   byte 3  the printer: 0 as byte 0 says; with bit 7 the FIFO PIPE; else
//           the file of the name that its bits 0-4 give (as below);
//   byte 4  how many index files follow (its value modulo 5), each as:
//           a year byte (1976 plus its value modulo 26), a form byte (bits 0-1
//           the letter case of the name, bits 2-3 a file, a directory, a FIFO
//           or a link to a file DATAn), a length byte, a repeat byte (the bytes
//           stand 1 plus its low 4 bits times), then the bytes;
//   the rest are keys: a 0 and the next byte s are the extended key of scan
//   code s, except that s = 255 is Ctrl-Break, s = 254 types the key after
//   it ahead, and s = 253 types the name that the byte after it gives: bits
//   0-2 which (ZOK and the year of the first to fifth index file, LINK.SCH,
//   HARD.LNK, DATA0), bits 3-4 its letter case, bit 5 "A:" before it, bit 6
//   ".\" before it.
#include <fcntl.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "channel/dos_path.h"
#include "console/scripted_terminal.h"
#include "cut_file.h"
#include "driver/driver.h"
#include "harness.h"
#include "program/context.h"
#include "report_layout.h"
#include "support/fault_injector.h"
#include "support/job_catcher.h"
#include "support/memory_disk.h"
#include "support/read_paths.h"
#include "support/run_time_error_line.h"
#include "system/break_flag.h"

namespace zok::fuzz {
namespace {

constexpr std::uint8_t BreakScan = 255;
constexpr std::uint8_t AheadScan = 254;
constexpr std::uint8_t NameScan = 253;
constexpr int BreakExitCode = 255;
// Small, so that a report of a few passes fills a FIFO.
constexpr std::size_t PipeCapacity = 512;
// A pass searches at most this many years: a list of 255 characters, one
// year in five.
constexpr long MostYearsInAPass = 52;
constexpr std::size_t PageSize = 64;
constexpr std::size_t WindowPages = 3;

constexpr int FaultErrors[] = {EIO, ENOSPC, EACCES, EMFILE, EROFS};

// The fault of byte 1, if it makes one, and whether PIPE is held open.
std::optional<testing::Fault> TakeFault(std::string_view& data, bool& pipeHeldOpen) {
  const std::uint8_t chosen = Take(data);
  pipeHeldOpen = (chosen & 32) != 0;
  const bool window = (chosen & 64) != 0;
  testing::Fault fault{.kind = window ? testing::CallKind::Map : static_cast<testing::CallKind>(chosen & 3),
                       .nth = Take(data) + 1};
  const int effect = (chosen >> 2) & 7;
  if (effect == 0) return std::nullopt;
  if (effect == 6) fault.effect = window ? testing::Effect::Cut : testing::Effect::ShortWrite;
  if (window) fault.bytes = PageSize * (chosen & 3) + ((chosen & 128) != 0 ? 40 : 0);
  if (effect == 7) fault.effect = testing::Effect::CtrlBreak;
  if (effect < 6) fault.error = FaultErrors[effect - 1];
  if (window && effect == 2) {
    fault.effect = testing::Effect::Unreadable;
    fault.error = EIO;
  }
  return fault;
}

// The keys ran out: the normal end of a run here. Thrown before the
// scripted terminal would build its message with the whole screen.
struct KeysUsedUp {};

// Counts the work between two key waits and watches the cursor.
class WatchedTerminal final : public Terminal {
 public:
  WatchedTerminal(ScriptedTerminal& keys, const testing::FaultInjector& calls, long showLimit, long readLimit)
      : keys_(keys), calls_(calls), showLimit_(showLimit), readLimit_(readLimit) {}

  bool KeyWaiting() override { return keys_.KeyWaiting(); }
  Keystroke WaitKey(const Screen& screen) override {
    CheckCursor(screen);
    // As the terminal's: a stop request ends the wait.
    if (BreakRequested()) return {3, 0};
    if (keys_.KeysLeft() == 0) throw KeysUsedUp{};
    shows_ = 0;
    readsAtWait_ = Reads();
    return keys_.WaitKey(screen);
  }
  void Show(const Screen& screen) override {
    CheckCursor(screen);
    if (++shows_ > showLimit_) Fail("the screen was shown too often without a key read");
    if (Reads() - readsAtWait_ > readLimit_) Fail("a file was read too often without a key read");
  }
  void Bell() override {}
  void DiscardKeys() override { keys_.DiscardKeys(); }
  void Finish(const Screen& screen) override {
    CheckCursor(screen);
    keys_.Finish(screen);
  }

 private:
  static void CheckCursor(const Screen& screen) {
    if (screen.CursorColumn() < 1 || screen.CursorColumn() > ScreenColumns || screen.CursorRow() < 1 ||
        screen.CursorRow() > ScreenRows)
      Fail("the cursor is off the screen");
  }

  long Reads() const { return calls_.Calls(testing::CallKind::Read) + calls_.Calls(testing::CallKind::Map); }

  ScriptedTerminal& keys_;
  const testing::FaultInjector& calls_;
  long showLimit_;
  long readLimit_;
  long shows_ = 0;
  long readsAtWait_ = 0;
};

// One index file as the input makes it: its year, its name and its bytes.
struct IndexFile {
  std::string year;
  std::string name;
  std::string bytes;
};

// The name in capitals, small letters, a capital first, or a small one first.
std::string InCase(std::string name, std::uint8_t form) {
  for (std::size_t k = 0; k < name.size(); ++k) {
    const bool upper = (form & 3) == 0 || ((form & 3) == 2 && k == 0) || ((form & 3) == 3 && k > 0);
    const char c = name[k];
    if (upper && c >= 'a' && c <= 'z') name[k] = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') name[k] = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

std::vector<IndexFile> MakeIndexFiles(testing::MemoryDisk& disk, std::string_view& data) {
  std::vector<IndexFile> files;
  const int count = Take(data) % 5;
  for (int k = 0; k < count && !data.empty(); ++k) {
    const std::string year = std::to_string(1976 + Take(data) % 26);
    const std::uint8_t form = Take(data);
    const std::size_t length = std::min<std::size_t>(Take(data), data.size());
    const int repeat = 1 + (Take(data) & 15);
    std::string bytes;
    for (int r = 0; r < repeat; ++r) bytes.append(data.substr(0, length));
    data.remove_prefix(std::min(length, data.size()));
    const std::string name = InCase("ZOK" + year, form);
    switch ((form >> 2) & 3) {
      case 0:
        if (disk.AddFile(name, bytes)) files.push_back({year, name, bytes});
        break;
      case 1:
        disk.AddDirectory(name);
        break;
      case 2:
        disk.AddFifo(name);
        break;
      default: {
        const std::string target = "DATA" + std::to_string(k);
        if (disk.AddFile(target, bytes) && disk.AddLink(name, target))
          files.push_back({year, name, bytes});
      }
    }
  }
  return files;
}

// A name that leads to an index file, or would: see the input's keys.
std::string NameOf(std::uint8_t chosen, const std::vector<IndexFile>& files) {
  const std::size_t which = chosen & 7;
  std::string name = which >= 5 ? (which == 5 ? "LINK.SCH" : which == 6 ? "HARD.LNK" : "DATA0")
                                : "ZOK" + (which < files.size() ? files[which].year : std::string("1990"));
  name = InCase(name, static_cast<std::uint8_t>(chosen >> 3));
  if ((chosen & 64) != 0) name = ".\\" + name;
  if ((chosen & 32) != 0) name = "A:" + name;
  return name;
}

// The rest of the folder; returns the printer's path (empty: the spooler).
std::string MakeFolder(testing::MemoryDisk& disk, std::uint8_t folder, bool pipeHeldOpen, std::uint8_t printer,
                       const std::vector<IndexFile>& files) {
  if ((folder & 1) != 0) disk.AddDirectory("SUB");
  if ((folder & 2) != 0) disk.AddFifo("PIPE", pipeHeldOpen);
  if ((folder & 4) != 0) disk.AddDevice("NUL");
  if ((folder & 8) != 0) disk.AddDevice("FULL", ENOSPC);
  if ((folder & 16) != 0 && !files.empty()) {
    disk.AddLink("LINK.SCH", files.front().name);
    disk.AddHardLink("HARD.LNK", files.front().name);
  }
  if ((folder & 32) != 0) disk.AddDirectory("LOCKED", 0555);
  if ((printer & 128) != 0) return "PIPE";
  if (printer != 0) return NameOf(printer & 31, files);
  return (folder & 128) != 0 ? "LPT.OUT" : "";
}

void TypeKeys(ScriptedTerminal& keys, std::string_view data, const std::vector<IndexFile>& files) {
  bool ahead = false;
  for (std::size_t at = 0; at < data.size(); ++at) {
    const char c = data[at];
    if (c != 0) {
      if (ahead) {
        keys.TypeAhead(std::string_view(&c, 1));
      } else {
        keys.Type(std::string_view(&c, 1));
      }
      ahead = false;
      continue;
    }
    const auto scan = at + 1 < data.size() ? static_cast<std::uint8_t>(data[++at]) : std::uint8_t{0};
    if (scan == BreakScan) {
      keys.Break();
    } else if (scan == NameScan) {
      keys.Type(NameOf(at + 1 < data.size() ? static_cast<std::uint8_t>(data[++at]) : 0, files));
      ahead = false;
    } else if (scan == AheadScan) {
      ahead = true;
    } else {
      keys.Extended(scan, ahead);
      ahead = false;
    }
  }
}

// The run-time error line, its code giving the exit code.
bool FitsExitCode(const std::string& message, int exitCode) {
  const std::optional<testing::RunTimeErrorLine> line = testing::ReadRunTimeErrorLine(message);
  return line && (line->code & 255) == exitCode;
}

// A stop is the normal end, the Ctrl-Break stop or a run-time error whose
// exit code is its number; the normal end has closed every file.
void CheckStop(const ProgramStop& stop, const ProgramState& s) {
  if (stop.message.empty()) {
    if (stop.exitCode != 0 && stop.exitCode != 255) Fail("a stop without a message and an odd exit code");
  } else if (!FitsExitCode(stop.message, stop.exitCode)) {
    Fail("a run-time error message that does not fit its exit code");
  }
  if (stop.exitCode == 0 && (s.Printer.fd >= 0 || s.ReportFile.fd >= 0 || s.IndexFile.fd >= 0))
    Fail("a normal end with a file open");
}

References ReferencesOf(const std::vector<IndexFile>& files) {
  References references;
  for (const IndexFile& file : files) AddReferences(references, file.year, file.bytes);
  return references;
}

void CheckYears(const std::string& text, const References& references, Output output) {
  if (text.empty()) return;
  if (!text.ends_with("\r\n")) Fail("a report or print job that ends within a line");
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  if (!WholeYears(lines, references, output)) Fail("a report or print job that holds more than whole years");
}

ino_t InodeAt(System& disk, const std::string& path) {
  struct stat info;
  return disk.PathStatus(path.c_str(), info) == 0 ? info.st_ino : 0;
}

// The file that a read of each index file's year name finds.
std::vector<ino_t> FoundFiles(System& disk, const std::vector<IndexFile>& files) {
  std::vector<ino_t> found;
  for (const IndexFile& file : files)
    found.push_back(InodeAt(disk, HostPath(disk, "ZOK" + file.year, NameForm::Bytes, LookUp::PlainFile)));
  return found;
}

// The files that the program reads as index files: those of the years 1977
// to 2000, and of two names of a year in other letter cases the one a read
// finds. 1976 and 2001 are names like any other.
std::vector<IndexFile> FilesRead(System& disk, std::vector<IndexFile> files) {
  std::erase_if(files, [](const IndexFile& file) { return file.year < "1977" || file.year > "2000"; });
  const std::vector<ino_t> found = FoundFiles(disk, files);
  std::size_t k = 0;
  std::erase_if(files, [&](const IndexFile& file) { return InodeAt(disk, file.name) != found[k++]; });
  return files;
}

// The files that were opened for writing.
std::set<std::string> Written(const testing::FaultInjector& calls) {
  std::set<std::string> written;
  for (const testing::CallRecord& call : calls.Log()) {
    if (call.kind == testing::CallKind::Open && call.result >= 0 && (call.flags & O_ACCMODE) != O_RDONLY)
      written.insert(call.path);
  }
  return written;
}

// Every file written but the printer's is a report. The printer's file
// keeps what it got up to a stop, and may have been a report file too, by
// another name (".\" before it); a job for the spooler is whole passes.
// The index file that the fault cut short, if any: its bytes are what was
// left, and its year's results may also come from what was read of it when
// the cut came.
void TakeCut(System& disk, const std::optional<testing::Fault>& fault, const testing::FaultInjector& calls,
             std::vector<IndexFile>& files, References& references) {
  if (!fault || fault->effect != testing::Effect::Cut || !calls.Hit()) return;
  const auto hit = std::find_if(calls.Log().begin(), calls.Log().end(),
                                [](const testing::CallRecord& call) { return call.injected; });
  for (IndexFile& file : files) {
    if (InodeAt(disk, file.name) != InodeAt(disk, hit->path)) continue;
    AddReferences(references, file.year, AsRead(file.bytes, calls.Log(), fault->bytes));
    file.bytes.resize(std::min(file.bytes.size(), fault->bytes));
    AddReferences(references, file.year, file.bytes);
  }
}

void CheckDisk(testing::MemoryDisk& disk, const testing::FaultInjector& calls, const std::vector<std::string>& jobs,
               const std::vector<IndexFile>& files, const References& references, const std::string& printer,
               const std::vector<ino_t>& found) {
  for (const IndexFile& file : files) {
    if (disk.FileBytes(file.name) != file.bytes) Fail("an index file changed");
  }
  if (FoundFiles(disk, files) != found) Fail("a year's name finds another file than its index file");
  const ino_t printerFile = printer.empty() ? 0 : InodeAt(disk, printer);
  for (const std::string& path : Written(calls)) {
    const bool printed = path == printer || (printerFile != 0 && InodeAt(disk, path) == printerFile);
    const std::optional<std::string> report = printed ? std::nullopt : disk.FileBytes(path);
    if (report) CheckYears(*report, references, Output::ReportFile);
  }
  for (const std::string& job : jobs) CheckYears(job, references, Output::Printer);
  if (disk.OpenDescriptors() != 0) Fail("a descriptor left open");
  if (disk.MappedWindows() != 0) Fail("a window left mapped");
}

// A wait given up for a stop request ends the program as the interrupt key
// does: "^C" and a line end on the screen, exit code 255.
void CheckBreakStop(const ProgramStop& stop, const Screen& screen) {
  if (stop.exitCode != BreakExitCode || !stop.message.empty())
    Fail("a wait given up for a stop request ended otherwise than with the Ctrl-Break stop");
  const int row = screen.CursorRow();
  const std::string above = (row > 2 ? RowText(screen, row - 2) : "") + (row > 1 ? RowText(screen, row - 1) : "");
  if (screen.CursorColumn() != 1 || above.find("^C") == std::string::npos)
    Fail("the Ctrl-Break stop without ^C on the screen");
}

void RunSession(std::string_view data) {
  ClearBreak();
  const std::uint8_t folder = Take(data);
  bool pipeHeldOpen = false;
  const std::optional<testing::Fault> fault = TakeFault(data, pipeHeldOpen);
  const std::uint8_t printerName = Take(data);
  testing::MemoryDisk disk;
  disk.pipeCapacity = PipeCapacity;
  disk.pageSize = PageSize;
  testing::WindowedSystem windows(disk, WindowPages, PageSize);
  testing::JobCatcher spooler(windows);
  testing::FaultInjector calls(spooler, fault);
  if ((folder & 64) != 0) calls.Arm({.kind = testing::CallKind::Spool, .nth = testing::EveryCall});
  const std::vector<IndexFile> made = MakeIndexFiles(disk, data);
  const std::string printer = MakeFolder(disk, folder, pipeHeldOpen, printerName, made);
  std::vector<IndexFile> files = FilesRead(disk, made);
  const std::vector<ino_t> found = FoundFiles(disk, files);
  std::size_t largest = 0;
  for (const IndexFile& file : files) largest = std::max(largest, file.bytes.size());
  ScriptedTerminal keys;
  TypeKeys(keys, data, made);
  // Every year of a pass: each line of its file is read, shown and erased;
  // a file of n bytes has at most n + 1 lines and takes at most three reads
  // or a window a page and one more, and a report appended to has its end
  // read back once.
  WatchedTerminal terminal(keys, calls, MostYearsInAPass * (3 * (static_cast<long>(largest) + 1) + 16) + 512,
                           MostYearsInAPass * static_cast<long>(5 + largest / PageSize) + 32);
  Context& context = FreshContext(terminal, calls, Settings{printer, 7});
  try {
    const ProgramStop stop = RunProgram(context);
    CheckStop(stop, context.state);
    if (!keys.Finished()) Fail("the terminal was not given back");
    if (disk.givenUpWaits != 0) CheckBreakStop(stop, context.console.screen());
  } catch (const KeysUsedUp&) {
    if (disk.givenUpWaits != 0) Fail("a wait given up for a stop request, and the program went on");
  }
  // A stop leaves the file channels to the operating system; the session is
  // over, so their descriptors and windows are let go.
  context.io.LetGoOfFiles();
  References references = ReferencesOf(files);
  TakeCut(disk, fault, calls, files, references);
  CheckDisk(disk, calls, spooler.jobs, files, references, printer, found);
}

}  // namespace
}  // namespace zok::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zok::fuzz::RunSession(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
