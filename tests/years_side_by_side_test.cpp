// The years of a command-line search side by side: on any number of threads
// every form gives the bytes, the status and the standard error of one
// thread, however the search ends (the limit, a Ctrl-Z, a year that cannot
// be read, a year cut short while it is read, a stop request), and a stop
// request is taken down once the threads have ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "command_line/years_side_by_side.h"
#include "support/captured_stream.h"
#include "support/fault_injector.h"
#include "support/read_paths.h"
#include "system/break_flag.h"
#include "system/host_system.h"

namespace zok::testing {
namespace {

namespace fs = std::filesystem;

// Eight years of many read blocks each: topic 07 in every year, ANTENNA
// past the limit in the even years, MOONBOUNCE in a few lines, a Ctrl-Z
// before the end of 1993, years of different sizes so that they end in
// another order than they start, and 1995 all topic 07, more than a thread
// holds back before its year is written out.
std::map<std::string, std::string> Years() {
  std::map<std::string, std::string> files;
  for (int year = 1990; year <= 1997; ++year) {
    std::string text;
    const int lines = year == 1995 ? 24000 : 1500 + (year % 3) * 900;
    for (int k = 0; k < lines; ++k) {
      const int topic = year == 1995 ? 7 : (k * 7 + year) % 63 + 1;
      std::string line = (topic < 10 ? "0" : "") + std::to_string(topic) + " ARTICLE " + std::to_string(k);
      if (year % 2 == 0 && k % 9 == 0) line += " ANTENNA";
      if (k == year % 1000) line += " MOONBOUNCE \x1b[01;31m\x1b[K";
      text += line + " " + std::string(static_cast<std::size_t>(k % 40), 'X') + "\r\n";
      if (year == 1993 && k == lines / 2) text += "\x1a";
    }
    files["ZOK" + std::to_string(year)] = text;
  }
  return files;
}

// What one run gave.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  std::set<std::thread::id> threads;  // that searched an index file
  // Of the index files: openings and closings by path.
  std::map<std::string, int> opened;
  std::map<std::string, int> closed;
};

class YearsSideBySide : public ::testing::Test {
 protected:
  void SetUp() override {
    here_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("zok-side-by-side-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
    for (const auto& [name, text] : Years()) std::ofstream(name, std::ios::binary) << text;
  }
  void TearDown() override {
    ClearBreak();
    fs::current_path(here_);
    fs::remove_all(folder_);
  }

  // The search on so many threads, the files read in small blocks, with the
  // faults armed afresh.
  static Outcome Run(std::vector<std::string> arguments, unsigned threads, const std::vector<Fault>& faults) {
    arguments.insert(arguments.begin(), {"zoksearch", "-j", std::to_string(threads)});
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    HostSystem host;
    ReadingSystem blocks(host, 16 * 1024);
    FaultInjector injector(blocks);
    for (const Fault& fault : faults) injector.Arm(fault);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Outcome outcome;
    outcome.status =
        RunCommandLine(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), AsciiCharset), out, err, injector);
    outcome.out = Collected(out);
    outcome.err = Collected(err);
    // The thread that reads an index file searches it; the catalogue opened
    // it on the calling thread.
    for (const CallRecord& call : injector.Log()) {
      if (call.path.find("ZOK") == std::string::npos) continue;
      if (call.kind == CallKind::Read) outcome.threads.insert(call.thread);
      if (call.kind == CallKind::Open && call.result >= 0) ++outcome.opened[call.path];
      if (call.kind == CallKind::Close) ++outcome.closed[call.path];
    }
    return outcome;
  }

 private:
  fs::path here_;
  fs::path folder_;
};

struct Case {
  const char* what;
  std::vector<std::string> search;
  std::vector<Fault> faults;
};

TEST_F(YearsSideBySide, EveryFormGivesWhatOneThreadGives) {
  const Fault unreadable1994{.kind = CallKind::Read, .pathPart = "ZOK1994", .nth = 2};
  const Fault unreadable1997{.kind = CallKind::Read, .pathPart = "ZOK1997", .nth = 3};
  const Fault cut1992{.kind = CallKind::Read, .pathPart = "ZOK1992", .nth = 1, .effect = Effect::Cut, .bytes = 40000};
  const Case cases[] = {
      {"a rare string", {"-s", "MOONBOUNCE"}, {}},
      {"a string past the limit in some years", {"-s", "ANTENNA"}, {}},
      {"past the limit at the start of every year", {"-s", "ARTICLE"}, {}},
      {"a topic, a Ctrl-Z in 1993", {"-t", "07"}, {}},
      {"found nowhere", {"-s", "NOWHERE"}, {}},
      {"a year that cannot be read", {"-t", "07"}, {unreadable1994}},
      {"the newest year cannot be read", {"-s", "ANTENNA"}, {unreadable1997}},
      {"a year cut short while it is read", {"-t", "07"}, {cut1992}},
  };
  const std::vector<std::vector<std::string>> forms = {
      {}, {"--lines"}, {"-c"}, {"-l"}, {"-q"}, {"--json"}, {"--color=always"}, {"--lines", "--color=always", "--crlf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::vector<std::string>& form : forms) {
      SCOPED_TRACE(form.empty() ? "the report" : form[0] + (form.size() > 1 ? " " + form[1] : ""));
      std::vector<std::string> arguments = form;
      arguments.insert(arguments.end(), c.search.begin(), c.search.end());
      const Outcome alone = Run(arguments, 1, c.faults);
      for (const unsigned threads : {2u, 3u, 8u}) {
        SCOPED_TRACE(threads);
        const Outcome side = Run(arguments, threads, c.faults);
        EXPECT_TRUE(side.out == alone.out) << side.out.size() << " bytes against " << alone.out.size();
        EXPECT_EQ(side.err, alone.err);
        EXPECT_EQ(side.status, alone.status);
      }
    }
  }
}

