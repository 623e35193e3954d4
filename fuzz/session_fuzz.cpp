// A whole session driven by an arbitrary key stream over a few index files
// made from the input, run until the keys run out or the program stops.
// Checks that the cursor stays on the screen, that every stop is one of the
// program's own, and that between two key waits the program does a bounded
// amount of work: no loop runs without reading a key or a line of a file.
//
// Input: byte 0 says which of the years 1990, 1991 and 1995 have an index
// file (bits 0 to 2); for each of them a length byte and that many bytes of
// the file follow. The rest are keys; a 0 and the next byte s are the
// extended key of scan code s, except that s = 255 is Ctrl-Break and s = 254
// types the key after it ahead.
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>

#include "channel/host_system.h"
#include "console/break_flag.h"
#include "console/scripted_terminal.h"
#include "driver/driver.h"
#include "fuzz_folder.h"
#include "program/context.h"

namespace zok::fuzz {
namespace {

constexpr std::uint8_t BreakScan = 255;
constexpr std::uint8_t AheadScan = 254;
// A pass searches at most this many years: a list of 255 characters, one
// year in five.
constexpr std::size_t MostYearsInAPass = 52;

// The real system, kept to the scratch folder, with its reads counted.
class FolderSystem final : public HostSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) override {
    return Outside(path) ? -EACCES : HostSystem::Open(path, flags, mode);
  }
  int PathStatus(const char* path, struct stat& info) override {
    return Outside(path) ? -EACCES : HostSystem::PathStatus(path, info);
  }
  int Unlink(const char* path) override { return Outside(path) ? -EACCES : HostSystem::Unlink(path); }
  long Read(int fd, void* data, std::size_t size) override {
    ++reads;
    return HostSystem::Read(fd, data, size);
  }
  long Map(int fd, off_t offset, std::size_t size, const char*& data) override {
    ++reads;
    return HostSystem::Map(fd, offset, size, data);
  }
  // The printer is a file here; nothing goes to a spooler.
  int Spool(int) override { return -EIO; }

  long reads = 0;

 private:
  static bool Outside(std::string_view path) {
    return path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos;
  }
};

// Counts the work between two key waits and watches the cursor.
class WatchedTerminal final : public Terminal {
 public:
  WatchedTerminal(ScriptedTerminal& keys, const FolderSystem& system, long showLimit, long readLimit)
      : keys_(keys), system_(system), showLimit_(showLimit), readLimit_(readLimit) {}

  bool KeyWaiting() override { return keys_.KeyWaiting(); }
  Keystroke WaitKey(const Screen& screen) override {
    CheckCursor(screen);
    shows_ = 0;
    readsAtWait_ = system_.reads;
    return keys_.WaitKey(screen);
  }
  void Show(const Screen& screen) override {
    CheckCursor(screen);
    if (++shows_ > showLimit_) Fail("the screen was shown too often without a key read");
    if (system_.reads - readsAtWait_ > readLimit_) Fail("a file was read too often without a key read");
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

  ScriptedTerminal& keys_;
  const FolderSystem& system_;
  long showLimit_;
  long readLimit_;
  long shows_ = 0;
  long readsAtWait_ = 0;
};

// Writes the index files the input describes; returns the largest size.
std::size_t WriteIndexFiles(std::string_view& data) {
  if (data.empty()) return 0;
  const auto years = static_cast<std::uint8_t>(data.front());
  data.remove_prefix(1);
  std::size_t largest = 0;
  const char* const names[] = {"ZOK1990", "ZOK1991", "ZOK1995"};
  for (int k = 0; k < 3 && !data.empty(); ++k) {
    if ((years & (1 << k)) == 0) continue;
    const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(data.front()), data.size() - 1);
    WriteFile(names[k], data.substr(1, length));
    largest = std::max(largest, length);
    data.remove_prefix(1 + length);
  }
  return largest;
}

void TypeKeys(ScriptedTerminal& keys, std::string_view data) {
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
    } else if (scan == AheadScan) {
      ahead = true;
    } else {
      keys.Extended(scan, ahead);
      ahead = false;
    }
  }
}

// A stop is the normal end, the Ctrl-Break stop or a run-time error whose
// exit code is its number.
void CheckStop(const ProgramStop& stop) {
  static const std::regex Message("Runtime error ([0-9]{3}) at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n");
  std::smatch match;
  if (stop.message.empty()) {
    if (stop.exitCode != 0 && stop.exitCode != 255) Fail("a stop without a message and an odd exit code");
  } else if (!std::regex_match(stop.message, match, Message) ||
             (std::stoi(match[1].str()) & 255) != stop.exitCode) {
    Fail("a run-time error message that does not fit its exit code");
  }
}

// A stop leaves the file channels to the operating system; the fuzzing
// process goes on, so their descriptors are let go.
void CloseFiles(ProgramState& s) {
  for (TextChannel* channel : {&s.Printer, &s.ReportFile, &s.IndexFile}) {
    if (channel->fd >= 0) ::close(channel->fd);
  }
}

void RunSession(std::string_view data) {
  EmptyScratchFolder();
  ClearBreak();
  const std::size_t largest = WriteIndexFiles(data);
  ScriptedTerminal keys;
  TypeKeys(keys, data);
  FolderSystem system;
  // Every year of a pass: each line of its file is read, shown and erased;
  // a file of n bytes has at most n + 1 lines and takes at most three reads.
  const auto years = static_cast<long>(MostYearsInAPass);
  WatchedTerminal terminal(keys, system, years * (3 * (static_cast<long>(largest) + 1) + 16) + 512, years * 3 + 32);
  const auto context = std::make_unique<Context>(terminal, system, Settings{"PRINTER.OUT", 7});
  try {
    const ProgramStop stop = RunProgram(*context);
    CheckStop(stop);
    if (!keys.Finished()) Fail("the terminal was not given back");
  } catch (const ScriptExhausted&) {
    // The keys ran out: the normal end of a run here.
  }
  CloseFiles(context->state);
}

}  // namespace
}  // namespace zok::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  zok::fuzz::EnterScratchFolder(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zok::fuzz::RunSession(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
