// Searches from the command line: with --crlf their output is the report
// file that an interactive session of the same search writes, byte for byte;
// the other forms of the output, the limit, the lists, the failures, and the
// usage errors with every exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "check/index_check.h"
#include "command_line/command_line.h"
#include "driver/driver.h"
#include "query/topic_table.h"
#include "support/captured_stream.h"
#include "support/fault_injector.h"
#include "support/read_paths.h"
#include "support/samples_note.h"
#include "support/scenario.h"
#include "support/session.h"
#include "support/unreadable_pages.h"
#include "system/forwarding_system.h"
#include "system/host_system.h"
#include "text/cp437.h"
#include "text/escaped.h"

namespace zok::testing {
namespace {

using Files = std::map<std::string, std::string>;

// The codes as the output of a UTF-8 locale shows them: codes 128 to 255 as
// the UTF-8 of their glyphs, the others as they stand.
std::string Utf8FromCodes(std::string_view codes) {
  // Glyphs come out as one or more bytes, so the result may be longer than the input: the four
  // codes of "CAF\x82" become the five bytes of "CAFé". Control codes stay raw, which is what
  // --utf8 output to a file is compared with further down.
  std::string text;
  for (const char c : codes) {
    // The cast matters where char is signed: there \x82 is a negative number, which would pass as
    // less than 128 and be appended as a bare byte instead of as é.
    if (static_cast<unsigned char>(c) < 128) {
      text += c;
    } else {
      AppendGlyphUtf8(text, static_cast<unsigned char>(c));
    }
  }
  return text;
}

// What one command-line run gave: its exit status and both streams.
struct Outcome {
  // The exit status: 0 when something was found, 1 when nothing was, 2 for an error, and -1 when
  // AnswerCommandLine gave no status at all, a value that no case expects.
  int status;
  std::string out;
  std::string err;
};

// Runs the arguments as main does in a locale of the character set,
// standard output a file; the current directory is the same afterwards,
// whatever --directory did.
Outcome CommandLine(std::vector<std::string> arguments, System* system = nullptr,
                    std::string_view charset = AsciiCharset) {
  // The program's name goes in before the pointers are taken. An insertion afterwards would move
  // the strings, and the pointers from c_str() would no longer be valid.
  arguments.insert(arguments.begin(), "zoksearch");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  // Kept because -C changes the directory of the whole process, while the tests go on to use names
  // relative to the scratch folder, such as "empty" or "ZOK1990".
  const auto here = std::filesystem::current_path();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int argc = static_cast<int>(argv.size());
  // With a System of the test's own, parsing and running are called one after the other, so that
  // faults and counters can be put under the run. Without one, AnswerCommandLine does the whole
  // work, and an empty answer becomes -1.
  const int status = system != nullptr ? RunCommandLine(ParseCommandLine(argc, argv.data(), charset), out, err, *system)
                                       : AnswerCommandLine(argc, argv.data(), out, err, charset).value_or(-1);
  std::filesystem::current_path(here);
  return {status, Collected(out), Collected(err)};
}

// ThreeYears, and 1991 with more: ANTENNA in 160 lines (repeats among
// them), so that a string search stops at its limit there; a lone LF, a cut
// line, codes above 127 and lower case; a Ctrl-Z before a last line.
Files Fixture() {
  // Built on ThreeYears, so 1990 and 1995 stay as they are there, and 1991 keeps its own lines in
  // front of the added ones. The tests of the limit and of odd bytes therefore ask for 1991.
  Files files = ThreeYears();
  std::string year = files["ZOK1991"];
  // The number wraps at 140: k = 1 and k = 141 both write "ANTENNA 1", so the last 20 lines repeat
  // earlier ones byte for byte. The 160 lines exceed the 150 that the limit's message speaks of.
  for (int k = 1; k <= 160; ++k) year += "01 ANTENNA " + std::to_string(k % 140) + "\r\n";
  // The LF inside the KEYER line has no CR before it, so the text tells whether a line end is
  // taken to be LF alone or CR LF. The line of 260 letters L carries its " CUT" at the far end,
  // where a cut shows.
  year += "07 A KEYER\nWITH AN LF\r\n01 " + std::string(260, 'L') + " CUT\r\n";
  // The literal is split after \x1a because a hex escape takes in all the hex digits that follow:
  // "\x1a44" would be one escape and not Ctrl-Z followed by the topic code 44.
  year += "44 CAF\x82 \xC4\xC4 \xE1 PROFILE\r\n44 lower case profile\r\n\x1a" "44 AFTER CTRL-Z\r\n";
  files["ZOK1991"] = year;
  // An empty file under a small-letter name. --list-years must still show 1993, and a search of
  // that year must end as found nowhere, with status 1, and not as an error.
  files["zok1993"] = "";
  return files;
}

// The report file that an interactive session with these answers writes.
std::string InteractiveReport(const Files& files, const std::string& kindKey, const std::string& typed,
                              const std::string& years) {
  // The session works on its own set of the files, and the report is read back from the session's
  // folder. The callers' scratch folder plays no part here.
  Session session(files);
  session.keys.Type(StartUp);
  session.keys.Type(ToReport());
  // The order of the keys is that of the prompts: the key for the kind of search takes no Return,
  // the search string or topic and the years each do. Empty years send a bare Return, which asks
  // for all years.
  session.keys.Type(kindKey + typed + "\r" + years + "\r");
  // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a function that
  // gives back a string cannot do. A script that went astray is reported here, and the caller then
  // checks the report for being empty.
  EXPECT_TRUE(RunsToEndOfScript(session));
  EXPECT_NE(session.ScreenText().find("Exit to DOS"), std::string::npos) << session.ScreenText();
  return session.folder.Read(std::string(ReportName));
}

// The expected output is not written out in the cases: it is the report of an interactive session
// with the same answers. Just the exit status has to be given by hand, since a session has none to
// compare with.
struct OracleCase {
  const char* name;
  bool samples;  // the sample folder, else the fixture
  std::string kindKey;
  std::string typed;
  std::string years;  // typed at the years prompt
  int status;
  // For forms that --years takes and that are typed differently at the prompt: "1990-1991" on the
  // command line stands against "1990 1991" typed. Without a value the typed years serve for both.
  std::optional<std::string> listed{};  // given to --years when not the same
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
      {"a year listed twice is searched once, a leading blank", false, "s", "DIPOLE", "1995", 0, " 1995 1995"},
      {"a range, newest first", false, "s", "KEYER", "1990 1991", 0, "1990-1991"},
      {"a comma and blanks between the years", true, "s", "DIPOLE", "1990 1995", 0, "1990 ,  1995"},
      {"lone LF, cut line, Ctrl-Z", false, "s", "L", "1991", 0},
      {"codes above 127 in the query", false, "s", "caf\x82", "1991", 0},
      {"an empty index file", false, "s", "DIPOLE", "1993", 1},
      {"topic across the line rules", false, "t", "44", "1991,1993", 0},
      {"the menu accepts +7, which no line begins with", false, "t", "+7", "", 1},
  };
  for (const OracleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Files files = c.samples ? SampleIndexes() : Fixture();
    // The session runs to its end before the scratch folder for the command line is made, so the
    // two searches do not share a folder, and the report file cannot be among the files the
    // command line sees.
    const std::string report = InteractiveReport(files, c.kindKey, c.typed, c.years);
    // Two empty strings would compare equal, so a session that wrote no report could make the
    // comparison below pass without having tested anything.
    ASSERT_FALSE(report.empty());
    ScratchFolder folder;
    for (const auto& [name, bytes] : files) folder.Write(name, bytes);
    const std::string option = c.kindKey == "s" ? "--string" : "--topic";
    // When the case types no years, --years is still given, with an empty value, which has to mean
    // all years just as a bare Return at the prompt does.
    const Outcome run = CommandLine({"--crlf", option, c.typed, "--years", c.listed.value_or(c.years)});
    EXPECT_TRUE(run.out == report) << "command line:\n" << run.out << "\nreport file:\n" << report;
    EXPECT_EQ(run.status, c.status) << run.err;
  }
}

TEST(CommandLineSearch, LinesEndInLfAloneUnlessCrLfIsAsked) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : SampleIndexes()) folder.Write(name, bytes);
  // A blank is in nearly every reference: the output goes out in pieces.
  std::string report = CommandLine({"-s", " ", "--crlf"}).out;
  // This guards the premise of the test: if the samples shrank until the output fitted in one
  // piece, the comparison would still pass but would no longer cover output that is written in
  // pieces.
  ASSERT_GT(report.size(), 32u * 1024);
  // With the CRs taken out, both outputs must be equal, so --crlf may add CRs and change nothing
  // else. A CR left over in the plain output would fail the comparison.
  std::erase(report, '\r');
  EXPECT_EQ(CommandLine({"-s", " "}).out, report);
}

