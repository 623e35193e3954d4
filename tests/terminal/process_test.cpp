// The program as a process on a real terminal when a run goes wrong: an
// interrupt or a signal in the middle of a long search into a report file, a
// resize during a search, an index file removed after start-up, report
// paths that cannot take a report, a printer FIFO that takes no more, and a
// print spooler that takes its time. Every run ends with its exit status, the
// report holding whole years only, and the terminal in its old modes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "screens.h"
#include "shell_run.h"
#include "support/run_time_error_check.h"

namespace zok::terminal_test {
namespace {

constexpr std::string_view Report = "REPORT.TXT";
constexpr std::string_view TopicOne = "Antennas and Transmission Lines";
constexpr std::string_view Menu = "Another Search Same Mode";

// Notes the terminal modes before and after the program, its process id and
// its exit status, then stays as a shell; the interrupt key reaches the
// program only.
constexpr std::string_view Runner =
    "stty -a > modes-before\n"
    "trap : INT\n"
    "sh -c 'echo $$ > program-pid; exec \"$0\"' \"$1\"\n"
    "echo $? > status\n"
    "stty -a > modes-after\n"
    "exec sh\n";

// One year's block of a topic search of 01 that found these lines; the
// printer's block has an empty line before its trailer.
std::string YearBlock(std::string_view year, const std::string& found, bool printer = false) {
  std::string block = "Searching for \"" + std::string(TopicOne) + "\"\r\nSearching in the index for " +
                      std::string(year) + "\r\n\r\n";
  block += found.empty() ? std::string(TopicOne) + " not found in " + std::string(year) + "\r\n" : found;
  return block + (printer ? "\r\n" : "") + "Completed search of " + std::string(year) + "\r\n\r\n";
}

// A search that lasts long enough to be interrupted or resized: about a
// second for a million lines in an optimised build. Lines under the topic
// are all results; the others make a search that reports nothing.
std::string LongYear(bool underTopic, int lines) {
  const std::string line = underTopic ? "01 A LONG YEAR OF ARTICLES ON ANTENNAS\r\n"
                                      : "07 A LONG YEAR OF HINTS AND KINKS ONLY\r\n";
  std::string bytes;
  bytes.reserve(line.size() * static_cast<std::size_t>(lines));
  for (int k = 0; k < lines; ++k) bytes += line;
  return bytes;
}

// A whole search of the long year may take a while in a sanitizer build.
constexpr auto SearchLimit = 120s;

class Process : public ::testing::Test {
 protected:
  // 1992 is searched first and is short; 1991 is long. The environment
  // assignments, shell words, go to the program.
  void Start(bool longYearUnderTopic, int longYearLines = 2'000'000, const std::string& environment = {}) {
    dir_.Write("ZOK1992", "01 A DIPOLE FOR 1992\r\n");
    dir_.Write("ZOK1991", LongYear(longYearUnderTopic, longYearLines));
    dir_.Write("run.sh", Runner);
    const std::string env = environment.empty() ? "" : "env " + environment + " ";
    tmux_.emplace("exec " + env + "sh run.sh " + ShellQuote(ProgramPath()), dir_.path().string());
    ASSERT_TRUE(tmux_->WaitForText(TitlePrompt)) << tmux_->Screen();
    tmux_->Type("  ");
    ASSERT_TRUE(tmux_->WaitForText(DestinationQuestion)) << tmux_->Screen();
  }

  // A topic search of 01 over all years into the report file.
  void SearchAllYears(std::string_view path) {
    tmux_->Type("f" + std::string(path));
    tmux_->Press("Enter");
    SearchAllYearsForTopicOne();
  }

  // The same once the destination is chosen.
  void SearchAllYearsForTopicOne() {
    tmux_->Type("t01");
    tmux_->Press("Enter");
    ASSERT_TRUE(tmux_->WaitForText("Enter years or press RETURN for ALL")) << tmux_->Screen();
    tmux_->Press("Enter");
  }

