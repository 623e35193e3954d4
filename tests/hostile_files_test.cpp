// Index files that no data supplier should send: empty ones, control bytes,
// endless lines, and names of index files that are no files at all. Each is
// read by the line rules and searched like any other.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/session.h"

namespace zok::testing {
namespace {

constexpr std::string_view Report = "REPORT.TXT";
constexpr std::string_view Topic01 = "Antennas and Transmission Lines";

// The search and what it was asked for: a topic search of 01, or a string
// search of the text as typed.
struct Search {
  bool topic;
  std::string typed;
};

const Search TopicOne{true, "01"};

std::string Query(const Search& search) {
  if (search.topic) return std::string(Topic01);
  std::string query = search.typed;
  for (char& c : query) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return query;
}

// One year's block of the report for a search that found these lines.
std::string YearBlock(const Search& search, const std::string& year, const std::vector<std::string>& found) {
  std::string block = "Searching for \"" + Query(search) + "\"\r\nSearching in the index for " + year + "\r\n\r\n";
  for (const std::string& line : found) block += line + "\r\n";
  if (found.empty()) block += Query(search) + " not found in " + year + "\r\n";
  return block + "Completed search of " + year + "\r\n\r\n";
}

struct SearchRun {
  ProgramStop stop;
  std::string report;
  std::string screen;
};

// Searches all available years into the report file, then exits.
SearchRun SearchAll(Session& session, const Search& search) {
  session.keys.Type("  f" + std::string(Report) + "\r");
  session.keys.Type(search.topic ? "t" + search.typed + "\r" : "s" + search.typed + "\r");
  session.keys.Type("\re");
  SearchRun run;
  run.stop = session.Run();
  run.report = session.folder.Read(std::string(Report));
  run.screen = session.ScreenText();
  return run;
}

std::string Bytes(int from, int to) {
  std::string bytes;
  for (int b = from; b <= to; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Each byte value from..to on a line of its own, filed under 01.
std::string OneLinePerByte(int from, int to) {
  std::string bytes;
  for (int b = from; b <= to; ++b) bytes += "01 " + std::string(1, static_cast<char>(b)) + "\r\n";
  return bytes;
}

std::vector<std::string> EachByte(int from, int to) {
  std::vector<std::string> lines;
  for (int b = from; b <= to; ++b) lines.emplace_back(1, static_cast<char>(b));
  return lines;
}

struct HostileCase {
  std::string name;
  std::string bytes;
  Search search;
  std::vector<std::string> found;
};

std::vector<HostileCase> Cases() {
  using namespace std::string_literals;
  const std::string longLine(10'000'000, 'Q');
  // Bytes 0 to 25 each on a line: the line of byte 13 ends at that byte,
  // and the CR LF after it is an empty line of its own; byte 26 (Ctrl-Z)
  // ends the file after "01 ".
  std::vector<std::string> lowBytes = EachByte(0, 12);
  lowBytes.emplace_back();
  for (const std::string& line : EachByte(14, 25)) lowBytes.push_back(line);
  lowBytes.emplace_back();
  return {
      {"empty file", "", TopicOne, {}},
      {"empty file, string search", "", {false, "a"}, {}},
      {"only Ctrl-Z", "\x1a", TopicOne, {}},
      {"only Ctrl-Z, string search", "\x1a", {false, "a"}, {}},
      {"only CRs", "\r\r\r\r\r", TopicOne, {}},
      {"only CRs, string search", "\r\r\r\r\r", {false, " "}, {}},
      {"a topic code alone, then CRs", "01\r\r\r", TopicOne, {""}},
      {"one line of 10 MB", "01 " + longLine + "\r\n01 NEXT\r\n", TopicOne, {std::string(252, 'Q'), "NEXT"}},
      {"one line of 10 MB, string search", "01 " + longLine + "\r\n01 NEXT\r\n", {false, "q"},
       {std::string(252, 'Q')}},
      {"one line of 10 MB without a line end", "01 " + longLine, TopicOne, {std::string(252, 'Q')}},
      {"NUL bytes", "01 A\0B\r\n\0\0\0\r\n01 \0\r\n\0"s, TopicOne, {"A\0B"s, "\0"s}},
      {"NUL bytes, string search", "01 A\0B\r\n\0\0\0\r\n01 \0\r\n\0"s, {false, "b"}, {"A\0B"s}},
      // The bytes 0 to 255 in a row: a CR at 13 ends the first line, the
      // line of bytes 14 to 25 is not under 01, and byte 26 ends the file.
      {"every byte value in a row", "01 " + Bytes(0, 255), TopicOne, {Bytes(0, 12)}},
      {"every byte value in a row, string search after the Ctrl-Z", "01 " + Bytes(0, 255) + "\r\n01 Z\r\n",
       {false, "\xe9"}, {}},
      {"bytes 0 to 255 on lines of their own, up to the Ctrl-Z", OneLinePerByte(0, 255), TopicOne, lowBytes},
      {"bytes 27 to 255 on lines of their own", OneLinePerByte(27, 255), TopicOne, EachByte(27, 255)},
      // Characters 128 to 255 match only themselves; a lower-case letter in
      // the file is never found.
      {"bytes 27 to 255, string search", OneLinePerByte(27, 255), {false, "\x82"}, {"\x82"}},
      {"bytes 27 to 255, string search of a letter", OneLinePerByte(27, 255), {false, "q"}, {"Q"}},
  };
}

TEST(HostileIndexFiles, GiveTheResultsOfTheLineRules) {
  for (const HostileCase& hostile : Cases()) {
    SCOPED_TRACE(hostile.name);
    Session session({{"ZOK1990", hostile.bytes}});
    const SearchRun run = SearchAll(session, hostile.search);
    EXPECT_EQ(run.stop.exitCode, 0) << run.stop.message << run.screen;
    EXPECT_TRUE(run.report == YearBlock(hostile.search, "1990", hostile.found))
        << "report of " << run.report.size() << " bytes, expected "
        << YearBlock(hostile.search, "1990", hostile.found).size();
  }
}

// A hang here would stop the whole test run: the watchdog ends it instead.
class Watchdog {
 public:
  explicit Watchdog(unsigned seconds) {
    std::signal(SIGALRM, [](int) {
      constexpr char Message[] = "hung: the probe of the index files waited\n";
      [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, Message, sizeof Message - 1);
      ::_exit(1);
    });
    ::alarm(seconds);
  }
  ~Watchdog() {
    ::alarm(0);
    std::signal(SIGALRM, SIG_DFL);
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
};

void MakeFifo(const Session& session, const std::string& name) {
  ASSERT_EQ(::mkfifo((session.folder.path() / name).c_str(), 0666), 0);
}

TEST(HostileIndexFiles, NamesOfIndexFilesThatAreNoFilesAreLeftOut) {
  const Watchdog watchdog(20);
  Session session({{"ZOK1990", IndexFile({"01 A DIPOLE"})}});
  std::filesystem::create_directory(session.folder.path() / "ZOK1991");
  MakeFifo(session, "ZOK1992");
  const SearchRun run = SearchAll(session, TopicOne);
  EXPECT_EQ(run.stop.exitCode, 0) << run.stop.message << run.screen;
  // All years are 1990 alone.
  EXPECT_EQ(run.report, YearBlock(TopicOne, "1990", {"A DIPOLE"}));
}

TEST(HostileIndexFiles, OnlyNamesThatAreNoFilesMeanNoIndex) {
  const Watchdog watchdog(20);
  Session session;
  std::filesystem::create_directory(session.folder.path() / "ZOK1991");
  MakeFifo(session, "ZOK1992");
  session.keys.Type(" ");
  const ProgramStop stop = session.Run();
  EXPECT_EQ(stop.exitCode, 0) << stop.message;
  EXPECT_EQ(session.Row(1), "There are no ZOK Index files on the default");
  EXPECT_EQ(session.Row(5), "start over.");
  EXPECT_EQ(session.keys.KeysLeft(), 0u);
}

}  // namespace
}  // namespace zok::testing