TEST(CommandLineSearch, Utf8WritesTheGlyphsOfTheScreenAndReadsTheStringAsUtf8) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : Fixture()) folder.Write(name, bytes);
  // The é of this literal is the two bytes C3 A9. It has to become the single code \x82 to match
  // the line "44 CAF\x82" of the fixture, and it goes back to two bytes in the output. The heading
  // shows that a, c and f are made capitals while é stays small.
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

// A locale whose character set is neither UTF-8 nor ASCII: the search
// string is read in it and the codes above 127 are written in it, unless
// an encoding is chosen; JSON stays UTF-8.
TEST(CommandLineSearch, TheLocalesCharacterSetIsReadAndWritten) {
  ScratchFolder folder;
  // The second line mixes codes that Latin-1 can and cannot show: \xE1 is ß, which Latin-1 has as
  // \xDF, while \xB1 (▒) and \xC4 (─) have no place in it and must come out as the escapes \xB1
  // and \xC4, spelled in characters.
  folder.Write("ZOK1995", "44 CAF\x82 PROFILE\r\n44 GRID \xB1 \xE1 \xC4\r\n");
  struct Case {
    const char* what;
    std::string_view charset;
    std::vector<std::string> arguments;
    int status;
    std::string out;
    // The first line of the message without the "zoksearch: " before it; left out where standard
    // error must stay empty.
    std::string err{};
  };
  // The é that the index holds as \x82 is \xE9 in Latin-1. A byte \x82 in this output would mean
  // that the line went out unconverted.
  const std::string latin1 = "1995\t44\tCAF\xE9 PROFILE\n";
  // Shared by a search string and a topic. A topic is two digits and needs no conversion to be
  // read, yet it is refused as well, because the references found would have to be written in the
  // set. JSON of a topic succeeds, as neither its input nor its output needs the set.
  const std::string refused =
      "the locale's character set 'ZOK-NO-SUCH-SET' cannot be converted; use --encoding=cp437 or utf8";
  // The byte \xA4 serves twice. In Latin-1 it is a whole character, ¤, which CP437 lacks; in
  // EUC-JP it is the first byte of a two-byte character, so alone it is no valid text. The two
  // cases must give different messages.
  const Case cases[] = {
      {"a Latin-1 letter", "ISO-8859-1", {"--lines", "-s", "caf\xE9"}, 0, latin1},
      {"the report", "ISO-8859-1", {"-s", "\xE9"}, 0,
       "Searching for \"\xE9\"\nSearching in the index for 1995\n\nCAF\xE9 PROFILE\nCompleted search of 1995\n\n"},
      {"glyphs Latin-1 lacks are escaped", "ISO-8859-1", {"--lines", "-s", "grid"}, 0,
       "1995\t44\tGRID \\xB1 \xDF \\xC4\n"},
      {"a Latin-1 letter CP437 lacks", "ISO-8859-1", {"-s", "\xA4"}, 2, "",
       "'\\xA4' has no CP437 form; index files hold CP437 characters only"},
      {"CP437 chosen", "ISO-8859-1", {"--lines", "--encoding=cp437", "-s", "caf\x82"}, 0,
       "1995\t44\tCAF\x82 PROFILE\n"},
      {"UTF-8 chosen", "ISO-8859-1", {"--lines", "--utf8", "-s", "caf\xC3\xA9"}, 0, "1995\t44\tCAF\xC3\xA9 PROFILE\n"},
      {"JSON", "ISO-8859-1", {"--json", "-s", "caf\xE9"}, 0,
       "{\"year\":1995,\"topic\":\"44\",\"topic_name\":\"ZOK Profiles\",\"reference\":\"CAF\xC3\xA9 PROFILE\"}\n"},
      {"a cut character of a multibyte set", "EUC-JP", {"-s", "\xA4"}, 2, "",
       "search string '\\xA4' is not EUC-JP text"},
      {"a set iconv lacks", "ZOK-NO-SUCH-SET", {"-s", "caf"}, 2, "", refused},
      {"a set iconv lacks, topic", "ZOK-NO-SUCH-SET", {"-t", "44"}, 2, "", refused},
      {"a set iconv lacks, CP437 chosen", "ZOK-NO-SUCH-SET", {"--lines", "--encoding=cp437", "-s", "caf\x82"}, 0,
       "1995\t44\tCAF\x82 PROFILE\n"},
      {"a set iconv lacks, JSON of a topic", "ZOK-NO-SUCH-SET", {"--json", "-t", "44", "-y", "1995"}, 0,
       "{\"year\":1995,\"topic\":\"44\",\"topic_name\":\"ZOK Profiles\",\"reference\":\"CAF\xC3\xA9 PROFILE\"}\n"
       "{\"year\":1995,\"topic\":\"44\",\"topic_name\":\"ZOK Profiles\",\"reference\":\"GRID \xE2\x96\x92 \xC3\x9F "
       "\xE2\x94\x80\"}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome run = CommandLine(c.arguments, nullptr, c.charset);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    // The message is cut before the usage lines, line break included. If no usage followed, find
    // would give npos, the whole text with its line break would remain, and the comparison would
    // fail, so a case with a message here also asks for the usage lines.
    EXPECT_EQ(run.err.substr(0, run.err.find("\nUsage:")), c.err.empty() ? "" : "zoksearch: " + c.err);
  }
}

// Standard output on a terminal, in raw mode so that the bytes read on its
// other side are those written; the locale's character set as named.
std::string OnATerminal(const std::vector<std::string>& arguments, std::string_view charset) {
  // O_NOCTTY, here and for the slave side, keeps the new terminal from becoming the controlling
  // terminal of the test process.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  // The order is required: the slave side can be opened after grantpt and unlockpt have succeeded
  // on the master, and the && keeps a failed step from being followed by the next.
  EXPECT_TRUE(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  // In its usual mode a terminal turns a written LF into CR LF. The tests tell "\n" from "\r\n" in
  // what they read, so that output processing has to be off before anything is written.
  termios modes{};
  ::tcgetattr(slave, &modes);
  ::cfmakeraw(&modes);
  ::tcsetattr(slave, TCSANOW, &modes);
  std::vector<const char*> argv{"zoksearch"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  // The stream takes over the descriptor, so fclose(out) both writes what is still buffered and
  // closes the slave side. The descriptor must not be closed a second time.
  std::FILE* out = ::fdopen(slave, "w");
  std::FILE* err = std::tmpfile();
  // The whole output is written before the first read from the master, in the same thread. It must
  // therefore be short enough for the terminal to hold unread, or the write would wait for a
  // reader that comes later; the index files of these tests have a line or two of text.
  AnswerCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, charset);
  std::fclose(out);
  std::fclose(err);
  // Once the slave side is closed, the master reads what it holds, then EIO.
  std::string shown;
  char block[4096];
  for (ssize_t got; (got = ::read(master, block, sizeof block)) > 0;) shown.append(block, static_cast<std::size_t>(got));
  ::close(master);
  return shown;
}

TEST(CommandLineSearch, OnATerminalNoCodeOfAnIndexLineActsAsAControl) {
  ScratchFolder folder;
  // Codes that a terminal would act on: \x07 rings the bell, ESC [2J clears the screen, ESC ]0; up
  // to \x07 sets the window title, and \x9b is a one-byte form of ESC [, so that \x9b followed by
  // 6n asks for the cursor's position. The literal is split before the 6 because 6 is a hex digit.
  folder.Write("ZOK1990", "01 RING\x07 \x1b[2J\x1b]0;TITLE\x07 TAB\tDEL\x7f CAF\x82 CSI\x9b" "6n\r\n");
  // Colour is off so that no marks, which begin with an escape code themselves, stand in the
  // expected text.
  const std::vector<std::string> search = {"-s", "RING", "-y", "1990", "--color=never"};
  struct Case {
    const char* what;
    std::string_view charset;
    std::vector<std::string> options;
    std::string line;
  };
  // On a terminal the locale decides what can be shown, and --encoding=cp437 does not change that:
  // the two Latin-1 cases expect the same line, é as \xE9, ¢ as \xA2 and the control codes as
  // escapes. In UTF-8 the control codes have glyphs too, such as ← for \x1b and ○ for the tab.
  const Case cases[] = {
      {"glyphs in a UTF-8 locale", Utf8Charset, {}, "RING• ←[2J←]0;TITLE• TAB○DEL⌂ CAFé CSI¢6n\n"},
      {"glyphs asked for", AsciiCharset, {"--utf8"}, "RING• ←[2J←]0;TITLE• TAB○DEL⌂ CAFé CSI¢6n\n"},
      {"glyphs in a Latin-1 locale", "ISO-8859-1", {},
       "RING\\x07 \\x1B[2J\\x1B]0;TITLE\\x07 TAB\\x09DEL\\x7F CAF\xE9 CSI\xA2" "6n\n"},
      {"glyphs in a Latin-1 locale, CP437 chosen", "ISO-8859-1", {"--encoding=cp437"},
       "RING\\x07 \\x1B[2J\\x1B]0;TITLE\\x07 TAB\\x09DEL\\x7F CAF\xE9 CSI\xA2" "6n\n"},
      {"escaped in another locale", AsciiCharset, {},
       "RING\\x07 \\x1B[2J\\x1B]0;TITLE\\x07 TAB\\x09DEL\\x7F CAF\\x82 CSI\\x9B6n\n"},
      {"CR LF kept as line end", AsciiCharset, {"--crlf"},
       "RING\\x07 \\x1B[2J\\x1B]0;TITLE\\x07 TAB\\x09DEL\\x7F CAF\\x82 CSI\\x9B6n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> arguments = search;
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const std::string shown = OnATerminal(arguments, c.charset);
    // The line end is taken from the expected line itself: its last two characters for the --crlf
    // case, otherwise the last one. The heading lines and the empty lines must end in the same way
    // as the find.
    const std::string end = c.line.substr(c.line.size() - (c.line.ends_with("\r\n") ? 2 : 1));
    EXPECT_EQ(shown, "Searching for \"RING\"" + end + "Searching in the index for 1990" + end + end + c.line +
                         "Completed search of 1990" + end + end);
  }
  // A file or a pipe keeps the bytes as the report file holds them.
  EXPECT_NE(CommandLine(search).out.find("RING\x07 \x1b[2J\x1b]0;TITLE\x07 TAB\tDEL\x7f CAF\x82 CSI\x9b" "6n\n"),
            std::string::npos);
}

TEST(CommandLineSearch, OnATerminalOnlyTheColourMarksActAndTheLinesAreShownAsTheReport) {
  ScratchFolder folder;
  folder.Write("ZOK1990", "01 RING\x07 \x1b[2J CAF\x82\r\n");
  const std::string on(MatchStart);
  const std::string off(MatchEnd);
  // The string is typed in small letters and the mark encloses RING as the file holds it. The same
  // word in the heading stays unmarked, and the \x07 directly after the mark is still escaped.
  EXPECT_EQ(OnATerminal({"-s", "ring", "-y", "1990", "--color=always"}, AsciiCharset),
            "Searching for \"RING\"\nSearching in the index for 1990\n\n" + on + "RING" + off +
                "\\x07 \\x1B[2J CAF\\x82\nCompleted search of 1990\n\n");
  EXPECT_EQ(OnATerminal({"--lines", "-s", "ring", "-y", "1990", "--color=never"}, Utf8Charset),
            "1990\t01\tRING\xe2\x80\xa2 \xe2\x86\x90[2J CAF\xc3\xa9\n");
  EXPECT_EQ(OnATerminal({"--lines", "-s", "ring", "-y", "1990", "--color=always"}, AsciiCharset),
            "1990\t01\t" + on + "RING" + off + "\\x07 \\x1B[2J CAF\\x82\n");
  EXPECT_EQ(OnATerminal({"--json", "-s", "ring", "-y", "1990", "--color=always"}, AsciiCharset),
            "{\"year\":1990,\"topic\":\"01\",\"topic_name\":\"Antennas and Transmission Lines\","
            "\"reference\":\"RING\\u0007 \\u001b[2J CAF\xc3\xa9\"}\n");
}

// A reference that holds the very bytes of the colour marks gets them
// escaped, on a terminal and in every form: only the marks of the found
// text act.
TEST(CommandLineSearch, OnATerminalTheBytesOfAMarkInAReferenceAreEscaped) {
  ScratchFolder folder;
  const std::string on(MatchStart);
  const std::string off(MatchEnd);
  folder.Write("ZOK1990", "01 RING " + on + "FAKE" + off + " END\r\n");
  // The bytes of the two marks as they must appear when they come from the file: the escape code
  // spelled out, the rest of the mark as plain text. The FAKE between them is thus not coloured.
  const std::string shown = "\\x1B[01;31m\\x1B[KFAKE\\x1B[m\\x1B[K END";
  EXPECT_EQ(OnATerminal({"-s", "ring", "-y", "1990", "--color=always"}, AsciiCharset),
            "Searching for \"RING\"\nSearching in the index for 1990\n\n" + on + "RING" + off + " " + shown +
                "\nCompleted search of 1990\n\n");
  EXPECT_EQ(OnATerminal({"--lines", "-s", "ring", "-y", "1990", "--color=always"}, AsciiCharset), "1990\t01\t" + on + "RING" + off + " " + shown + "\n");
  EXPECT_EQ(OnATerminal({"--lines", "-s", "ring", "-y", "1990", "--color=never"}, Utf8Charset),
            "1990\t01\tRING \xe2\x86\x90[01;31m\xe2\x86\x90[KFAKE\xe2\x86\x90[m\xe2\x86\x90[K END\n");
  // Coloured output meant for a terminal, written to a file, acts no more.
  EXPECT_EQ(CommandLine({"--lines", "-s", "ring", "--color=always"}).out,
            "1990\t01\t" + on + "RING" + off + " " + shown + "\n");
}

// The finds of a report, year by year in the order searched.
struct YearFinds {
  // ReportFinds makes one for each year searched, also for a year without finds, whose list stays
  // empty; the expected --count output needs those years for their zeros.
  std::string year;
  std::vector<std::string> references;
};

// The LF of each line is dropped and a CR would stay. A last LF does not start another, empty
// line, and an empty text gives no lines, so the number of results equals the number of lines
// written.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A year's block: the header, "Searching in the index for YEAR", an empty
// line, the finds or the "not found" line, "Completed search of YEAR"
// unless the limit cut it, an empty line.
std::vector<YearFinds> ReportFinds(const std::string& report) {
  // The report has to begin with a heading: the other lines are put with the last year in the
  // list, and before the first heading there is none. A reference that is empty or begins like one
  // of the report's own lines would be lost, so the cases avoid such references.
  std::vector<YearFinds> years;
  std::string query;
  const std::vector<std::string> lines = SplitLines(report);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (line.starts_with("Searching for \"")) {
      // The heading opens with 15 characters, quotation mark included, and closes with one more:
      // "Searching for "RING"" has 20, so 4 are taken from position 15. For a topic this is the
      // topic's name and not its number.
      query = line.substr(15, line.size() - 16);
      // The year stands after the 27 characters of "Searching in the index for " in the line below
      // the heading.
      years.push_back({lines.at(k + 1).substr(27), {}});
      // Moves to the empty line after the year, and the loop's own step then goes to the first
      // find. Without it, the "Searching in the index" line would be counted as a find.
      k += 2;
    } else if (!line.empty() && !line.starts_with("Completed search of ") &&
               line != query + " not found in " + years.back().year) {
      years.back().references.push_back(line);
    }
  }
  return years;
}

// The text of a JSON string as the form writes them: \" \\ and \u00XX.
std::string JsonText(const std::string& json) {
  // Undoes the escapes so that a reference from JSON can be compared with the same one from
  // --lines. It expects well-formed input: a backslash is followed by a character, and a u by four
  // hex digits.
  std::string text;
  for (std::size_t k = 0; k < json.size(); ++k) {
    if (json[k] != '\\') {
      text += json[k];
    } else if (json[++k] == 'u') {
      text += static_cast<char>(std::stoi(json.substr(k + 1, 4), nullptr, 16));
      k += 4;
    } else {
      text += json[k];
    }
  }
  return text;
}

// The first two elements of search must be the option and its value, in the short form -s or -t,
// since the test looks at search[0] for the kind and at search[1] for the string or topic code.
struct FormCase {
  const char* name;
  bool samples;
  std::vector<std::string> search;
};

TEST(CommandLineSearch, EveryOutputFormGivesTheFindsOfTheReportInItsOrder) {
  const FormCase cases[] = {
      {"a topic in every year", true, {"-t", "07"}},
      {"a blank, the limit in some years", true, {"-s", " ", "-y", "1990 1995"}},
      {"repeats and the limit of 1991", false, {"-s", "antenna", "-y", "1990 1991 1995"}},
      {"codes above 127", false, {"-s", "caf\x82", "-y", "1991"}},
      {"found nowhere", true, {"-s", "XYZZY"}},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Files files = c.samples ? SampleIndexes() : Fixture();
    ScratchFolder folder;
    for (const auto& [name, bytes] : files) folder.Write(name, bytes);
    // A search string in UTF-8 where the output is UTF-8.
    std::vector<std::string> utf8Search = c.search;
    // Just a search string is converted; a topic's digits and a year list are the same in both
    // forms.
    if (utf8Search[0] == "-s") utf8Search[1] = Utf8FromCodes(utf8Search[1]);
    // Puts the search after the options of the form and picks the UTF-8 string when --utf8 is
    // among them. JSON is run without --utf8, so its search string is given in CP437 although its
    // output is UTF-8.
    const auto run = [&](std::vector<std::string> form) {
      const bool utf8 = std::find(form.begin(), form.end(), "--utf8") != form.end();
      form.insert(form.end(), utf8 ? utf8Search.begin() : c.search.begin(), utf8 ? utf8Search.end() : c.search.end());
      return CommandLine(form);
    };
    const Outcome report = run({"--encoding=cp437"});
    const std::vector<YearFinds> years = ReportFinds(report.out);
    ASSERT_FALSE(years.empty());
    // The expected output of the other forms is worked out from the report. The report shows no
    // topic codes, so the column between the tabs stays empty here; a year without finds counts 0
    // but names no file.
    std::string lines;
    std::string counts;
    std::string names;
    for (const YearFinds& year : years) {
      for (const std::string& reference : year.references) lines += year.year + "\t\t" + reference + "\n";
      counts += year.year + "\t" + std::to_string(year.references.size()) + "\n";
      if (!year.references.empty()) names += "ZOK" + year.year + "\n";
    }
    const Outcome listed = run({"--lines", "--encoding=cp437"});
    // The code of each line is the one the index file holds before it.
    std::string withoutCodes;
    std::vector<std::string> codes;
    for (const std::string& line : SplitLines(listed.out)) {
      // The layout is fixed: four digits of the year, a tab at 4, two characters of the code, a
      // tab at 7 and the reference from 8 on. The slices below count on it, so a line of another
      // shape ends the test here.
      ASSERT_EQ(line.substr(4, 1) + line.substr(7, 1), "\t\t") << line;
      const std::string year = line.substr(0, 4);
      const std::string code = line.substr(5, 2);
      // The code, a blank and the reference are looked for as one piece of the index file, so a
      // right reference with the code of another line fails.
      EXPECT_NE(files.at("ZOK" + year).find(code + " " + line.substr(8)), std::string::npos) << line;
      if (c.search[0] == "-t") {
        EXPECT_EQ(code, c.search[1]);
      }
      codes.push_back(code);
      // The code is taken out again so that the whole text can be compared with what the report
      // gave. Order, repeated lines and the place where the limit stops must then agree as well.
      withoutCodes += year + "\t\t" + line.substr(8) + "\n";
    }
    EXPECT_EQ(withoutCodes, lines);
    EXPECT_EQ(run({"--count"}).out, counts);
    EXPECT_EQ(run({"--files-with-matches"}).out, names);
    ASSERT_EQ(run({"--lines", "--utf8"}).status, report.status);
    // The JSON objects hold the same finds, in UTF-8, with the topics' names.
    const std::regex object(R"re(\{"year":(\d{4}),"topic":"(..)","topic_name":(null|"[^"]*"),"reference":"(.*)"\})re");
    const std::vector<std::string> objects = SplitLines(run({"--json", "--encoding=cp437"}).out);
    const std::vector<std::string> utf8Lines = SplitLines(run({"--lines", "--utf8"}).out);
    // Ends the test on a difference because the loop below uses one index for both lists and for
    // the codes. Where nothing was found both are empty and the loop does not run.
    ASSERT_EQ(objects.size(), utf8Lines.size());
    for (std::size_t k = 0; k < objects.size(); ++k) {
      std::smatch match;
      ASSERT_TRUE(std::regex_match(objects[k], match, object)) << objects[k];
      EXPECT_EQ(match[1].str() + "\t" + match[2].str() + "\t" + JsonText(match[4].str()), utf8Lines[k]);
      EXPECT_EQ(utf8Lines[k], Utf8FromCodes(SplitLines(listed.out)[k]));
      // The topic table starts with topic 01 at index 0, so code 07 is looked up at index 6. The
      // finds of these cases must have codes that the table holds; a code such as 99 would make
      // at() throw.
      const int number = std::stoi(codes[k]);
      EXPECT_EQ(match[3].str(), "\"" + std::string(TopicTable.at(static_cast<std::size_t>(number - 1)).name) + "\"");
    }
    // The same status and the same limit message, whatever the form; the
    // first find settles a year of --files-with-matches, which never
    // reaches the limit so.
    for (const std::string form : {"--lines", "--count", "--files-with-matches", "--json"}) {
      const Outcome other = run({form});
      EXPECT_EQ(other.status, report.status) << form;
      // form is a std::string and not a const char*, so this compares the text of the option and
      // not two pointers.
      EXPECT_EQ(other.err, form == "--files-with-matches" ? "" : report.err) << form;
    }
    const Outcome quiet = run({"--quiet"});
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.status, report.status);
  }
}

