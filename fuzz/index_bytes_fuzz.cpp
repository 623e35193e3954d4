// Arbitrary bytes as the index file of 1990: read line by line through the
// program's channels, then searched by the topic search or the string search
// into the monitor or a report file. The lines and the report are checked
// against the tests' model of the line rules, written on its own.
//
// Input: byte 0 chooses (bit 0) the topic search, (bit 1) the report file
// rather than the monitor, (bit 2) lines read into a text of 80 rather than
// 255; byte 1 is the most bytes one read of the file returns (0: no limit);
// byte 2 gives the query's length (1 to 8), the query follows, then the two
// characters of the topic code; the rest is the file.
//
// The files live on the disk in memory; with --host-files (which libFuzzer
// passes on) they live in a scratch folder on the host instead, so that the
// real system calls are fuzzed too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "channel/host_system.h"
#include "console/scripted_terminal.h"
#include "driver/driver.h"
#include "fuzz_folder.h"
#include "harness.h"
#include "program/context.h"
#include "support/line_model.h"
#include "support/memory_disk.h"
#include "support/read_paths.h"
#include "text/text_ops.h"

namespace zok::fuzz {
namespace {

const std::string IndexName = "ZOK1990";
const std::string ReportName = "REPORT.TXT";

// Where the index file and the report of one input live: the system holds
// the index file and an empty report, and nothing else.
class InputFiles {
 public:
  virtual ~InputFiles() = default;
  virtual System& system() = 0;
  virtual std::string Report() = 0;
};

class MemoryFiles final : public InputFiles {
 public:
  explicit MemoryFiles(std::string_view index) {
    disk_.AddFile(IndexName, index);
    disk_.AddFile(ReportName, "");
  }
  System& system() override { return disk_; }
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
  input.readLimit = static_cast<std::uint8_t>(data[1]);
  const std::size_t length = static_cast<std::uint8_t>(data[2]) % 8 + 1;
  data.remove_prefix(3);
  if (data.size() < length + 2) return false;
  for (char c : data.substr(0, length)) input.query += UpperChar(Typed(static_cast<std::uint8_t>(c)));
  for (char c : data.substr(length, 2)) input.topicCode += Typed(static_cast<std::uint8_t>(c));
  input.file = data.substr(length + 2);
  return true;
}

// The report of the search: the results of the line rules between the
// year's header and its end.
std::string ModelReport(const Input& input) {
  std::vector<std::string> results;
  bool completed = true;
  if (input.topic) {
    results = testing::TopicResults(input.file, input.topicCode);
  } else {
    testing::StringFindings findings = testing::StringResults(input.file, input.query);
    results = std::move(findings.references);
    completed = findings.completed;
  }
  std::string report = "Searching for \"" + input.query + "\"\r\nSearching in the index for 1990\r\n\r\n";
  for (const std::string& result : results) report += result + "\r\n";
  if (results.empty() && completed) report += input.query + " not found in 1990\r\n";
  if (completed) report += "Completed search of 1990\r\n";
  return report + "\r\n";
}

void StartConsole(Context& context) {
  ProgramState& s = context.state;
  context.io.BindDevice(s.Keyboard, "CON", TargetKind::Keyboard);
  context.io.BindDevice(s.Monitor, "CON", TargetKind::Monitor);
  context.io.BindDevice(s.Printer, "LPT1", TargetKind::Printer);
}

template <std::size_t N>
void CheckLinesRead(Context& context, const std::vector<std::string>& model) {
  Io& io = context.io;
  TextChannel& index = context.state.IndexFile;
  io.BindChannel(index, IndexName);
  io.OpenForReading(index);
  if (io.PendingResult() != 0) Fail("the index file does not open");
  BoundedText<N> line;
  std::size_t count = 0;
  while (!io.AtEndOfFile(index)) {
    if (count == model.size()) Fail("more lines read than the file holds");
    io.ReadLine(index, line);
    if (line.Length() > N) Fail("a line longer than its text");
    if (line.View() != model[count]) Fail("a line differs from the line rules");
    ++count;
  }
  if (io.PendingResult() != 0) Fail("reading failed");
  if (count != model.size()) Fail("fewer lines read than the file holds");
  io.CloseChannel(index);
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
// mapped.
void Search(const Input& input, InputFiles& files) {
  testing::ReadingSystem pieces(files.system(), input.readLimit);
  System& system = input.readLimit != 0 ? pieces : files.system();
  const std::vector<std::string> lines = testing::Lines(input.file);
  // The monitor pauses at most once per reported line, and once at the end.
  ScriptedTerminal terminal(std::string(lines.size() + 1, ' '));
  Context& context = FreshContext(terminal, system, Settings{"PRINTER.OUT", 7});
  StartConsole(context);
  if (input.capacity == 80) {
    CheckLinesRead<80>(context, testing::Lines(input.file, 80));
  } else {
    CheckLinesRead<255>(context, lines);
  }
  SetQuery(context.state, input);
  try {
    SearchPass(context);
  } catch (const ProgramStop& stop) {
    Fail("the search stopped: " + stop.message);
  } catch (const ScriptExhausted&) {
    Fail("the monitor paused more often than lines were reported");
  }
  if (context.state.CurrentLine.Length() > 255) Fail("a stored line longer than 255");
  if (input.toFile) CheckReport(files.Report(), ModelReport(input));
}

}  // namespace
}  // namespace zok::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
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
