// Searches from the command line: with --crlf their output is the report
// file that an interactive session of the same search writes, byte for byte;
// the other forms of the output, the limit, the lists, the failures, and the
// usage errors with every exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "support/fault_injector.h"
#include "support/read_paths.h"
#include "support/scenario.h"
#include "support/session.h"

namespace zok::testing {
namespace {

using Files = std::map<std::string, std::string>;

// What one command-line run gave: its exit status and both streams.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string Collected(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  std::string text;
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) text += static_cast<char>(c);
  std::fclose(stream);
  return text;
}

// Runs the arguments as main does, standard output a file; the current
// directory is the same afterwards, whatever --directory did.
Outcome CommandLine(std::vector<std::string> arguments, System* system = nullptr) {
  arguments.insert(arguments.begin(), "zoksearch");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  const auto here = std::filesystem::current_path();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int argc = static_cast<int>(argv.size());
  const int status = system != nullptr ? RunCommandLine(ParseCommandLine(argc, argv.data()), out, err, *system)
                                       : AnswerCommandLine(argc, argv.data(), out, err).value_or(-1);
  std::filesystem::current_path(here);
  return {status, Collected(out), Collected(err)};
}

// ThreeYears, and 1991 with more: ANTENNA in 160 lines (repeats among
// them), so that a string search stops at its limit there; a lone LF, a cut
// line, codes above 127 and lower case; a Ctrl-Z before a last line.
Files Fixture() {
  Files files = ThreeYears();
  std::string year = files["ZOK1991"];
  for (int k = 1; k <= 160; ++k) year += "01 ANTENNA " + std::to_string(k % 140) + "\r\n";
  year += "07 A KEYER\nWITH AN LF\r\n01 " + std::string(260, 'L') + " CUT\r\n";
  year += "44 CAF\x82 \xC4\xC4 \xE1 PROFILE\r\n44 lower case profile\r\n\x1a" "44 AFTER CTRL-Z\r\n";
  files["ZOK1991"] = year;
  files["zok1993"] = "";
  return files;
}

// The report file that an interactive session with these answers writes.
std::string InteractiveReport(const Files& files, const std::string& kindKey, const std::string& typed,
                              const std::string& years) {
  Session session(files);
  session.keys.Type(StartUp);
  session.keys.Type(ToReport());
  session.keys.Type(kindKey + typed + "\r" + years + "\r");
  EXPECT_TRUE(RunsToEndOfScript(session));
  EXPECT_NE(session.ScreenText().find("Exit to DOS"), std::string::npos) << session.ScreenText();
  return session.folder.Read(std::string(ReportName));
}

struct OracleCase {
  const char* name;
  bool samples;  // the sample folder, else the fixture
  std::string kindKey;
  std::string typed;
  std::string years;
  int status;
};

TEST(CommandLineSearch, WithCrLfWritesTheReportFileOfTheSameInteractiveSearch) {
  const OracleCase cases[] = {
      {"lower case typed, two years", true, "s", "dipole", "1990,1995", 0},
      {"all years, newest first", true, "s", "ANTENNA", "", 0},
      {"ALL in small letters", true, "s", "vertical", "all", 0},
      {"the years from the last typed", true, "s", "QUAD", "1995 1978", 0},
      {"found nowhere", true, "s", "XYZZY", "", 1},
      {"a blank alone, limit in some years", true, "s", " ", "1990 1995", 0},
      {"a topic in every year", true, "t", "07", "", 0},
      {"a dated topic, not found in the early years", true, "t", "63", "1978,1999", 0},
      {"the limit stops one year only", false, "s", "antenna", "1990 1991 1995", 0},
      {"a year typed twice, a leading blank", false, "s", "DIPOLE", " 1995 1995", 0},
      {"separators are not examined", false, "s", "KEYER", "1990-1991", 0},
      {"lone LF, cut line, Ctrl-Z", false, "s", "L", "1991", 0},
      {"codes above 127 in the query", false, "s", "caf\x82", "1991", 0},
      {"an empty index file", false, "s", "DIPOLE", "1993", 1},
      {"topic across the line rules", false, "t", "44", "1991,1993", 0},
      {"the menu accepts +7, which no line begins with", false, "t", "+7", "", 1},
  };
  for (const OracleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Files files = c.samples ? SampleIndexes() : Fixture();
    const std::string report = InteractiveReport(files, c.kindKey, c.typed, c.years);
    ASSERT_FALSE(report.empty());
    ScratchFolder folder;
    for (const auto& [name, bytes] : files) folder.Write(name, bytes);
    const std::string option = c.kindKey == "s" ? "--string" : "--topic";
    const Outcome run = CommandLine({"--crlf", option, c.typed, "--years", c.years});
    EXPECT_TRUE(run.out == report) << "command line:\n" << run.out << "\nreport file:\n" << report;
    EXPECT_EQ(run.status, c.status) << run.err;
  }
}