TEST(CommandLineSearch, JsonEscapesWhatJsonMustAndColourMarksTheFoundText) {
  ScratchFolder folder;
  // One line for each thing the JSON form must deal with: quotation marks, a backslash, control
  // codes and a code above 127; a topic number without a name, which gives null; and a reference
  // that holds the search string twice yet counts as one find.
  folder.Write("ZOK1990", IndexFile({"01 A \"QUOTED\" \\ DIPOLE\x01\tCAF\x82", "99 DIPOLE OF NO TOPIC",
                                     "07 DIPOLE AND DIPOLE"}));
  EXPECT_EQ(CommandLine({"--json", "-s", "dipole"}).out,
            "{\"year\":1990,\"topic\":\"01\",\"topic_name\":\"Antennas and Transmission Lines\","
            "\"reference\":\"A \\\"QUOTED\\\" \\\\ DIPOLE\\u0001\\u0009CAF\xc3\xa9\"}\n"
            "{\"year\":1990,\"topic\":\"99\",\"topic_name\":null,\"reference\":\"DIPOLE OF NO TOPIC\"}\n"
            "{\"year\":1990,\"topic\":\"07\",\"topic_name\":\"Hints and Kinks\","
            "\"reference\":\"DIPOLE AND DIPOLE\"}\n");
  // Never a colour in JSON, even when asked.
  EXPECT_EQ(CommandLine({"--json", "--color=always", "-s", "dipole"}).out, CommandLine({"--json", "-s", "dipole"}).out);
  // The marks are spelled out here and not taken from MatchStart and MatchEnd, so a change of
  // those constants shows up as a failure: bold red, its end, and after both an erase to the end
  // of the line.
  const std::string on = "\x1b[01;31m\x1b[K";
  const std::string off = "\x1b[m\x1b[K";
  // The found text lies inside the reference and ends in the middle of a word, so the mark closes
  // before OLE. The CR LF follows after the mark.
  EXPECT_EQ(CommandLine({"--lines", "--color=always", "-s", "and dip", "--crlf"}).out,
            "1990\t07\tDIPOLE " + on + "AND DIP" + off + "OLE\r\n");
  const Outcome marked = CommandLine({"--color=always", "-s", "dipole and"});
  EXPECT_EQ(marked.out, "Searching for \"DIPOLE AND\"\nSearching in the index for 1990\n\n" + on + "DIPOLE AND" + off +
                            " DIPOLE\nCompleted search of 1990\n\n");
  EXPECT_EQ(marked.status, 0) << marked.err;
  EXPECT_EQ(CommandLine({"--color=always", "-s", "nosuch"}).status, 1);
  // The spelling --colour is taken too. Without a value it leaves output to a file unmarked, and
  // there \x01 and the tab stand as raw bytes, while --utf8 still converts \x82.
  EXPECT_EQ(CommandLine({"--colour", "-s", "dipole", "--lines", "--utf8"}).out,
            "1990\t01\tA \"QUOTED\" \\ DIPOLE\x01\tCAF\xc3\xa9\n1990\t99\tDIPOLE OF NO TOPIC\n"
            "1990\t07\tDIPOLE AND DIPOLE\n");
  // A topic search has no found text inside a reference, so even --color=always has nothing to
  // mark.
  EXPECT_EQ(CommandLine({"--color=always", "-t", "07"}).out,
            "Searching for \"Hints and Kinks\"\nSearching in the index for 1990\n\nDIPOLE AND DIPOLE\n"
            "Completed search of 1990\n\n");
}

