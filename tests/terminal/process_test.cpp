// The program as a process on a real terminal when a run goes wrong: an
// interrupt or a signal in the middle of a long search into a report file, a
// resize during a search, an index file removed after start-up, and report
// paths that cannot take a report. Every run ends with its exit status, the
// report holding whole years only, and the terminal in its old modes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <regex>
#include <span>
#include <string>
#include <thread>

#include "screens.h"
#include "shell_run.h"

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

// One year's block of a topic search of 01 that found these lines.
std::string YearBlock(std::string_view year, const std::string& found) {
  std::string block = "Searching for \"" + std::string(TopicOne) + "\"\r\nSearching in the index for " +
                      std::string(year) + "\r\n\r\n";
  block += found.empty() ? std::string(TopicOne) + " not found in " + std::string(year) + "\r\n" : found;
  return block + "Completed search of " + std::string(year) + "\r\n\r\n";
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
  // 1992 is searched first and is short; 1991 is long.
  void Start(bool longYearUnderTopic, int longYearLines = 2'000'000) {
    dir_.Write("ZOK1992", "01 A DIPOLE FOR 1992\r\n");
    dir_.Write("ZOK1991", LongYear(longYearUnderTopic, longYearLines));
    dir_.Write("run.sh", Runner);
    tmux_.emplace("exec sh run.sh " + ShellQuote(ProgramPath()), dir_.path().string());
    ASSERT_TRUE(tmux_->WaitForText(TitlePrompt)) << tmux_->Screen();
    tmux_->Type("  ");
    ASSERT_TRUE(tmux_->WaitForText(DestinationQuestion)) << tmux_->Screen();
  }

  // A topic search of 01 over all years into the report file.
  void SearchAllYears(std::string_view path) {
    tmux_->Type("f" + std::string(path));
    tmux_->Press("Enter");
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
    char number[8];
    std::snprintf(number, sizeof number, "%03d", code);
    const std::regex message(std::string("Runtime error ") + number + " at [0-9A-F]{4}:[0-9A-F]{4}\\.");
    const std::string screen = tmux_->Screen();
    EXPECT_TRUE(std::regex_search(screen, message)) << screen;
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

}  // namespace
}  // namespace zok::terminal_test
