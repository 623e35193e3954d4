// The years of a command-line search scanned side by side on threads: the
// stream gets the bytes of the sequential pass, in its order, and the years
// tell the same in the same order, however the pass ends (the limit, a
// Ctrl-Z, a year that cannot be read, a year cut short while it is read, a
// stop request).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "command_line/year_pool.h"
#include "console/null_terminal.h"
#include "driver/driver.h"
#include "driver/steps.h"
#include "query/query.h"
#include "support/captured_stream.h"
#include "support/read_paths.h"
#include "system/break_flag.h"
#include "system/host_system.h"
#include "text/text_ops.h"

namespace zok::testing {
namespace {

namespace fs = std::filesystem;

// Eight years of more than one read block each: topic 07 in every year,
// ANTENNA past the limit in some of them, MOONBOUNCE in a few, a Ctrl-Z
// before the end of 1993, years of different sizes so that they end in
// another order than they start, and 1995 all topic 07, more than a
// thread holds back before its year is written out.
std::map<std::string, std::string> Years() {
  std::map<std::string, std::string> files;
  for (int year = 1990; year <= 1997; ++year) {
    std::string text;
    const int lines = year == 1995 ? 6000 : 1500 + (year % 3) * 900;
    for (int k = 0; k < lines; ++k) {
      const int topic = year == 1995 ? 7 : (k * 7 + year) % 63 + 1;
      std::string line = (topic < 10 ? "0" : "") + std::to_string(topic) + " ARTICLE " + std::to_string(k);
      if (year % 2 == 0 && k % 9 == 0) line += " ANTENNA";
      if (k == year % 1000) line += " MOONBOUNCE";
      text += line + " " + std::string(static_cast<std::size_t>(k % 40), 'X') + "\r\n";
      if (year == 1993 && k == lines / 2) text += "\x1a";
    }
    files["ZOK" + std::to_string(year)] = text;
  }
  return files;
}

// The real calls, files read block by block, with faults: reading one file
// fails after its first block, another is cut to half its size once its
// first block is in. Safe for the searching threads.
class YearFaults final : public ReadingSystem {
 public:
  explicit YearFaults(System& next) : ReadingSystem(next) {}
  std::string unreadable;  // the file whose second read fails
  std::string cut;         // the file cut short after its first read

  int Open(const char* path, int flags, mode_t mode) override {
    const int fd = ReadingSystem::Open(path, flags, mode);
    const std::lock_guard lock(mutex_);
    if (fd >= 0) names_[fd] = {fs::path(path).filename().string(), 0};
    return fd;
  }
  long Read(int fd, void* data, std::size_t size) override {
    return Fault(fd, [&] { return ReadingSystem::Read(fd, data, size); });
  }
  long ReadAt(int fd, void* data, std::size_t size, off_t offset) override {
    return Fault(fd, [&] { return ReadingSystem::ReadAt(fd, data, size, offset); });
  }

 private:
  template <typename Call>
  long Fault(int fd, Call call) {
    std::string name;
    int reads = 0;
    {
      const std::lock_guard lock(mutex_);
      auto& [file, count] = names_[fd];
      name = file;
      reads = ++count;
    }
    if (name == unreadable && reads == 2) return -EIO;
    const long got = call();
    if (name == cut && reads == 1) fs::resize_file(name, fs::file_size(name) / 2);
    return got;
  }

  std::mutex mutex_;
  std::map<int, std::pair<std::string, int>> names_;
};

struct Search {
  bool topic;
  std::string query;
};

// What a pass gave: the stream's bytes, what the years told, how it ended.
struct Outcome {
  std::string out;
  std::string told;
  int exitCode = -1;  // -1: no stop
  std::string explanation;
  bool anyReported = false;
};

class SideBySidePassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    here_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("zok-side-by-side-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  void TearDown() override {
    ClearBreak();
    fs::current_path(here_);
    fs::remove_all(folder_);
  }