TEST(CommandLineSearch, TheLimitKeepsItsLinesAndTellsStandardErrorWhichYear) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : Fixture()) folder.Write(name, bytes);
  // A year list is searched from its last year to its first, so 1990 comes after 1991. Its
  // completed block below shows that the limit ends one year and not the whole search, and the
  // status stays 0 as there were finds.
  const Outcome run = CommandLine({"-s", "ANTENNA", "-y", "1990 1991 1995"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "zoksearch: Your SEARCHSTRING results in more than 150 articles found in the 1991 index. "
            "Please modify your SEARCHSTRING to narrow your search.\n");
  // The numbers 139 and 0 follow each other once in the fixture, at k = 139 and k = 140. This pins
  // the exact find after which 1991 stops; the heading that comes next is that of 1990.
  EXPECT_NE(run.out.find("ANTENNA 139\nANTENNA 0\n\nSearching for"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Completed search of 1991"), std::string::npos);
  EXPECT_NE(run.out.find("Completed search of 1990"), std::string::npos);
}

TEST(CommandLineSearch, ListsTheYearsAndTheTopics) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : Fixture()) folder.Write(name, bytes);
  // Made after the index files, inside the scratch folder, and used with -C as a folder that
  // exists but holds no index files.
  std::filesystem::create_directory("empty");
  const Outcome years = CommandLine({"--list-years"});
  // The list runs from the oldest year on, unlike a search of all years. 1993 is in it although
  // its file is empty and named in small letters.
  EXPECT_EQ(years.out, "1990\n1991\n1993\n1995\n");
  EXPECT_EQ(years.status, 0);
  const Outcome none = CommandLine({"--list-years", "-C", "empty"});
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "zoksearch: no index files ZOK1977 to ZOK2000 in 'empty'" + SamplesNote() + "\n");
  // An empty list is a result like a search without finds, hence 1. A search in the same folder
  // gives 2, as the cases of the next test show.
  EXPECT_EQ(none.status, 1);
  const Outcome topics = CommandLine({"--list-topics"});
  EXPECT_EQ(topics.status, 0);
  // One line for each of the 63 topics; the first and the last are then checked by their full
  // text, 35 characters from the front and 31 from the end, line breaks included.
  EXPECT_EQ(std::count(topics.out.begin(), topics.out.end(), '\n'), 63);
  EXPECT_EQ(topics.out.substr(0, 35), "01 Antennas and Transmission Lines\n");
  EXPECT_NE(topics.out.find("\n52 OP-ED (Years 1990 and above)\n"), std::string::npos);
  EXPECT_EQ(topics.out.substr(topics.out.size() - 31), "\n63 Technical (1995 and above)\n");
}