// On one thread the calling thread searches; on more, searching threads
// do, as many as given at most, while the calling one writes.
TEST_F(YearsSideBySide, SearchesOnTheThreadsGiven) {
  const std::thread::id caller = std::this_thread::get_id();
  const Outcome alone = Run({"-c", "-t", "07"}, 1, {});
  EXPECT_EQ(alone.threads, std::set<std::thread::id>{caller});
  const Outcome side = Run({"-c", "-t", "07"}, 4, {});
  EXPECT_EQ(side.threads.count(caller), 0u);
  EXPECT_GE(side.threads.size(), 1u);
  EXPECT_LE(side.threads.size(), 4u);
  EXPECT_EQ(side.out, alone.out);
}

// Each index file is opened once, by the catalogue, and searched from that
// opening; every one is closed, searched or not: on one thread or more, a
// search of some years, one that ends at its first find, one that fails.
TEST_F(YearsSideBySide, EachIndexFileIsOpenedOnceAndClosed) {
  const Fault unreadable1994{.kind = CallKind::Read, .pathPart = "ZOK1994", .nth = 2};
  const Case cases[] = {
      {"every year", {"-c", "-t", "07"}, {}},
      {"two years", {"-c", "-t", "07", "-y", "1990,1995"}, {}},
      {"settled at the first find", {"-q", "-s", "ANTENNA"}, {}},
      {"a year that cannot be read", {"-t", "07"}, {unreadable1994}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(threads);
      const Outcome run = Run(c.search, threads, c.faults);
      EXPECT_EQ(run.opened.size(), Years().size());
      for (const auto& [path, times] : run.opened) {
        EXPECT_EQ(times, 1) << path;
        EXPECT_EQ(run.closed.count(path) == 0 ? 0 : run.closed.at(path), 1) << path;
      }
    }
  }
}

// A stop request in the middle of a year ends the search after whole years
// and part of the years in hand, as one thread does at its time; the request
// is taken down once the threads have ended.
TEST_F(YearsSideBySide, AStopRequestInTheMiddleEndsAfterWholeYears) {
  const Fault stop{.kind = CallKind::Read, .pathPart = "ZOK1995", .nth = 5, .effect = Effect::CtrlBreak};
  for (const std::vector<std::string>& search :
       {std::vector<std::string>{"-t", "07"}, {"--lines", "-t", "07"}, {"-c", "-s", "ANTENNA"}}) {
    SCOPED_TRACE(search[0]);
    const Outcome whole = Run(search, 1, {});
    for (const unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(threads);
      const Outcome stopped = Run(search, threads, {stop});
      const std::string told = "zoksearch: stopped by a stop request\n";
      EXPECT_EQ(stopped.status, 2);
      ASSERT_TRUE(stopped.err.ends_with(told)) << stopped.err;
      EXPECT_EQ(whole.err.compare(0, stopped.err.size() - told.size(), stopped.err, 0, stopped.err.size() - told.size()), 0)
          << "the years before tell what they tell in the whole search";
      EXPECT_EQ(whole.out.compare(0, stopped.out.size(), stopped.out), 0) << "not a start of the whole search";
      EXPECT_LT(stopped.out.size(), whole.out.size());
      EXPECT_FALSE(BreakRequested());
    }
  }
}

// A set is spread over threads only when it is large enough to pay for
// them, one a 3 MiB, never over more threads than years or processors.
TEST(ThreadsForYears, FollowsTheSizesOfTheYearsAndTheProcessors) {
  struct Row {
    std::vector<std::uint64_t> sizes;
    unsigned processors;
    unsigned threads;
  };
  const std::uint64_t MiB = 1024 * 1024;
  const Row rows[] = {
      {{SideBySideBytes - 1}, 16, 1},
      {{4 * MiB, 4 * MiB - 1}, 16, 1},
      {{4 * MiB, 4 * MiB}, 16, 2},
      {{12 * MiB, 1, 1}, 16, 3},
      {{100 * MiB, 100 * MiB}, 16, 2},
      {std::vector<std::uint64_t>(24, 20 * MiB), 16, 16},
      {std::vector<std::uint64_t>(24, 20 * MiB), 1, 1},
      {std::vector<std::uint64_t>(24, 20 * MiB), 3, 3},
      {{}, 16, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.sizes) + " on " + std::to_string(row.processors));
    EXPECT_EQ(ThreadsForYears(row.sizes, row.processors), row.threads);
  }
}

}  // namespace
}  // namespace zok::testing
