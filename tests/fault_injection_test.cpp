// Whole sessions in which one open, read, write or close of the report file,
// an index file or the printer fails. Each run must stop with the run-time
// error of that failure, give the terminal back, and leave a report that holds
// exactly the years finished before the fault.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/fault_injector.h"
#include "support/read_paths.h"
#include "support/run_time_error_check.h"
#include "support/session.h"

namespace zok::testing {
namespace {

constexpr std::string_view Report = "REPORT.TXT";
constexpr std::string_view Printer = "PRINTER.TXT";
constexpr std::string_view Header = "Searching for \"";

// Where the results go, the keys that choose it, and the file that
// receives them.
struct Destination {
  std::string name;
  std::string keys;
  std::string output;
  bool printer = false;
};

const Destination ToReportFile{"report file", "f" + std::string(Report) + "\r", std::string(Report), false};
const Destination ToPrinter{"printer", "p", std::string(Printer), true};

using Files = std::map<std::string, std::string>;

Files ThreeSmallYears() {
  Files files;
  for (const std::string year : {"1990", "1991", "1992"})
    files["ZOK" + year] = IndexFile({"01 A DIPOLE FOR " + year, "07 A KEYER HINT " + year,
                                     "01 A VERTICAL FOR " + year});
  return files;
}

// Years whose results fill more than one 64 KiB block of the report file.
Files ThreeLargeYears() {
  Files files;
  for (const std::string year : {"1990", "1991", "1992"}) {
    std::string bytes;
    for (int line = 0; line < 2000; ++line)
      bytes += "01 ARTICLE " + std::to_string(line) + " OF " + year + " " + std::string(80, 'X') + "\r\n";
    files["ZOK" + year] = bytes;
  }
  return files;
}

struct Outcome {
  ProgramStop stop;
  std::string output;
  bool terminalGivenBack = false;
  bool hit = false;
  std::vector<CallRecord> log;
};

// A topic search of all years, then the exit.
Outcome RunSession(const Files& files, const Destination& destination, std::optional<Fault> fault) {
  HostSystem host;
  ReadingSystem blocks(host);
  FaultInjector system(blocks, fault);
  Session session(files, &system);
  session.settings.printerPath = std::string(Printer);
  session.keys.Type("  " + destination.keys + "t01\r\re");
  Outcome outcome;
  outcome.stop = session.Run();
  // A stop leaves the file channels to the operating system; here the
  // process goes on, so their descriptors are let go.
  session.context().io.LetGoOfFiles();
  outcome.output = session.folder.Read(destination.output);
  outcome.terminalGivenBack = session.keys.Finished();
  outcome.hit = system.Hit();
  outcome.log = system.Log();
  return outcome;
}

bool Reads(const CallRecord& call) {
  return call.kind == CallKind::Read || (call.kind == CallKind::Open && (call.flags & O_ACCMODE) == O_RDONLY);
}

// The result code of a failed call: the printer fails with a write fault
// whatever the cause.
int ExpectedCode(const Fault& fault, const CallRecord& call, bool printer) {
  if (printer) return 160;
  if (fault.effect == Effect::ShortWrite) return 101;
  switch (fault.error) {
    case ENOENT:
      return 2;
    case EACCES:
      return 5;
    case ENOSPC:
      return 101;
    default:
      return Reads(call) ? 154 : 160;
  }
}

const CallRecord& InjectedCall(const std::vector<CallRecord>& log) {
  for (const CallRecord& call : log) {
    if (call.injected) return call;
  }
  static const CallRecord none{CallKind::Open, "none"};
  return none;
}

// The probe at start-up is the first open of an index file.
bool IsProbe(const std::vector<CallRecord>& log) {
  const CallRecord& injected = InjectedCall(log);
  if (injected.kind != CallKind::Open || injected.path.find("ZOK") == std::string::npos) return false;
  for (const CallRecord& call : log) {
    if (call.injected) return true;
    if (call.kind == CallKind::Open && call.path == injected.path) return false;
  }
  return false;
}

// Appending opens the report for reading and writing; the openings that
// empty it open it for writing only.
bool Appends(const CallRecord& call) { return call.kind == CallKind::Open && (call.flags & O_ACCMODE) == O_RDWR; }

// A year's block opens the report for appending, writes to it and is
// finished when the report is closed again; the openings that empty it, and
// the creation test's opening to append, which writes nothing, come before
// the years.
int YearsFinished(const std::vector<CallRecord>& log) {
  int years = 0;
  bool inYear = false;
  bool written = false;
  for (const CallRecord& call : log) {
    if (call.path.find(Report) != std::string::npos && call.result >= 0) {
      if (call.kind == CallKind::Open) {
        inYear = Appends(call);
        written = false;
      }
      written = written || call.kind == CallKind::Write;
      if (call.kind == CallKind::Close && inYear && written) {
        ++years;
        inYear = false;
      }
    }
    if (call.injected) break;
  }
  return years;
}

// The first years of a report, each block starting with its header line.
std::string FirstYears(const std::string& report, int years) {
  std::size_t at = 0;
  for (int year = 0; year <= years; ++year) {
    at = report.find(Header, year == 0 ? 0 : at + 1);
    if (at == std::string::npos) return report;
  }
  return report.substr(0, at);
}

int LineCount(const std::string& output) {
  int lines = 0;
  for (std::size_t at = output.find("\r\n"); at != std::string::npos; at = output.find("\r\n", at + 2)) ++lines;
  return lines;
}

// The printer output of the first lines: each line was one write.
std::string PrintedLines(const std::string& output, int lines) {
  std::size_t end = 0;
  for (int line = 0; line < lines; ++line) end = output.find("\r\n", end) + 2;
  return output.substr(0, end);
}

std::string Describe(const Destination& destination, const Fault& fault) {
  static const char* const Kinds[] = {"open", "read", "write", "close"};
  const std::string what = fault.effect == Effect::CtrlBreak    ? "Ctrl-Break"
                           : fault.effect == Effect::ShortWrite ? "short write"
                                                                : std::to_string(fault.error);
  return destination.name + ": " + what + " at " + Kinds[static_cast<int>(fault.kind)] + " " +
         std::to_string(fault.nth) + " of " + fault.pathPart;
}

// The runs without a fault that every faulty run is measured against, with
// all years and with one year missing.
class Baselines {
 public:
  Baselines(const Files& files, const Destination& destination) : files_(files), destination_(destination) {}