// The usage line that follows every usage error.
constexpr std::string_view UsageLines =
    "Usage: zoksearch [-s TEXT | -t NN] [-y LIST] [-C DIR] [OPTION]...\n"
    "Try 'zoksearch --help' for more information.\n";

// Status 2 comes with or without the usage lines: they follow when the arguments themselves are
// wrong, as with an unknown option or year 1970, and not when the arguments are good but the
// folder or the index file of a year is missing.
struct StatusCase {
  std::vector<std::string> arguments;
  int status;
  std::string out;
  std::string message;  // the first line on standard error, without "zoksearch: "; empty for none
  bool usage;           // the usage line follows
};

TEST(CommandLineSearch, OptionsYearListsAndErrorsGiveTheirStatusAndOutput) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : ThreeYears()) folder.Write(name, bytes);
  std::filesystem::create_directory("empty");
  // The years of ThreeYears, oldest first, as a message about a missing year lists them.
  const std::string available = " (available years: 1990 1991 1995)";
  const std::string allThree = "1995\t1\n1991\t1\n1990\t1\n";
  // Both texts begin with the quotation mark that closes the refused value. In a year list the
  // last item is searched first and a range from its newest year: "1995,1990-1991" gives 1991,
  // 1990, 1995. A range needs an index file for one of its years at least, so 1977-1990 passes
  // with 1990 alone, but 1980-1989 fails even when 1990 is listed beside it.
  const std::string badYear = "': years are 1977 to 2000, a range as 1990-1995, or ALL, separated by commas or blanks";
  const std::string badTopic = "': a topic is two digits 01 to 63 (see --list-topics)";
  // Where options repeat or exclude each other in kind, the last one holds: the second -s and -y,
  // -l after -c, --encoding=cp437 after --utf8. An option may be shortened while it stays unique,
  // so --ye is taken, but --li fits --lines as well as the two lists. The bytes \xed\xa0\x80
  // encode a surrogate, which UTF-8 does not allow.
  const StatusCase cases[] = {
      // Options as grep takes them.
      {{"-l", "-s", "dipole"}, 0, "ZOK1995\nZOK1991\nZOK1990\n", "", false},
      {{"-c", "--topic=07", "--years=1995"}, 0, "1995\t1\n", "", false},
      {{"-ct07", "-y1990", "-C."}, 0, "1990\t1\n", "", false},
      {{"--str", "dipole", "--file", "--ye=1991"}, 0, "ZOK1991\n", "", false},
      {{"-c", "-s", "nosuch", "-y", "1990"}, 1, "1990\t0\n", "", false},
      {{"-l", "-t", "63"}, 1, "", "", false},
      {{"-l", "-s", "nosuch", "-y", "1995", "-s", "dipole", "-y", "1990"}, 0, "ZOK1990\n", "", false},
      {{"-c", "-l", "-s", "keyer", "-y", "1995"}, 0, "ZOK1995\n", "", false},
      {{"-l", "-c", "-s", "keyer", "-y", "1995"}, 0, "1995\t1\n", "", false},
      {{"-q", "-s", "dipole"}, 0, "", "", false},
      {{"-cq", "-s", "nosuch"}, 1, "", "", false},
      {{"-l", "-s", "dipole", "-y", "1991", "--"}, 0, "ZOK1991\n", "", false},
      {{"--", "-s", "dipole"}, 2, "", "unexpected argument '-s'", true},
      {{"--bogus"}, 2, "", "unknown option '--bogus'", true},
      {{"--Version"}, 2, "", "unknown option '--Version'", true},
      {{"--li"}, 2, "", "ambiguous option '--li'", true},
      {{"-s", "a", "-x"}, 2, "", "unknown option '-x'", true},
      {{"-cx", "-s", "a"}, 2, "", "unknown option '-x'", true},
      {{"ZOK1990"}, 2, "", "unexpected argument 'ZOK1990'", true},
      {{""}, 2, "", "unexpected argument ''", true},
      {{"--version", "x"}, 2, "", "unexpected argument 'x'", true},
      {{"--help", "--version"}, 2, "", "'--version' cannot go with '--help'", true},
      {{"-h", "-V"}, 2, "", "'-V' cannot go with '-h'", true},
      {{"-s"}, 2, "", "option '-s' needs a value", true},
      {{"-t", "07", "--years"}, 2, "", "option '--years' needs a value", true},
      {{"-t", "07", "--ye"}, 2, "", "option '--ye' needs a value", true},
      {{"-s", "a", "--crlf=yes"}, 2, "", "option '--crlf' takes no value", true},
      {{"-s", "a", "--count=3"}, 2, "", "option '--count' takes no value", true},
      {{"-s", "a", "-t", "07"}, 2, "", "'-t' cannot go with '-s'", true},
      {{"-y", "1990"}, 2, "", "'-y' needs --string or --topic", true},
      {{"--lines"}, 2, "", "'--lines' needs --string or --topic", true},
      {{"-C", ".", "--color=always"}, 2, "", "'--color' needs --string or --topic", true},
      {{"--list-years", "--crlf"}, 2, "", "'--crlf' cannot go with '--list-years'", true},
      {{"--list-topics", "-C", "empty"}, 2, "", "'-C' cannot go with '--list-topics'", true},
      {{"-s", "a", "--encoding=latin1"}, 2, "", "bad encoding 'latin1': cp437 or utf8", true},
      {{"-s", "a", "--color=sometimes"}, 2, "", "bad colour choice 'sometimes': auto, always or never", true},
      // The search string and the topic.
      {{"-s", ""}, 2, "", "the search string is empty", true},
      {{"-s", std::string(81, 'A')}, 2, "", "search string of 81 characters is too long; the prompt takes 80", true},
      {{"-s", "A\tB"}, 2, "", "search string 'A\\x09B' holds a control character, which the prompt does not take",
       true},
      {{"-s", "\xff", "--utf8"}, 2, "", "search string '\\xFF' is not UTF-8 text", true},
      {{"-s", "\xed\xa0\x80", "--utf8"}, 2, "", "search string '\\xED\\xA0\\x80' is not UTF-8 text", true},
      {{"-s", "\xe2\x82\xac", "--encoding=UTF-8"}, 2, "",
       "'\\xE2\\x82\\xAC' has no CP437 form; index files hold CP437 characters only", true},
      {{"-c", "-s", "\xe2\x82\xac", "--utf8", "--encoding=cp437", "-y", "1990"}, 1, "1990\t0\n", "", false},
      {{"-t", "7"}, 2, "", "bad topic '7" + badTopic, true},
      {{"-t", "64"}, 2, "", "bad topic '64" + badTopic, true},
      {{"-t", "00"}, 2, "", "bad topic '00" + badTopic, true},
      {{"-t", "ab"}, 2, "", "bad topic 'ab" + badTopic, true},
      {{"-t", "0701234"}, 2, "", "bad topic '0701234" + badTopic, true},
      // Year lists: separators, ranges newest first, the last written first, each year once.
      {{"-c", "-s", "dipole", "-y", "1990-1995"}, 0, allThree, "", false},
      {{"-c", "-s", "dipole", "-y", "1995,1990-1991"}, 0, "1991\t1\n1990\t1\n1995\t1\n", "", false},
      {{"-c", "-s", "dipole", "-y", "1990, 1995  1991 ,1990"}, 0, "1990\t1\n1991\t1\n1995\t1\n", "", false},
      {{"-c", "-s", "dipole", "-y", "1995 1995"}, 0, "1995\t1\n", "", false},
      {{"-c", "-s", "dipole", "-y", "aLl"}, 0, allThree, "", false},
      {{"-c", "-s", "dipole", "-y", " "}, 0, allThree, "", false},
      {{"-c", "-s", "dipole", "-y", "1977-1990"}, 0, "1990\t1\n", "", false},
      {{"-c", "-s", "dipole", "-y", "1990-1990"}, 0, "1990\t1\n", "", false},
      {{"-s", "a", "-y", "1990x1995"}, 2, "", "bad year '1990x1995" + badYear, true},
      {{"-s", "a", "-y", "1990.1995"}, 2, "", "bad year '1990.1995" + badYear, true},
      {{"-s", "a", "-y", "1990;1995"}, 2, "", "bad year '1990;1995" + badYear, true},
      {{"-s", "a", "-y", "21990"}, 2, "", "bad year '21990" + badYear, true},
      {{"-s", "a", "-y", "1990-"}, 2, "", "bad year '1990-" + badYear, true},
      {{"-s", "a", "-y", "1990 -1995"}, 2, "", "bad year '-1995" + badYear, true},
      {{"-s", "a", "-y", "1990-1995-1999"}, 2, "", "bad year '1990-1995-1999" + badYear, true},
      {{"-s", "a", "-y", "1990\n1995"}, 2, "", "bad year '1990\\x0A1995" + badYear, true},
      {{"-s", "a", "-y", "1970"}, 2, "", "year 1970 is out of range: the index files are of 1977 to 2000", true},
      {{"-s", "a", "-y", "1990,2001"}, 2, "", "year 2001 is out of range: the index files are of 1977 to 2000", true},
      {{"-s", "a", "-y", "1976-1990"}, 2, "", "year 1976 is out of range: the index files are of 1977 to 2000", true},
      {{"-s", "a", "-y", "1995-1990"}, 2, "", "bad range '1995-1990': the earlier year comes first", true},
      {{"-s", "a", "-y", "1990,,1995"}, 2, "", "bad year list '1990,,1995': a comma without a year before it", true},
      {{"-s", "a", "-y", ",1990"}, 2, "", "bad year list ',1990': a comma without a year before it", true},
      {{"-s", "a", "-y", "1990, "}, 2, "", "bad year list '1990, ': a comma without a year after it", true},
      {{"-s", "a", "-y", "1990", "-y", "x"}, 2, "", "bad year 'x" + badYear, true},
      {{"-s", "a", "-y", "1993"}, 2, "", "no index file for 1993" + available, false},
      {{"-s", "a", "-y", "1977,1990,1993"}, 2, "", "no index file for 1977, 1993" + available, false},
      {{"-s", "a", "-y", "1980-1989,1990"}, 2, "", "no index file of 1980 to 1989" + available, false},
      // The folder.
      {{"-s", "a", "-C", "nosuchdir"}, 2, "", "cannot enter the directory 'nosuchdir': No such file or directory",
       false},
      {{"-s", "a", "-C", "ZOK1990"}, 2, "", "cannot enter the directory 'ZOK1990': Not a directory", false},
      {{"-s", "a", "-C", "empty"}, 2, "", "no index files ZOK1977 to ZOK2000 in 'empty'" + SamplesNote(), false},
  };
  for (const StatusCase& c : cases) {
    std::string shown;
    // The brackets make an empty argument, or one of blanks, visible in the trace of a failed
    // case.
    for (const std::string& argument : c.arguments) shown += " [" + argument + "]";
    SCOPED_TRACE(shown);
    const Outcome run = CommandLine(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    const std::string message = c.message.empty() ? "" : "zoksearch: " + c.message + "\n";
    // The whole of standard error is compared, so a further message, or usage lines where none are
    // due, fails the case too.
    EXPECT_EQ(run.err, message + std::string(c.usage ? UsageLines : ""));
  }
}