TEST(CommandLineSearch, LinesEndInLfAloneUnlessCrLfIsAsked) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : SampleIndexes()) folder.Write(name, bytes);
  // A blank is in nearly every reference: the output goes out in pieces.
  std::string report = CommandLine({"-s", " ", "--crlf"}).out;
  ASSERT_GT(report.size(), 32u * 1024);
  std::erase(report, '\r');
  EXPECT_EQ(CommandLine({"-s", " "}).out, report);
}

TEST(CommandLineSearch, Utf8WritesTheGlyphsOfTheScreenAndReadsTheStringAsUtf8) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : Fixture()) folder.Write(name, bytes);
  const Outcome run = CommandLine({"-s", "café", "-y", "1991", "--utf8"});
  EXPECT_EQ(run.out,
            "Searching for \"CAFé\"\nSearching in the index for 1991\n\nCAFé ── ß PROFILE\n"
            "Completed search of 1991\n\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(CommandLine({"-s", "café", "-y", "1991", "--utf8", "--crlf"}).out,
            "Searching for \"CAFé\"\r\nSearching in the index for 1991\r\n\r\nCAFé ── ß PROFILE\r\n"
            "Completed search of 1991\r\n\r\n");
  // Without --utf8 the bytes stand as in the index file.
  EXPECT_EQ(CommandLine({"-s", "caf\x82", "-y", "1991"}).out,
            "Searching for \"CAF\x82\"\nSearching in the index for 1991\n\nCAF\x82 \xC4\xC4 \xE1 PROFILE\n"
            "Completed search of 1991\n\n");
}

// Standard output on a terminal, in raw mode so that the bytes read on its
// other side are those written; the locale as LC_ALL names it.
std::string OnATerminal(const std::vector<std::string>& arguments, const char* locale) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_TRUE(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  termios modes{};
  ::tcgetattr(slave, &modes);
  ::cfmakeraw(&modes);
  ::tcsetattr(slave, TCSANOW, &modes);
  const std::string before = std::getenv("LC_ALL") != nullptr ? std::getenv("LC_ALL") : "";
  ::setenv("LC_ALL", locale, 1);
  std::vector<const char*> argv{"zoksearch"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  std::FILE* out = ::fdopen(slave, "w");
  std::FILE* err = std::tmpfile();
  AnswerCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
  std::fclose(out);
  std::fclose(err);
  if (before.empty()) {
    ::unsetenv("LC_ALL");
  } else {
    ::setenv("LC_ALL", before.c_str(), 1);
  }
  // Once the slave side is closed, the master reads what it holds, then EIO.
  std::string shown;
  char block[4096];
  for (ssize_t got; (got = ::read(master, block, sizeof block)) > 0;) shown.append(block, static_cast<std::size_t>(got));
  ::close(master);
  return shown;
}

TEST(CommandLineSearch, OnATerminalNoCodeOfAnIndexLineActsAsAControl) {
  ScratchFolder folder;
  folder.Write("ZOK1990", "01 RING\x07 \x1b[2J\x1b]0;TITLE\x07 TAB\tDEL\x7f CAF\x82 CSI\x9b" "6n\r\n");
  const std::vector<std::string> search = {"-s", "RING", "-y", "1990"};
  struct Case {
    const char* what;
    const char* locale;
    std::vector<std::string> options;
    std::string line;
  };
  const Case cases[] = {
      {"glyphs in a UTF-8 locale", "C.UTF-8", {}, "RING• ←[2J←]0;TITLE• TAB○DEL⌂ CAFé CSI¢6n\n"},
      {"glyphs asked for", "C", {"--utf8"}, "RING• ←[2J←]0;TITLE• TAB○DEL⌂ CAFé CSI¢6n\n"},
      {"escaped in another locale", "C", {},
       "RING\\x07 \\x1B[2J\\x1B]0;TITLE\\x07 TAB\\x09DEL\\x7F CAF\\x82 CSI\\x9B6n\n"},
      {"CR LF kept as line end", "C", {"--crlf"},
       "RING\\x07 \\x1B[2J\\x1B]0;TITLE\\x07 TAB\\x09DEL\\x7F CAF\\x82 CSI\\x9B6n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> arguments = search;
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const std::string shown = OnATerminal(arguments, c.locale);
    const std::string end = c.line.substr(c.line.size() - (c.line.ends_with("\r\n") ? 2 : 1));
    EXPECT_EQ(shown, "Searching for \"RING\"" + end + "Searching in the index for 1990" + end + end + c.line +
                         "Completed search of 1990" + end + end);
  }
  // A file or a pipe keeps the bytes as the report file holds them.
  EXPECT_NE(CommandLine(search).out.find("RING\x07 \x1b[2J\x1b]0;TITLE\x07 TAB\tDEL\x7f CAF\x82 CSI\x9b" "6n\n"),
            std::string::npos);
}

TEST(CommandLineSearch, TheLimitKeepsItsLinesAndTellsStandardErrorWhichYear) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : Fixture()) folder.Write(name, bytes);
  const Outcome run = CommandLine({"-s", "ANTENNA", "-y", "1990 1991 1995"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "zoksearch: Your SEARCHSTRING results in more than 150 articles found in the 1991 index. "
            "Please modify your SEARCHSTRING to narrow your search.\n");
  EXPECT_NE(run.out.find("ANTENNA 139\nANTENNA 0\n\nSearching for"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Completed search of 1991"), std::string::npos);
  EXPECT_NE(run.out.find("Completed search of 1990"), std::string::npos);
}

TEST(CommandLineSearch, ListsTheYearsAndTheTopics) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : Fixture()) folder.Write(name, bytes);
  std::filesystem::create_directory("empty");
  const Outcome years = CommandLine({"--list-years"});
  EXPECT_EQ(years.out, "1990\n1991\n1993\n1995\n");
  EXPECT_EQ(years.status, 0);
  const Outcome none = CommandLine({"--list-years", "-C", "empty"});
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "zoksearch: no index files ZOK1977 to ZOK2000 in 'empty'\n");
  EXPECT_EQ(none.status, 1);
  const Outcome topics = CommandLine({"--list-topics"});
  EXPECT_EQ(topics.status, 0);
  EXPECT_EQ(std::count(topics.out.begin(), topics.out.end(), '\n'), 63);
  EXPECT_EQ(topics.out.substr(0, 35), "01 Antennas and Transmission Lines\n");
  EXPECT_NE(topics.out.find("\n52 OP-ED (Years 1990 and above)\n"), std::string::npos);
  EXPECT_EQ(topics.out.substr(topics.out.size() - 31), "\n63 Technical (1995 and above)\n");
}