  // Waits until part of the long year has reached the report file, so that
  // the program is inside that year's block and has lines of it on disk.
  bool WaitForPartOfLongYear() {
    const std::size_t shortYear = YearBlock("1992", "A DIPOLE FOR 1992\r\n").size();
    const auto deadline = std::chrono::steady_clock::now() + PatienceLimit;
    while (std::chrono::steady_clock::now() < deadline) {
      std::error_code missing;
      const auto size = std::filesystem::file_size(dir_.path() / Report, missing);
      if (!missing && size > shortYear + 64 * 1024) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

  void WaitForEnd(int status) {
    const auto deadline = std::chrono::steady_clock::now() + PatienceLimit;
    while (dir_.Read("modes-after").empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(20ms);
    EXPECT_EQ(dir_.Read("status"), std::to_string(status) + "\n") << tmux_->Screen();
  }

  void ExpectEnded(int status) {
    WaitForEnd(status);
    ExpectTerminalGivenBack(*tmux_, dir_);
  }

  void ExpectRunTimeError(int code) {
    WaitForEnd(code & 255);
    const std::vector<std::string> rows = tmux_->Rows();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [code](const std::string& row) {
      return testing::IsRunTimeErrorLine(row, code, testing::LineEnd::None);
    })) << tmux_->Screen();
    ExpectTerminalGivenBack(*tmux_, dir_);
  }

  pid_t ProgramId() const { return std::stoi(dir_.Read("program-pid")); }

  ProgramDir dir_{std::span<const std::string_view>()};
  std::optional<TmuxSession> tmux_;
};

const std::string ShortYearBlock = YearBlock("1992", "A DIPOLE FOR 1992\r\n");

TEST_F(Process, InterruptInTheMiddleOfAYearLeavesTheFinishedYearsOnly) {
  Start(true);
  SearchAllYears(Report);
  ASSERT_TRUE(WaitForPartOfLongYear()) << tmux_->Screen();
  tmux_->Press("C-c");
  WaitForEnd(255);
  EXPECT_NE(tmux_->Screen().find("^C"), std::string::npos) << tmux_->Screen();
  ExpectTerminalGivenBack(*tmux_, dir_);
  EXPECT_TRUE(dir_.Read(Report) == ShortYearBlock) << dir_.Read(Report).size() << " bytes";
}

class ProcessSignal : public Process, public ::testing::WithParamInterface<int> {};

TEST_P(ProcessSignal, InTheMiddleOfAYearLeavesTheFinishedYearsOnly) {
  Start(true);
  SearchAllYears(Report);
  ASSERT_TRUE(WaitForPartOfLongYear()) << tmux_->Screen();
  ASSERT_EQ(kill(ProgramId(), GetParam()), 0);
  ExpectEnded(255);
  EXPECT_TRUE(dir_.Read(Report) == ShortYearBlock) << dir_.Read(Report).size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(TermAndHangUp, ProcessSignal, ::testing::Values(SIGTERM, SIGHUP));

TEST_F(Process, ResizeDuringASearchLetsItFinish) {
  const int lines = 1'000'000;
  Start(true, lines);
  SearchAllYears(Report);
  ASSERT_TRUE(WaitForPartOfLongYear()) << tmux_->Screen();
  tmux_->Resize(60, 20);
  ASSERT_TRUE(tmux_->WaitForText("Please enlarge the terminal")) << tmux_->Screen();
  const auto duringResize = std::filesystem::file_size(dir_.path() / Report);
  tmux_->Resize(80, 25);
  ASSERT_TRUE(tmux_->WaitForText(Menu, SearchLimit)) << tmux_->Screen();
  tmux_->Type("e");
  ExpectEnded(0);
  std::string found;
  for (int k = 0; k < lines; ++k) found += "A LONG YEAR OF ARTICLES ON ANTENNAS\r\n";
  const std::string report = dir_.Read(Report);
  EXPECT_TRUE(report == ShortYearBlock + YearBlock("1991", found)) << report.size() << " bytes";
  // The search was still going when the terminal was small.
  EXPECT_LT(duringResize, report.size());
}

TEST_F(Process, IndexFileRemovedAfterStartUpStopsWithCode2) {
  Start(false, 1);
  std::filesystem::remove(dir_.path() / "ZOK1992");
  SearchAllYears(Report);
  ExpectRunTimeError(2);
  // 1992 is the first year searched: nothing of it stays.
  EXPECT_EQ(dir_.Read(Report), "");
}

struct PathCase {
  std::string name;
  std::string path;
  int code;
};

TEST_F(Process, ReportPathsThatTakeNoReportStopWithTheirCode) {
  const std::vector<PathCase> cases = {
      {"a directory", "FOLDER", 5},
      {"a read-only file", "READONLY.TXT", 5},
      {"a full device", "/dev/full", 101},
  };
  for (const PathCase& path : cases) {
    SCOPED_TRACE(path.name);
    tmux_.reset();
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path() / "FOLDER");
    dir_.Write("READONLY.TXT", "KEEP\r\n");
    std::filesystem::permissions(dir_.path() / "READONLY.TXT", std::filesystem::perms::owner_read);
    if (path.path == "READONLY.TXT" && ::access((dir_.path() / "READONLY.TXT").c_str(), W_OK) == 0) {
      std::printf("[ skipped  ] %s: the file is writable for this user (root)\n", path.name.c_str());
      continue;
    }
    Start(false, 1);
    // The creation test may stop the program at the path already; the
    // keys after it then go nowhere.
    tmux_->Type("f" + path.path);
    tmux_->Press("Enter");
    tmux_->Type("t01");
    tmux_->Press("Enter");
    tmux_->Press("Enter");
    ExpectRunTimeError(path.code);
    EXPECT_EQ(dir_.Read("READONLY.TXT"), "KEEP\r\n");
  }
}

TEST_F(Process, ReportPathOfEightyCharactersTakesTheReport) {
  Start(false, 1);
  const std::string path = std::string(76, 'R') + ".TXT";
  SearchAllYears(path);
  ASSERT_TRUE(tmux_->WaitForText(Menu)) << tmux_->Screen();
  tmux_->Type("e");
  ExpectEnded(0);
  int reports = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("RRR")) continue;
    ++reports;
    EXPECT_TRUE(path.starts_with(name)) << name;
    EXPECT_TRUE(dir_.Read(name) == ShortYearBlock + YearBlock("1991", ""));
  }
  EXPECT_EQ(reports, 1);
}

// Standard error closed by the caller: the printer file does not take its
// number, and the line that explains the run-time error goes nowhere.
TEST_F(Process, ClosedStandardErrorLeavesThePrinterFileToThePrinter) {
  const std::string printer = (dir_.path() / "PRINTER.TXT").string();
  ASSERT_NO_FATAL_FAILURE(
      Start(false, 1, ShellQuote("ZOK_PRINTER=" + printer) + " sh -c 'exec \"$0\" \"$@\" 2>&-'"));
  std::filesystem::remove(dir_.path() / "ZOK1991");
  tmux_->Type("p");
  SearchAllYearsForTopicOne();
  ExpectRunTimeError(2);
  // 1991 is announced before its index file fails to open.
  EXPECT_EQ(dir_.Read("PRINTER.TXT"), YearBlock("1992", "A DIPOLE FOR 1992\r\n", true) + "Searching for \"" +
                                          std::string(TopicOne) + "\"\r\n");
}

// Past the file size limit a write fails (SIGXFSZ is ignored): a write fault
// of the printer file, a full disk for the report file.
TEST_F(Process, AFileSizeLimitFailsTheWriteOfItsChannel) {
  struct Case {
    std::string name;
    std::string destination;  // the keys that choose it
    int code;
  };
  const Case cases[] = {
      {"the printer file", "p", 160},
      {"the report file", "f" + std::string(Report), 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tmux_.reset();
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    // The limit, in blocks of 512 bytes, holds for the program alone.
    const std::string printer = ShellQuote("ZOK_PRINTER=" + (dir_.path() / "PRINTER.TXT").string());
    ASSERT_NO_FATAL_FAILURE(Start(true, 20'000, printer + " sh -c 'ulimit -f 16; exec \"$0\" \"$@\"'"));
    tmux_->Type(c.destination);
    if (c.destination != "p") tmux_->Press("Enter");
    SearchAllYearsForTopicOne();
    ExpectRunTimeError(c.code);
  }
}

// Waits until the file exists in the directory.
bool WaitForFile(const std::filesystem::path& file) {
  const auto deadline = std::chrono::steady_clock::now() + PatienceLimit;
  while (!std::filesystem::exists(file)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// The printer (or the report file) is a FIFO whose reader never reads: the
// test holds the reading end (not passed on to tmux), and the long year
// fills the FIFO.
class PrinterFifo : public Process {
 protected:
  void StartPrinting() { StartWriting(false, 0); }

  // capacity: the bytes the FIFO holds, if not as many as the system gives.
  void StartWriting(bool report, int capacity) {
    const std::string name = report ? "report.fifo" : "printer.fifo";
    const std::filesystem::path fifo = dir_.path() / name;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    reader_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader_, 0);
    if (capacity > 0) {
      ASSERT_EQ(::fcntl(reader_, F_SETPIPE_SZ, capacity), capacity);
    }
    if (report) {
      ASSERT_NO_FATAL_FAILURE(Start(true, 20'000));
      SearchAllYears(name);
    } else {
      ASSERT_NO_FATAL_FAILURE(Start(true, 20'000, ShellQuote("ZOK_PRINTER=" + fifo.string())));
      tmux_->Type("p");
      SearchAllYearsForTopicOne();
    }
  }

  // While the write waits, the screen shows the search it is in, not the
  // years prompt it came from: a FIFO of one page is full a few lines into
  // the year, long before the next frame would be due. The interrupt key
  // still ends the wait.
  void ExpectTheSearchShownWhileTheWriteWaits(bool report) {
    ASSERT_NO_FATAL_FAILURE(StartWriting(report, 4096));
    ASSERT_TRUE(WaitUntilFull()) << tmux_->Screen();
    EXPECT_TRUE(tmux_->WaitForScreen([](const std::string& screen) {
      return screen.find("SEARCHING") != std::string::npos && screen.find("Enter years") == std::string::npos;
    })) << tmux_->Screen();
    tmux_->Press("C-c");
    WaitForEnd(255);
    ExpectTerminalGivenBack(*tmux_, dir_);
  }

  // Waits until the FIFO holds all it can take: its last page is in use
  // and nothing more comes for a while, so that the program waits to write.
  bool WaitUntilFull() {
    const int capacity = ::fcntl(reader_, F_GETPIPE_SZ);
    const auto deadline = std::chrono::steady_clock::now() + PatienceLimit;
    int before = -1;
    while (std::chrono::steady_clock::now() < deadline) {
      int held = 0;
      if (::ioctl(reader_, FIONREAD, &held) != 0) return false;
      if (held == before && held + 4096 > capacity) return true;
      before = held;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  void TearDown() override {
    if (reader_ >= 0) ::close(reader_);
  }

  int reader_ = -1;
};

// 0 stands for the interrupt key, any other value for that signal.
class PrinterFifoStop : public PrinterFifo, public ::testing::WithParamInterface<int> {};

TEST_P(PrinterFifoStop, ThatTakesNoMoreEndsAtOnceOnAStopRequest) {
  ASSERT_NO_FATAL_FAILURE(StartPrinting());
  ASSERT_TRUE(WaitUntilFull()) << tmux_->Screen();
  if (GetParam() == 0) {
    tmux_->Press("C-c");
  } else {
    ASSERT_EQ(kill(ProgramId(), GetParam()), 0);
  }
  WaitForEnd(255);
  EXPECT_NE(tmux_->Screen().find("^C"), std::string::npos) << tmux_->Screen();
  ExpectTerminalGivenBack(*tmux_, dir_);
}

INSTANTIATE_TEST_SUITE_P(KeyAndSignals, PrinterFifoStop, ::testing::Values(0, SIGTERM, SIGHUP, SIGQUIT));

TEST_F(PrinterFifo, ThatTakesNoMoreLeavesTheSearchOnTheScreen) { ExpectTheSearchShownWhileTheWriteWaits(false); }

TEST_F(PrinterFifo, AsTheReportFileThatTakesNoMoreLeavesTheSearchOnTheScreen) {
  ExpectTheSearchShownWhileTheWriteWaits(true);
}

// The write fails with EPIPE (SIGPIPE is ignored): a write fault of the printer.
TEST_F(PrinterFifo, WhoseReaderGoesStopsWithRunTimeError160) {
  ASSERT_NO_FATAL_FAILURE(StartPrinting());
  ASSERT_TRUE(WaitUntilFull()) << tmux_->Screen();
  ::close(reader_);
  reader_ = -1;
  ExpectRunTimeError(160);
}

// A print spooler that notes its process id, waits until the test lets it
// go, and then keeps the job it was given.
constexpr std::string_view SlowSpooler =
    "#!/bin/sh\n"
    "echo $$ > lp-pid\n"
    "while [ ! -e lp-release ]; do sleep 0.05; done\n"
    "cat > lp-job\n"
    "echo done > lp-done\n";

// lp gets the pass as one job, in a process group of its own, so the
// interrupt key ends the program at once and leaves lp at work. TMPDIR
// names a missing directory: the job is kept in /tmp instead.
TEST_F(Process, TheSpoolerWorksApartAndAStopInItsWaitEndsTheProgramAtOnce) {
  const std::filesystem::path bin = dir_.path() / "bin";
  std::filesystem::create_directory(bin);
  dir_.Write("bin/lp", SlowSpooler);
  std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
  const std::string path = bin.string() + ":" + std::getenv("PATH");
  const std::string tmpdir = (dir_.path() / "missing").string();
  ASSERT_NO_FATAL_FAILURE(Start(false, 1, ShellQuote("PATH=" + path) + " " + ShellQuote("TMPDIR=" + tmpdir)));
  // However the test ends, lp is let go.
  struct Release {
    const ProgramDir& dir;
    ~Release() { dir.Write("lp-release", ""); }
  } release{dir_};
  tmux_->Type("p");
  SearchAllYearsForTopicOne();
  ASSERT_TRUE(WaitForFile(dir_.path() / "lp-pid")) << tmux_->Screen();
  const pid_t lp = std::stoi(dir_.Read("lp-pid"));
  tmux_->Press("C-c");
  WaitForEnd(255);
  EXPECT_NE(tmux_->Screen().find("^C"), std::string::npos) << tmux_->Screen();
  ExpectTerminalGivenBack(*tmux_, dir_);
  EXPECT_EQ(kill(lp, 0), 0);  // still waiting: the interrupt did not reach it
  EXPECT_EQ(getpgid(lp), lp);
  dir_.Write("lp-release", "");
  ASSERT_TRUE(WaitForFile(dir_.path() / "lp-done"));
  EXPECT_EQ(dir_.Read("lp-job"), YearBlock("1992", "A DIPOLE FOR 1992\r\n", true) + YearBlock("1991", "", true));
}

}  // namespace
}  // namespace zok::terminal_test