// --files-with-matches names each file as a path that opens it from where
// the command ran: its name on disk, in the folder -C named.
// The catalogue looks for 24 names, most of them missing in a small
// collection; each missing one sends a look-up by letter case to the
// folder's listing, which is read once for them all.
TEST(CommandLineSearch, TheCatalogueListsTheFolderOnceHoweverManyYearsAreMissing) {
  class CountingListings final : public ForwardingSystem {
   public:
    using ForwardingSystem::ForwardingSystem;
    // Counts the call and then lets the real listing happen, so the run behaves as it would on the
    // host.
    int ListDirectory(const char* path, const std::function<void(const char* name)>& each) override {
      ++listings;
      return ForwardingSystem::ListDirectory(path, each);
    }
    int listings = 0;
  };
  ScratchFolder folder;
  for (const auto& [name, bytes] : Fixture()) folder.Write(name, bytes);
  HostSystem host;
  CountingListings counting(host);
  const Outcome run = CommandLine({"--list-years"}, &counting);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1990\n1991\n1993\n1995\n");
  // One for the guard's look-up, whose finds the catalogue opens, and one
  // for the check of standard output, a file: no watch vouches here.
  EXPECT_EQ(counting.listings, 2);
}

// The guard looks every index name up for the first check of standard
// output, and the catalogue opens the files it found; the host's watch
// vouches for them at each later check. So a whole search looks each name
// up once.
TEST(CommandLineSearch, EachIndexNameIsLookedUpOnceInASearch) {
  class CountingLookUps final : public ForwardingSystem {
   public:
    using ForwardingSystem::ForwardingSystem;
    int PathStatus(const char* path, struct stat& info) override {
      // Counted under the path exactly as it was passed. The first access creates the entry with
      // 0, and so does the check below for a name that was not looked up.
      ++lookUps[path];
      return ForwardingSystem::PathStatus(path, info);
    }
    std::unique_ptr<EntryWatch> WatchCurrentDirectory(std::function<bool(std::string_view)> matters) override {
      // Hands the request on to the system below. The single look-up expected for each present
      // file rests on the host's watch, so the counter must not keep it away.
      return next().WatchCurrentDirectory(std::move(matters));
    }
    std::map<std::string, int> lookUps;
  };
  ScratchFolder folder;
  for (const auto& [name, bytes] : ThreeYears()) folder.Write(name, bytes);
  HostSystem host;
  CountingLookUps counting(host);
  const Outcome run = CommandLine({"-s", "DIPOLE"}, &counting);
  ASSERT_EQ(run.status, 0) << run.err;
  const Files present = ThreeYears();
  for (int year = 1977; year <= 2000; ++year) {
    const std::string name = "ZOK" + std::to_string(year);
    // A missing name may be answered from the folder's listing alone.
    if (present.contains(name)) {
      EXPECT_EQ(counting.lookUps[name], 1) << name;
    } else {
      EXPECT_LE(counting.lookUps[name], 1) << name;
    }
  }
}