  // Writes the years afresh and searches all of them, on threads when more
  // than one; a stop request waits before the pass when asked.
  Outcome Pass(const Search& search, unsigned threads, System& system, bool stopRequested = false) {
    for (const auto& [name, text] : Years()) std::ofstream(name, std::ios::binary) << text;
    NullTerminal terminal;
    const auto context = std::make_unique<Context>(terminal, system, Settings{});
    ProgramState& s = context->state;
    StartConsole(*context);
    BuildCatalogue(*context);
    if (search.topic) {
      s.TopicMode = true;
      StoreText(s.TopicCode, search.query);
      EXPECT_EQ(TakeTopicCode(s), TopicVerdict::Accepted);
    } else {
      StoreText(s.Query, search.query);
    }
    s.YearQueue = s.YearCatalogue;
    std::FILE* out = std::fopen("output", "w");
    CapturedStream told;
    // Lines end in LF alone: the bytes of the years are given their form
    // where they are written out.
    context->io.AttachStream("standard output", ::fileno(out), {false, false});
    StoreText(s.Destination, "standard output");
    s.ToFile = true;
    const YearEnd yearEnd = [](const ProgramState& year, std::FILE* to) {
      std::fprintf(to, "%s %d\n", std::string(IndexYear(year).View()).c_str(), year.HitCount);
    };
    Outcome outcome;
    if (stopRequested) RequestBreak();
    try {
      if (threads > 1) {
        SideBySidePass(*context, system, threads, yearEnd, told.stream());
      } else {
        SearchPass(*context, [&] { yearEnd(s, told.stream()); });
      }
    } catch (const ProgramStop& stop) {
      outcome.exitCode = stop.exitCode;
      outcome.explanation = stop.explanation;
    }
    outcome.anyReported = s.AnyReported;
    std::fclose(out);
    std::ifstream written("output", std::ios::binary);
    outcome.out.assign(std::istreambuf_iterator<char>(written), {});
    outcome.told = told.Text();
    return outcome;
  }

 private:
  fs::path here_;
  fs::path folder_;
};

struct Case {
  const char* what;
  Search search;
  std::string unreadable;
  std::string cut;
  int exitCode;  // how the sequential pass ends; -1: no stop
};

TEST_F(SideBySidePassTest, GivesTheBytesAndOrderOfTheSequentialPass) {
  const Case cases[] = {
      {"rare string", {false, "MOONBOUNCE"}, "", "", -1},
      {"string past the limit in some years", {false, "ANTENNA"}, "", "", -1},
      {"string past the limit at the start of every year", {false, "ARTICLE"}, "", "", -1},
      {"topic, a Ctrl-Z in 1993", {true, "07"}, "", "", -1},
      {"string not found", {false, "NOWHERE"}, "", "", -1},
      {"a year that cannot be read", {true, "07"}, "ZOK1994", "", 154},
      {"the newest year cannot be read", {false, "ANTENNA"}, "ZOK1997", "", 154},
      {"a year cut short while it is read", {true, "07"}, "", "ZOK1992", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostSystem host;
    YearFaults system(host);
    system.unreadable = c.unreadable;
    system.cut = c.cut;
    const Outcome sequential = Pass(c.search, 1, system);
    EXPECT_EQ(sequential.exitCode, c.exitCode) << sequential.explanation;
    ASSERT_NE(sequential.out.find("Searching in the index for "), std::string::npos);
    for (const unsigned threads : {2u, 3u, 8u}) {
      SCOPED_TRACE(threads);
      const Outcome parallel = Pass(c.search, threads, system);
      EXPECT_EQ(parallel.out, sequential.out);
      EXPECT_EQ(parallel.told, sequential.told);
      EXPECT_EQ(parallel.exitCode, sequential.exitCode);
      EXPECT_EQ(parallel.explanation, sequential.explanation);
      EXPECT_EQ(parallel.anyReported, sequential.anyReported);
    }
  }
}

// A stop request ends the pass with the Ctrl-Break stop after whole years
// and part of the year in hand, as the sequential pass does at its time,
// and the request is taken down.
TEST_F(SideBySidePassTest, StopsAtAStopRequestAfterWholeYears) {
  const Search topic{true, "07"};
  HostSystem host;
  YearFaults system(host);
  const Outcome whole = Pass(topic, 1, system);
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    const Outcome stopped = Pass(topic, threads, system, true);
    EXPECT_EQ(stopped.exitCode, 255);
    EXPECT_EQ(whole.out.compare(0, stopped.out.size(), stopped.out), 0) << "not a start of the whole pass";
    EXPECT_LT(stopped.out.size(), whole.out.size());
    EXPECT_EQ(whole.told.compare(0, stopped.told.size(), stopped.told), 0);
    EXPECT_FALSE(BreakRequested());
  }
}

// A set is spread over threads only when it is large enough to pay for
// them, and never over more threads than years.
TEST(ThreadsForYearsTest, FollowsTheSizesOfTheQueuedYears) {
  ProgramState s;
  StoreText(s.YearQueue, "1990 1991 1992");
  s.IndexBytes[1990 - 1977] = SideBySideBytes - 1;
  EXPECT_EQ(ThreadsForYears(s), 1u) << "a set below the threshold";
  s.IndexBytes[1991 - 1977] = SideBySideBytes;
  s.IndexBytes[1992 - 1977] = SideBySideBytes;
  EXPECT_LE(ThreadsForYears(s), 3u);
  EXPECT_GE(ThreadsForYears(s), 1u);
  StoreText(s.YearQueue, "1980 1981 1982");
  EXPECT_EQ(ThreadsForYears(s), 1u) << "the sizes of years not queued count";
}

}  // namespace
}  // namespace zok::testing
