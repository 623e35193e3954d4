// Arbitrary bytes as the index file of 1990: read line by line through the
// program's channels, then searched by the topic search or the string search
// into the monitor or a report file. The lines and the report are checked
// against the tests' model of the line rules, written on its own.
//
// Input: byte 0 chooses (bit 0) the topic search, (bit 1) the report file
// rather than the monitor, (bit 2) lines read into a text of 80 rather than
// 255, (bits 3-5) windows of at most that many pages, in turn one page more
// (0: as the system maps them), (bit 6) a cut of the file while its lines
// are read, (bit 7, with bit 6) a read error in place of the cut: that read
// fails, or that window cannot be read from the length on (counted in the
// window); byte 1 is the most bytes one read of the file returns (0: no
// limit, the file is mapped); byte 2 gives the query's length (1 to 8); with
// a cut two bytes follow: which read or window of the file it comes after
// (from 1) and the length it leaves (8 bytes a unit); then the query, the two
// characters of the topic code, and the rest is the file.
//
// The files live on the disk in memory, in pages of 64 bytes so that a small
// file has window edges; with --host-files (which libFuzzer passes on) they
// live in a scratch folder on the host instead, so that the real system
// calls are fuzzed too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/scripted_terminal.h"
#include "cut_file.h"
#include "driver/driver.h"
#include "driver/steps.h"
#include "fuzz_folder.h"
#include "harness.h"
#include "program/context.h"
#include "support/fault_injector.h"
#include "support/line_model.h"
#include "support/memory_disk.h"
#include "support/read_paths.h"
#include "system/bus_error_guard.h"
#include "system/host_system.h"
#include "text/text_ops.h"

namespace zok::fuzz {
namespace {

const std::string IndexName = "ZOK1990";
const std::string ReportName = "REPORT.TXT";
constexpr std::size_t MemoryPageSize = 64;

// Where the index file and the report of one input live: the system holds
// the index file and an empty report, and nothing else.
class InputFiles {
 public:
  virtual ~InputFiles() = default;
  virtual System& system() = 0;
  virtual std::size_t PageSize() = 0;
  virtual std::string Index() = 0;
  virtual std::string Report() = 0;
};

class MemoryFiles final : public InputFiles {
 public:
  explicit MemoryFiles(std::string_view index) {
    disk_.pageSize = MemoryPageSize;
    disk_.AddFile(IndexName, index);
    disk_.AddFile(ReportName, "");
  }
  System& system() override { return disk_; }
  std::size_t PageSize() override { return disk_.pageSize; }
  std::string Index() override { return disk_.FileBytes(IndexName).value_or(""); }
  std::string Report() override { return disk_.FileBytes(ReportName).value_or(""); }

 private:
  testing::MemoryDisk disk_;
};

class HostFiles final : public InputFiles {
 public:
  explicit HostFiles(std::string_view index) {
    EmptyScratchFolder();
    WriteFile(IndexName, index);
    WriteFile(ReportName, "");
  }
  System& system() override { return system_; }
  std::size_t PageSize() override { return testing::WindowedSystem::PageSize(); }
  std::string Index() override { return ReadFile(IndexName); }
  std::string Report() override { return ReadFile(ReportName); }