// Standard output that is a plain file is checked before each year's
// output, which the watch of the guard's first look-up serves; a pipe is
// never checked, and a watch there would cost its making for nothing.
TEST(CommandLineSearch, OnlyStandardOutputThatIsAFileIsWorthAWatch) {
  class CountingWatches final : public ForwardingSystem {
   public:
    using ForwardingSystem::ForwardingSystem;
    std::unique_ptr<EntryWatch> WatchCurrentDirectory(std::function<bool(std::string_view)> matters) override {
      ++watches;
      return next().WatchCurrentDirectory(std::move(matters));
    }
    int watches = 0;
  };
  ScratchFolder folder;
  for (const auto& [name, bytes] : ThreeYears()) folder.Write(name, bytes);
  const char* const argv[] = {"zoksearch", "-s", "DIPOLE"};
  // Parsed once and run twice, so the two runs differ in nothing but the kind of standard output.
  const auto line = ParseCommandLine(3, argv, AsciiCharset);
  HostSystem host;
  std::FILE* err = std::tmpfile();
  {
    CountingWatches counting(host);
    std::FILE* file = std::tmpfile();
    EXPECT_EQ(RunCommandLine(line, file, err, counting), 0);
    EXPECT_NE(Collected(file), "");
    EXPECT_EQ(counting.watches, 1) << "a file";
  }
  {
    CountingWatches counting(host);
    int ends[2];
    // The pipe is read after the run has ended, so the output must fit into what a pipe holds;
    // three small years do.
    ASSERT_EQ(::pipe(ends), 0);
    std::FILE* pipe = ::fdopen(ends[1], "w");
    EXPECT_EQ(RunCommandLine(line, pipe, err, counting), 0);
    std::fclose(pipe);
    char got[64];
    // Shows that the search did write to the pipe. Without this, a run that ended early would also
    // leave the count of watches at 0.
    EXPECT_GT(::read(ends[0], got, sizeof got), 0);
    ::close(ends[0]);
    EXPECT_EQ(counting.watches, 0) << "a pipe";
  }
  EXPECT_EQ(Collected(err), "");
}

TEST(CommandLineSearch, FilesWithMatchesGivesPathsThatOpen) {
  ScratchFolder folder;
  std::filesystem::create_directory("dir");
  const auto years = ThreeYears();
  // The names on disk are in mixed letter case on purpose for the expected paths: the output must
  // give zok1990 and Zok1995 as they are, since ZOK1990 would not open on a file system that tells
  // the cases apart.
  folder.Write("dir/zok1990", years.at("ZOK1990"));
  folder.Write("dir/Zok1995", years.at("ZOK1995"));
  const struct {
    std::vector<std::string> arguments;
    std::string out;
  } cases[] = {
      {{"-l", "-s", "dipole", "-C", "dir"}, "dir/Zok1995\ndir/zok1990\n"},
      {{"-l", "-s", "dipole", "-C", "dir/"}, "dir/Zok1995\ndir/zok1990\n"},
      {{"-l", "-s", "dipole", "-C", "./dir", "-y", "1990"}, "./dir/zok1990\n"},
  };
  for (const auto& c : cases) {
    // The folder is the fifth argument in each of the cases; a new case has to keep it there.
    SCOPED_TRACE(c.arguments[4]);
    const Outcome run = CommandLine(c.arguments);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, 0) << run.err;
    // Takes the output line by line and tests each path from the directory in which the command
    // was started, which CommandLine has restored by now.
    for (std::size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1)
      EXPECT_TRUE(std::filesystem::is_regular_file(run.out.substr(at, end - at))) << run.out.substr(at, end - at);
  }
  // Started inside the folder and without -C, the command must give bare names, with no folder
  // before them.
  std::filesystem::current_path("dir");
  EXPECT_EQ(CommandLine({"-l", "-s", "dipole"}).out, "Zok1995\nzok1990\n");
}

// An index file that is there but cannot be read is told as grep tells
// such a file, in the system's words, and the other years are searched;
// the search fails (but --quiet that found something).
TEST(CommandLineSearch, AnUnreadableIndexFileIsToldAndTheOtherYearsSearched) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : ThreeYears()) folder.Write(name, bytes);
  const std::string denied = "zoksearch: ZOK1991: Permission denied\n";
  // The years run 1995, 1991, 1990, so the refused file lies in the middle and the count of 1990
  // shows that the search went on. With -q a find gives 0 although the message is still written.
  // For 1993 no message about 1991 appears, yet 1991 is among the available years: being there is
  // enough for that list.
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"-c", "-s", "dipole", "-y", "1991"}, 2, "", denied},
      {{"-c", "-s", "dipole", "-y", "1990,1991"}, 2, "1990\t1\n", denied},
      {{"-c", "-s", "dipole", "-y", "1990-1995"}, 2, "1995\t1\n1990\t1\n", denied},
      {{"-c", "-s", "dipole"}, 2, "1995\t1\n1990\t1\n", denied},
      {{"-q", "-s", "dipole"}, 0, "", denied},
      {{"-q", "-s", "nowhere"}, 2, "", denied},
      {{"-c", "-s", "dipole", "-y", "1993"}, 2, "", "zoksearch: no index file for 1993 (available years: 1990 1991 1995)\n"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += " " + argument;
    SCOPED_TRACE(shown);
    HostSystem host;
    // The error is put in at the open call and not by taking away permissions, which would not
    // stop a test that runs as root. Each case gets a fault of its own, so no state is carried
    // from one to the next.
    FaultInjector refusing(host, Fault{.kind = CallKind::Open, .pathPart = "ZOK1991", .nth = EveryCall, .error = EACCES});
    const Outcome run = CommandLine(c.arguments, &refusing);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(CommandLineSearch, QuietStopsAtTheFirstFindAndTheOtherFormsDoNot) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : ThreeYears()) folder.Write(name, bytes);
  // 1995 is searched first and finds; reading 1990 would fail.
  for (const char* form : {"--quiet", "--count"}) {
    SCOPED_TRACE(form);
    HostSystem host;
    ReadingSystem blocks(host);
    FaultInjector faulty(blocks, Fault{.kind = CallKind::Read, .pathPart = "ZOK1990"});
    const Outcome run = CommandLine({form, "-t", "07", "-y", "1990 1995"}, &faulty);
    const bool quiet = std::string_view(form) == "--quiet";
    // With --quiet the find in 1995 ends the search before ZOK1990 is read, so the fault must not
    // have been met; --count has to read on and meets it. The status then follows: 0 against 2.
    EXPECT_EQ(faulty.Hit(), !quiet);
    EXPECT_EQ(run.status, quiet ? 0 : 2);
  }
}