// The usage line that follows every usage error.
constexpr std::string_view UsageLines =
    "Usage: zoksearch [-s TEXT | -t NN] [-y LIST] [-C DIR] [--crlf] [--utf8]\n"
    "Try 'zoksearch --help' for more information.\n";

struct StatusCase {
  std::vector<std::string> arguments;
  int status;
  std::string message;  // the first line on standard error, without "zoksearch: "; empty for none
  bool usage;           // the usage line follows
};

TEST(CommandLineSearch, ExitStatusesAndErrorsNameWhatIsWrong) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : ThreeYears()) folder.Write(name, bytes);
  std::filesystem::create_directory("empty");
  const std::string available = " (available years: 1990 1991 1995)";
  const StatusCase cases[] = {
      {{"-s", "dipole"}, 0, "", false},
      {{"--topic=07", "--years=1995"}, 0, "", false},
      {{"-t07", "-y1990", "-C."}, 0, "", false},
      {{"-s", "nosuch"}, 1, "", false},
      {{"-t", "63"}, 1, "", false},
      {{"--bogus"}, 2, "unknown option '--bogus'", true},
      {{"-h"}, 2, "unknown option '-h'", true},
      {{"--Version"}, 2, "unknown option '--Version'", true},
      {{"ZOK1990"}, 2, "unexpected argument 'ZOK1990'", true},
      {{""}, 2, "unexpected argument ''", true},
      {{"--version", "x"}, 2, "unexpected argument 'x'", true},
      {{"--help", "--version"}, 2, "'--version' cannot go with '--help'", true},
      {{"-s"}, 2, "option '-s' needs a value", true},
      {{"-t", "07", "--years"}, 2, "option '--years' needs a value", true},
      {{"-s", "a", "--crlf=yes"}, 2, "option '--crlf' takes no value", true},
      {{"-s", "a", "--string", "b"}, 2, "option '--string' given twice", true},
      {{"-s", "a", "-t", "07"}, 2, "'-t' cannot go with '-s'", true},
      {{"-y", "1990"}, 2, "'-y' needs --string or --topic", true},
      {{"--list-years", "--crlf"}, 2, "'--crlf' cannot go with '--list-years'", true},
      {{"--list-topics", "-C", "empty"}, 2, "'-C' cannot go with '--list-topics'", true},
      {{"-s", ""}, 2, "the search string is empty", true},
      {{"-s", std::string(81, 'A')}, 2, "search string of 81 characters is too long; the prompt takes 80", true},
      {{"-s", "A\tB"}, 2, "search string 'A\tB' holds a control character, which the prompt does not take", true},
      {{"-s", "\xff", "--utf8"}, 2,
       "search string '\xff' is no UTF-8 text of characters that an index file can hold", true},
      {{"-s", "a", "-y", std::string(127, '1')}, 2,
       "year list of 127 characters is too long; the prompt takes 126", true},
      {{"-t", "7"}, 2, "bad topic '7': a topic is two digits 01 to 63 (see --list-topics)", true},
      {{"-t", "64"}, 2, "bad topic '64': a topic is two digits 01 to 63 (see --list-topics)", true},
      {{"-t", "00"}, 2, "bad topic '00': a topic is two digits 01 to 63 (see --list-topics)", true},
      {{"-t", "ab"}, 2, "bad topic 'ab': a topic is two digits 01 to 63 (see --list-topics)", true},
      {{"-t", "0701234"}, 2, "bad topic '0701234': a topic is two digits 01 to 63 (see --list-topics)", true},
      {{"-s", "a", "-y", "2001"}, 2, "no index file for 2001" + available, true},
      {{"-s", "a", "-y", "1977,1990,1993"}, 2, "no index file for 1977, 1993" + available, true},
      {{"-s", "a", "-y", "1990, 1995"}, 2,
       "bad year list '1990, 1995': years of four digits, one blank or comma between them, or ALL", true},
      {{"-s", "a", "-y", "1990 "}, 2,
       "bad year list '1990 ': years of four digits, one blank or comma between them, or ALL", true},
      {{"-s", "a", "-C", "nosuchdir"}, 2, "run-time error 003: path not found: nosuchdir", false},
      {{"-s", "a", "-C", "empty"}, 2, "no index files ZOK1977 to ZOK2000 in 'empty'", false},
  };
  for (const StatusCase& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += " [" + argument + "]";
    SCOPED_TRACE(shown);
    const Outcome run = CommandLine(c.arguments);
    EXPECT_EQ(run.status, c.status);
    const std::string message = c.message.empty() ? "" : "zoksearch: " + c.message + "\n";
    EXPECT_EQ(run.err, message + std::string(c.usage ? UsageLines : ""));
    if (c.status == 2) {
      EXPECT_EQ(run.out, "");
    }
  }
}