  const Outcome& All() { return Of(""); }
  const Outcome& Without(const std::string& name) { return Of(name); }

 private:
  const Outcome& Of(const std::string& missing) {
    auto found = runs_.find(missing);
    if (found == runs_.end()) {
      Files files = files_;
      files.erase(missing);
      found = runs_.emplace(missing, RunSession(files, destination_, std::nullopt)).first;
    }
    return found->second;
  }

  Files files_;
  Destination destination_;
  std::map<std::string, Outcome> runs_;
};

// Checks one faulty run against the rules; false when it did not hit.
bool CheckRun(Baselines& baselines, const Destination& destination, const Fault& fault) {
  const Outcome run = RunSession(ThreeSmallYears(), destination, fault);
  if (!run.hit) return false;
  SCOPED_TRACE(Describe(destination, fault));
  EXPECT_TRUE(run.terminalGivenBack);
  const CallRecord& call = InjectedCall(run.log);
  const std::string& full = baselines.All().output;
  if (fault.effect != Effect::CtrlBreak && IsProbe(run.log)) {
    // A year whose file cannot be opened at start-up is simply not there.
    const Outcome& without = baselines.Without(call.path);
    EXPECT_EQ(run.stop.exitCode, 0) << run.stop.message;
    EXPECT_EQ(run.output, without.output);
    return true;
  }
  const bool printerFault = call.path.find(Printer) != std::string::npos;
  if (printerFault && fault.effect == Effect::ShortWrite) {
    // A device that takes fewer bytes is not failing: it gets the rest after them.
    EXPECT_EQ(run.stop.exitCode, 0) << run.stop.message;
    EXPECT_EQ(run.output, full);
    return true;
  }
  if (fault.effect == Effect::CtrlBreak) {
    EXPECT_EQ(run.stop.exitCode, 255);
    EXPECT_EQ(run.stop.message, "");
  } else {
    EXPECT_TRUE(StoppedWithRunTimeError(run.stop, ExpectedCode(fault, call, printerFault)));
  }
  if (!destination.printer) {
    EXPECT_EQ(run.output, FirstYears(full, YearsFinished(run.log)));
  } else if (printerFault && fault.kind == CallKind::Write) {
    EXPECT_EQ(run.output, PrintedLines(full, fault.nth - 1));
  } else {
    // Whatever reached the printer is the start of the full output, in lines.
    EXPECT_EQ(run.output, PrintedLines(full, LineCount(run.output)));
  }
  return true;
}

struct FaultCase {
  const Destination* destination;
  std::string pathPart;
  CallKind kind;
  std::vector<Fault> variants;  // error, short write or Ctrl-Break; nth is counted
};

Fault Error(int error) { return {.error = error}; }
Fault ShortWrite() { return {.effect = Effect::ShortWrite}; }
Fault CtrlBreak() { return {.effect = Effect::CtrlBreak}; }

std::vector<FaultCase> Cases() {
  const std::vector<Fault> openFaults = {Error(ENOENT), Error(EACCES), Error(ENOSPC), Error(EIO)};
  const std::vector<Fault> readFaults = {Error(EIO), CtrlBreak()};
  const std::vector<Fault> writeFaults = {Error(ENOSPC), Error(EIO), ShortWrite()};
  const std::vector<Fault> closeFaults = {Error(EIO), Error(ENOSPC)};
  std::vector<FaultCase> cases;
  for (const Destination* destination : {&ToReportFile, &ToPrinter}) {
    const std::string output = destination->output;
    for (const std::string& path : {std::string("ZOK"), output}) {
      cases.push_back({destination, path, CallKind::Open, openFaults});
      cases.push_back({destination, path, CallKind::Read, readFaults});
      cases.push_back({destination, path, CallKind::Write, writeFaults});
      cases.push_back({destination, path, CallKind::Close, closeFaults});
    }
  }
  return cases;
}

TEST(FaultInjection, EveryCallOfTheFilesFailsInTurn) {
  int injected = 0;
  std::map<std::string, int> hitsPerTarget;
  for (const FaultCase& fault : Cases()) {
    Baselines baselines(ThreeSmallYears(), *fault.destination);
    ASSERT_EQ(baselines.All().stop.exitCode, 0) << baselines.All().stop.message;
    for (Fault variant : fault.variants) {
      variant.kind = fault.kind;
      variant.pathPart = fault.pathPart;
      for (variant.nth = 1; CheckRun(baselines, *fault.destination, variant); ++variant.nth) {
        ++injected;
        ++hitsPerTarget[fault.destination->name + " " + fault.pathPart + " " +
                        std::to_string(static_cast<int>(fault.kind))];
      }
    }
  }
  // Every call that the sessions make was reached: the opens, reads and
  // closes of the index files, and every kind of call on the outputs.
  for (const char* target :
       {"report file ZOK 0", "report file ZOK 1", "report file ZOK 3", "report file REPORT.TXT 0",
        "report file REPORT.TXT 1", "report file REPORT.TXT 2", "report file REPORT.TXT 3", "printer ZOK 0",
        "printer ZOK 1", "printer ZOK 3", "printer PRINTER.TXT 0", "printer PRINTER.TXT 2",
        "printer PRINTER.TXT 3"})
    EXPECT_GT(hitsPerTarget[target], 0) << target;
  std::printf("[ faults   ] %d injected\n", injected);
}

// The report keeps whole years also when the unfinished one had already
// filled a block of the report file: its lines are taken back.
struct LargeCase {
  std::string name;
  Fault fault;
  int exitCode;
  int code;  // of the run-time error; 0 for Ctrl-Break
};

TEST(FaultInjection, UnfinishedLargeYearIsTakenBack) {
  const Files files = ThreeLargeYears();
  const Outcome full = RunSession(files, ToReportFile, std::nullopt);
  ASSERT_EQ(full.stop.exitCode, 0) << full.stop.message;
  // 1992 and 1991 are searched first; 1990 is the third year.
  const std::string twoYears = FirstYears(full.output, 2);
  ASSERT_GT(twoYears.size(), 2u * 64 * 1024);
  ASSERT_GT(full.output.size() - twoYears.size(), 64u * 1024);
  int reportWrites = 0;
  for (const CallRecord& call : full.log)
    reportWrites += call.kind == CallKind::Write && call.path == Report ? 1 : 0;
  const std::vector<LargeCase> cases = {
      {"read error", {.kind = CallKind::Read, .pathPart = "ZOK1990", .nth = 3}, 154, 154},
      {"disk full", {.kind = CallKind::Write, .pathPart = std::string(Report), .nth = reportWrites - 1, .error = ENOSPC},
       101, 101},
      {"Ctrl-Break", {.kind = CallKind::Read, .pathPart = "ZOK1990", .nth = 3, .effect = Effect::CtrlBreak}, 255, 0},
  };
  for (const LargeCase& large : cases) {
    SCOPED_TRACE(large.name);
    const Outcome run = RunSession(files, ToReportFile, large.fault);
    ASSERT_TRUE(run.hit);
    // Part of the third year had reached the file before the stop.
    int appends = 0;
    int thirdYearWrites = 0;
    for (const CallRecord& call : run.log) {
      if (call.injected) break;
      if (call.path != Report) continue;
      appends += Appends(call) ? 1 : 0;
      thirdYearWrites += appends == 3 && call.kind == CallKind::Write ? 1 : 0;
    }
    EXPECT_GT(thirdYearWrites, 0);
    if (large.code != 0) {
      EXPECT_TRUE(StoppedWithRunTimeError(run.stop, large.code));
    } else {
      EXPECT_EQ(run.stop.message, "");
    }
    EXPECT_EQ(run.stop.exitCode, large.exitCode);
    EXPECT_TRUE(run.terminalGivenBack);
    EXPECT_EQ(run.output.size(), twoYears.size());
    EXPECT_TRUE(run.output == twoYears);
  }
}

}  // namespace
}  // namespace zok::testing