TEST(CommandLineSearch, AReadErrorNamesTheFileAsGrepDoesAfterTheWholeLinesWritten) {
  // 1995 is searched first and whole; reading 1990 fails, as a read or in a
  // page of its window, after lines of other topics.
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Lines of topic 01 while the search is for 07, so nothing is found before the failure. The text
  // is at least three pages long, so the offsets page and 2 * page used below both lie inside it.
  std::string otherTopics;
  while (otherTopics.size() < 3 * page) otherTopics += "01 A DIPOLE 1990\r\n";
  HostSystem host;
  ReadingSystem blocks(host);
  FaultInjector faulty(blocks, Fault{.kind = CallKind::Read, .pathPart = "ZOK1990"});
  UnreadablePages unreadable(host, otherTopics, page, 2 * page);
  const struct {
    std::string name;
    System* system;
  } cases[] = {{"read", &faulty}, {"window", &unreadable}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Skips this one case with a printed reason. GTEST_SKIP would leave the test function and with
    // it the check after the loop.
    if (c.system == &unreadable && !unreadable.Available()) {
      std::printf("[ skipped  ] %s\n", unreadable.Why().c_str());
      continue;
    }
    ScratchFolder folder;
    for (const auto& [name, bytes] : ThreeYears()) folder.Write(name, bytes);
    if (c.system == &unreadable) {
      // ThreeYears has just written a ZOK1990 of its own; it is removed so that the name is free
      // for the file with the unreadable pages.
      std::filesystem::remove("ZOK1990");
      unreadable.LinkAs("ZOK1990");
    }
    const Outcome run = CommandLine({"-t", "07", "-y", "1990 1995"}, c.system);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "zoksearch: read error: ZOK1990: Input/output error\n");
    // The year that was read whole is complete. For 1990 the heading is out, but the line
    // "Completed search of 1990" must be missing, since the year was not searched to its end.
    EXPECT_EQ(run.out,
              "Searching for \"Hints and Kinks\"\nSearching in the index for 1995\n\nA KEYER HINT 1995\n"
              "Completed search of 1995\n\n"
              "Searching for \"Hints and Kinks\"\nSearching in the index for 1990\n\n");
  }
  // Makes sure that the first case failed through the fault and not for some other reason with the
  // same status.
  EXPECT_TRUE(faulty.Hit());
}

// Every mode that writes to standard output, each with an output that takes
// nothing of it: a full device, and a pipe whose reader is gone while
// SIGPIPE is ignored.
const std::vector<std::vector<const char*>> WritingModes = {
    {"--help"},         {"-h"},           {"--version"},         {"--list-years"},      {"--list-topics"},
    {"--topic", "07"},  {"-t07", "--utf8"}, {"--lines", "-t07"}, {"-c", "-s", "dipole"}, {"-l", "-s", "keyer"},
    {"--json", "-t07"},
};

// Unlike CommandLine, this leaves both streams to the caller, which opens and closes them, and it
// does not restore the current directory, so it is meant for arguments that do not change it.
int AnswerInto(std::vector<const char*> arguments, std::FILE* out, std::FILE* err) {
  arguments.insert(arguments.begin(), "zoksearch");
  return AnswerCommandLine(static_cast<int>(arguments.size()), arguments.data(), out, err, AsciiCharset).value_or(-1);
}

TEST(CommandLineSearch, AFullDeviceIsAWriteErrorInEveryMode) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : ThreeYears()) folder.Write(name, bytes);
  for (const std::vector<const char*>& arguments : WritingModes) {
    SCOPED_TRACE(arguments.back());
    // Writes to /dev/full fail with ENOSPC. The stream is buffered, so short output meets the
    // error when it is flushed, and the command has to flush and check before it gives its status;
    // the fclose below comes too late for that.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(AnswerInto(arguments, full, err), 2);
    std::fclose(full);
    EXPECT_EQ(Collected(err), "zoksearch: write error: No space left on device\n");
  }
}

TEST(CommandLineSearch, AClosedPipeIsAWriteErrorInEveryModeWhenSigpipeIsIgnored) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : ThreeYears()) folder.Write(name, bytes);
  // By default SIGPIPE would end the whole test process at the first write. Ignored, it lets the
  // write return EPIPE, which the command must report. The former handling is put back after the
  // loop.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &before), 0);
  for (const std::vector<const char*>& arguments : WritingModes) {
    SCOPED_TRACE(arguments.back());
    // The reading end is closed before the command runs, so its first write that reaches the pipe
    // fails, and the result does not depend on timing.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    std::FILE* pipe = ::fdopen(ends[1], "w");
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(AnswerInto(arguments, pipe, err), 2);
    std::fclose(pipe);
    EXPECT_EQ(Collected(err), "zoksearch: write error: Broken pipe\n");
  }
  sigaction(SIGPIPE, &before, nullptr);
}

TEST(CommandLineSearch, QuietWritesNothingSoNoDeviceCanFailIt) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : ThreeYears()) folder.Write(name, bytes);
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* err = std::tmpfile();
  // The same kind of device as in the test of the full device, but here the status is that of the
  // find.
  EXPECT_EQ(AnswerInto({"-q", "-s", "dipole"}, full, err), 0);
  std::fclose(full);
  EXPECT_EQ(Collected(err), "");
}

TEST(IndexCheckCommand, AFullDeviceIsAWriteErrorOfTheChecker) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : ThreeYears()) folder.Write(name, bytes);
  // The first element names its type so that the list has one; the others follow it. The loop
  // variable is a copy, which lets the program's name be put in front.
  for (std::vector<const char*> arguments : {std::vector<const char*>{"--help"}, {"-V"}, {"ZOK1990", "ZOK1991"}}) {
    SCOPED_TRACE(arguments.front());
    arguments.insert(arguments.begin(), "zokindex-check");
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunIndexCheck(static_cast<int>(arguments.size()), arguments.data(), -1, full, err), 2);
    std::fclose(full);
    EXPECT_EQ(Collected(err), "zokindex-check: write error: No space left on device\n");
  }
}

// Every mode that writes to standard output refuses an index file there,
// as the shell's >> ZOK1990 gives it, and leaves the file as it was.
TEST(CommandLineSearch, StandardOutputOnAnIndexFileIsRefusedInEveryModeAndTheFileKept) {
  ScratchFolder folder;
  for (const auto& [name, bytes] : ThreeYears()) folder.Write(name, bytes);
  const std::string before = folder.Read("ZOK1990");
  // The list also holds modes that would not harm ZOK1990 by themselves: -q writes no output, a
  // search of 1991 alone does not read that file, and --help and --version need no index. The
  // refusal thus depends on what standard output is, not on the mode.
  const std::vector<std::vector<const char*>> modes = {
      {"-t", "07"},         {"-s", "DIPOLE", "-y", "1991"}, {"--lines", "-s", "DIPOLE"},
      {"--count", "-t", "01"}, {"--files-with-matches", "-t", "01"}, {"--json", "-t", "01"},
      {"-q", "-t", "01"},   {"--list-years"},               {"--list-years", "-C", "."},
      {"--list-topics"},    {"--help"},                     {"--version"}};
  // The message names the index file, by whatever name the shell opened it.
  ASSERT_EQ(::link("ZOK1990", "other.txt"), 0);
  for (const char* opened : {"ZOK1990", "other.txt"}) {
    for (const std::vector<const char*>& mode : modes) {
      SCOPED_TRACE(std::string(opened) + " " + mode.front());
      std::vector<const char*> argv = {"zoksearch"};
      argv.insert(argv.end(), mode.begin(), mode.end());
      // Opened for appending, as >> does. Mode "w" would empty the index file before the command
      // ran, and the comparison of its bytes would fail whatever the command did.
      std::FILE* index = std::fopen(opened, "a");
      ASSERT_NE(index, nullptr);
      std::FILE* err = std::tmpfile();
      // The answer is an optional, and an empty one is not equal to 2, so a command that gives no
      // status fails here too.
      EXPECT_EQ(AnswerCommandLine(static_cast<int>(argv.size()), argv.data(), index, err, AsciiCharset), 2);
      // Closed before the file is read back, so that output left in the stream's buffer would
      // reach the file and show in the comparison.
      std::fclose(index);
      EXPECT_EQ(Collected(err),
                "zoksearch: run-time error 005: access denied or not a plain file: standard output is the index "
                "file ZOK1990\n");
      EXPECT_EQ(folder.Read("ZOK1990"), before);
    }
  }
}

}  // namespace
}  // namespace zok::testing