 private:
  HostSystem system_;
};

// Chosen once for the process, from the command line.
bool OnHost = false;

struct Input {
  bool topic = false;
  bool toFile = false;
  std::size_t capacity = 255;
  std::size_t readLimit = 0;
  std::size_t windowPages = 0;
  bool cut = false;
  bool readError = false;
  int cutCall = 1;
  std::size_t cutLength = 0;
  std::string query;
  std::string topicCode;
  std::string_view file;
};

bool Parse(std::string_view data, Input& input) {
  if (data.size() < 3) return false;
  const auto flags = static_cast<std::uint8_t>(data[0]);
  input.topic = (flags & 1) != 0;
  input.toFile = (flags & 2) != 0;
  input.capacity = (flags & 4) != 0 ? 80 : 255;
  input.windowPages = (flags >> 3) & 7;
  input.cut = (flags & 64) != 0;
  input.readError = input.cut && (flags & 128) != 0;
  input.readLimit = static_cast<std::uint8_t>(data[1]);
  const std::size_t length = static_cast<std::uint8_t>(data[2]) % 8 + 1;
  data.remove_prefix(3);
  if (input.cut) {
    input.cutCall = Take(data) + 1;
    input.cutLength = std::size_t{8} * Take(data);
  }
  if (data.size() < length + 2) return false;
  for (char c : data.substr(0, length)) input.query += UpperChar(Typed(static_cast<std::uint8_t>(c)));
  for (char c : data.substr(length, 2)) input.topicCode += Typed(static_cast<std::uint8_t>(c));
  input.file = data.substr(length + 2);
  return true;
}

// The report of the search over the file's bytes: the results of the line
// rules between the year's header and its end.
std::string ModelReport(const Input& input, std::string_view file) {
  std::vector<std::string> results;
  bool completed = true;
  if (input.topic) {
    results = testing::TopicResults(file, input.topicCode);
  } else {
    testing::StringFindings findings = testing::StringResults(file, input.query);
    results = std::move(findings.references);
    completed = findings.completed;
  }
  std::string report = "Searching for \"" + input.query + "\"\r\nSearching in the index for 1990\r\n\r\n";
  for (const std::string& result : results) report += result + "\r\n";
  if (results.empty() && completed) report += input.query + " not found in 1990\r\n";
  if (completed) report += "Completed search of 1990\r\n";
  return report + "\r\n";
}

// The lines of the index file as the searches read them, no more than
// most, up to its end or a failure, whose code is left in failure.
template <std::size_t N>
std::vector<std::string> LinesRead(Context& context, std::size_t most, std::uint16_t& failure) {
  Io& io = context.io;
  TextChannel& index = context.state.IndexFile;
  io.BindChannel(index, IndexName);
  io.OpenForReading(index);
  if (io.PendingResult() != 0) Fail("the index file does not open");
  BoundedText<N> line;
  std::vector<std::string> lines;
  while (!io.AtEndOfFile(index) && io.PendingResult() == 0) {
    if (lines.size() == most) Fail("more lines read than the file holds");
    io.ReadLine(index, line);
    if (line.Length() > N) Fail("a line longer than its text");
    lines.emplace_back(line.View());
  }
  failure = io.LastIOResult();
  io.CloseChannel(index);
  return lines;
}

// Whether the reading meets a read error: it does once it takes a byte
// that cannot be read; a window that holds one also fails where the reader
// looks into it at a NUL of the file's own, as the host fails once any page
// of it was touched; nothing fails past a Ctrl-Z.
enum class ReadError : std::uint8_t { None, Maybe, Certain };

// A read that fails ends the reading after the bytes handed over before it.
// A window that cannot be read ends it where the reader looks into it: lines
// of the file, the last perhaps begun only, and all those before the
// window. Either is a read fault.
void CheckReadError(const std::vector<std::string>& lines, std::uint16_t failure, ReadError expected,
                    testing::CallKind kind, const std::vector<std::string>& whole,
                    const std::vector<std::string>& beforeIt) {
  if (failure == 0) {
    if (expected == ReadError::Certain) Fail("no read fault where the file cannot be read");
    if (lines != whole) Fail("the lines differ from the line rules");
    return;
  }
  if (failure != Code::ReadFault || expected == ReadError::None) Fail("a read fault where the file can be read");
  if (kind == testing::CallKind::Read) {
    if (lines != beforeIt) Fail("the lines differ from those handed over before the read error");
    return;
  }
  if (lines.size() > whole.size()) Fail("more lines read than the file holds");
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const bool last = k + 1 == lines.size();
    if (last ? whole[k].rfind(lines[k], 0) != 0 : lines[k] != whole[k]) Fail("a line read differs from the file's");
  }
  if (lines.size() + 1 < beforeIt.size()) Fail("lines before the read error not read");
}

template <std::size_t N>
void CheckLinesRead(Context& context, const Input& input, const testing::FaultInjector& calls) {
  std::uint16_t failure = 0;
  const std::vector<std::string> lines = LinesRead<N>(context, input.file.size() + 1, failure);
  if (!input.readError) {
    if (failure != 0) Fail("reading failed");
    if (lines != testing::Lines(AsRead(input.file, calls.Log(), input.cutLength), N))
      Fail("the lines differ from the line rules");
    return;
  }
  const std::optional<HitCall> hit = FaultedCall(calls.Log());
  ReadError expected = ReadError::None;
  if (hit && hit->kind == testing::CallKind::Read) {
    expected = ReadError::Certain;  // a read is made only when its bytes are wanted
  } else if (hit && hit->start + input.cutLength < hit->end) {
    // The window cannot be read from here on; a Ctrl-Z there is unread too.
    const std::size_t at = hit->start + input.cutLength;
    const std::size_t ctrlZ = std::max(input.file.find(CtrlZ), hit->start);
    if (ctrlZ >= at) {
      expected = ReadError::Certain;
    } else if (input.file.substr(hit->start, ctrlZ - hit->start).find('\0') != std::string_view::npos) {
      expected = ReadError::Maybe;
    }
  }
  CheckReadError(lines, failure, expected, hit ? hit->kind : testing::CallKind::Read, testing::Lines(input.file, N),
                 testing::Lines(input.file.substr(0, hit ? hit->start : 0), N));
}

void SetQuery(ProgramState& s, const Input& input) {
  StoreText(s.Query, input.query);
  StoreText(s.TopicCode, input.topicCode);
  s.TopicMode = input.topic;
  s.StringMode = !input.topic;
  s.ToFile = input.toFile;
  StoreText(s.Destination, input.toFile ? std::string_view(ReportName) : std::string_view("output"));
  StoreText(s.YearQueue, "1990");
}

void CheckReport(const std::string& report, const std::string& expected) {
  if (report != expected) Fail("the report differs from the results of the line rules");
  for (std::size_t at = 0, end; (end = report.find("\r\n", at)) != std::string::npos; at = end + 2) {
    if (end - at > 252) Fail("a reported line longer than a reference");
  }
}

// With a read limit the file is handed over in pieces no larger than it, so
// that line ends fall across the blocks of the channel; without one it is
// mapped, in windows whose edges fall everywhere where the input asks. The
// cut comes while the lines are read; the search reads the file as it is
// then.
void Search(const Input& input, InputFiles& files) {
  testing::ReadingSystem pieces(files.system(), input.readLimit);
  testing::WindowedSystem windows(files.system(), std::max<std::size_t>(input.windowPages, 1), files.PageSize());
  testing::FaultInjector calls(input.readLimit != 0 ? pieces : input.windowPages != 0 ? windows : files.system());
  const testing::Effect effect = !input.readError    ? testing::Effect::Cut
                                 : input.readLimit != 0 ? testing::Effect::Error
                                                        : testing::Effect::Unreadable;
  if (input.cut)
    calls.Arm({.kind = input.readLimit != 0 ? testing::CallKind::Read : testing::CallKind::Map,
               .pathPart = IndexName, .nth = input.cutCall, .effect = effect, .bytes = input.cutLength});
  ScriptedTerminal terminal;
  Context& context = FreshContext(terminal, calls, Settings{"PRINTER.OUT", 7});
  StartConsole(context);
  if (input.capacity == 80) {
    CheckLinesRead<80>(context, input, calls);
  } else {
    CheckLinesRead<255>(context, input, calls);
  }
  calls.Disarm();
  const std::string file = files.Index();
  const std::vector<std::string> lines = testing::Lines(file);
  // The monitor pauses at most once per reported line, and once at the end.
  terminal.Type(std::string(lines.size() + 1, ' '));
  SetQuery(context.state, input);
  try {
    SearchPass(context);
  } catch (const ProgramStop& stop) {
    Fail("the search stopped: " + stop.message);
  } catch (const ScriptExhausted&) {
    Fail("the monitor paused more often than lines were reported");
  }
  if (input.toFile) CheckReport(files.Report(), ModelReport(input, file));
}

}  // namespace
}  // namespace zok::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The host's files are mapped as the program maps them, under the guard.
  static const zok::BusErrorGuard busErrors;
  for (int k = 1; k < *argc; ++k) zok::fuzz::OnHost = zok::fuzz::OnHost || std::string_view((*argv)[k]) == "--host-files";
  if (zok::fuzz::OnHost) zok::fuzz::EnterScratchFolder(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zok::fuzz::Input input;
  if (!zok::fuzz::Parse(std::string_view(reinterpret_cast<const char*>(data), size), input)) return 0;
  if (zok::fuzz::OnHost) {
    zok::fuzz::HostFiles files(input.file);
    zok::fuzz::Search(input, files);
  } else {
    zok::fuzz::MemoryFiles files(input.file);
    zok::fuzz::Search(input, files);
  }
  return 0;
}