TEST(CommandLineSearch, AFailureNamesTheFileAndItsCodeAfterTheWholeLinesWritten) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : ThreeYears()) folder.Write(name, bytes);
  // 1995 is searched first and whole; reading 1990 fails.
  HostSystem host;
  ReadingSystem blocks(host);
  FaultInjector faulty(blocks, Fault{.kind = CallKind::Read, .pathPart = "ZOK1990"});
  const Outcome run = CommandLine({"-t", "07", "-y", "1990 1995"}, &faulty);
  EXPECT_TRUE(faulty.Hit());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "zoksearch: run-time error 154: read fault: ZOK1990\n");
  EXPECT_EQ(run.out,
            "Searching for \"Hints and Kinks\"\nSearching in the index for 1995\n\nA KEYER HINT 1995\n"
            "Completed search of 1995\n\n"
            "Searching for \"Hints and Kinks\"\nSearching in the index for 1990\n\n");
}

TEST(CommandLineSearch, AnOutputThatTakesNothingIsAFailureOfStandardOutput) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : ThreeYears()) folder.Write(name, bytes);
  for (const char* kind : {"--topic", "--list-years", "--list-topics"}) {
    SCOPED_TRACE(kind);
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    const char* argv[] = {"zoksearch", kind, "07"};
    EXPECT_EQ(AnswerCommandLine(std::string_view(kind) == "--topic" ? 3 : 2, argv, full, err), 2);
    std::fclose(full);
    EXPECT_EQ(Collected(err), "zoksearch: run-time error 101: disk full: standard output\n");
  }
}

TEST(CommandLineSearch, StandardOutputOnAnIndexFileIsRefusedAndTheFileKept) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : ThreeYears()) folder.Write(name, bytes);
  const std::string before = folder.Read("ZOK1990");
  std::FILE* index = std::fopen("ZOK1990", "a");  // as the shell's >> ZOK1990
  ASSERT_NE(index, nullptr);
  std::FILE* err = std::tmpfile();
  const char* argv[] = {"zoksearch", "-t", "07"};
  EXPECT_EQ(AnswerCommandLine(3, argv, index, err), 2);
  std::fclose(index);
  EXPECT_EQ(Collected(err), "zoksearch: run-time error 005: access denied or not a plain file: standard output\n");
  EXPECT_EQ(folder.Read("ZOK1990"), before);
}

}  // namespace
}  // namespace zok::testing
