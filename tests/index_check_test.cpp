/*
 * Writes small index files into a scratch folder and compares what the checker finds in them with
 * what is expected. Tests of one file go through Checker, which writes the bytes and runs
 * CheckIndexFile; the result holds a list of lines for each kind of problem, and CheckReport turns
 * it into text with a command to mend each. Folder tests judge the names in a folder by
 * SurveyFolder. Command tests call RunIndexCheck inside this process through RunCommand, with a
 * pipe as input and temporary files as output. Relative names work because the scratch folder is
 * the current directory while it exists.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "check/index_check.h"
#include "check/index_names.h"
#include "console/null_terminal.h"
#include "console/scripted_terminal.h"
#include "program/context.h"
#include "program/version.h"
#include "support/read_paths.h"
#include "support/session.h"
#include "system/host_system.h"

namespace zok {
namespace {

using testing::ScratchFolder;

// A scratch folder as the current directory and the program's channels.
class Checker {
 public:
  // Without a system given, files are read through the checker's own host_; a test can pass
  // another one to change how the bytes reach the program.
  explicit Checker(System* system = nullptr)
      : context_(std::make_unique<Context>(terminal_, system != nullptr ? *system : host_, Settings{})) {}

  // Writes the bytes, replacing an earlier file of that name, and checks the file on the real
  // host. One checker may be used many times: the calls share one context and its IndexFile
  // channel, so each check has to leave the channel ready for the next.
  IndexCheck Check(const std::string& bytes, const std::string& name = "ZOK1990") {
    folder.Write(name, bytes);
    return CheckIndexFile(context_->io, context_->state.IndexFile, name);
  }
  // Checks a name without writing anything first, for names in other capitals, missing files and
  // folders.
  IndexCheck CheckName(const std::string& name) {
    return CheckIndexFile(context_->io, context_->state.IndexFile, name);
  }

  // Declared first, so the folder is there before the other members are built and goes after they
  // are destroyed. It is public because tests add further entries to it.
  ScratchFolder folder;

 private:
  ScriptedTerminal terminal_;
  HostSystem host_;
  // Declared after terminal_ and host_, which its constructor is given: members are built in the
  // order of their declaration and destroyed in reverse.
  std::unique_ptr<Context> context_;
};

// Lets a list of numbers stand inside EXPECT_EQ: the macro would split a bare braced list at its
// commas, but the parentheses of this call shield them.
std::vector<std::size_t> Numbers(std::initializer_list<std::size_t> lines) { return lines; }

// The numbers of the lines a problem lists.
std::vector<std::size_t> NumbersOf(const LineList& list) {
  // The list keeps just the first lines of a problem, while its count goes on, so where more than
  // ten lines are at fault this gives ten numbers and the count has to be tested too.
  std::vector<std::size_t> numbers;
  for (const ListedLine& line : list.first) numbers.push_back(line.number);
  return numbers;
}

std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

TEST(IndexCheck, CleanFilesReportTheirLinesAndNoProblem) {
  struct Case {
    std::string what;
    std::string bytes;
    std::size_t lines;
  };
  // A line of 255 characters is the three columns of "01 " and 252 more, the longest that is read
  // whole. Literals are split after a code such as \xE1 where a digit or a letter A to F follows,
  // since a hex escape takes in all hex digits after it.
  const Case cases[] = {
      {"CR LF line ends", "01 A DIPOLE\r\n63 TECHNICAL\r\n", 2},
      {"lone CR ends a line", "01 A DIPOLE\r02 B\r", 2},
      {"last line without a line end", "01 A DIPOLE\r\n02 B", 2},
      {"Ctrl-Z as the very last byte", "01 A DIPOLE\r\n02 B\r\n\x1a", 2},
      {"empty file", "", 0},
      {"line of exactly 255 characters", "01 " + Repeat('X', 252) + "\r\n", 1},
      {"line of only a topic code", "07\r\n07 \r\n", 2},
      {"letters above 127 and punctuation", "01 \x84\x94 \xe1 (1/2) - P.12\r\n", 1},
      {"a blank, a dash, a dot or a slash as separator", "01 A\r\n02-B\r\n03.C\r\n04/D\r\n", 4},
      // No search reads the separator column.
      {"a tab or another control code as separator", "01\tTAB SEP\r\n02\x1b" "ESC\r\n", 2},
      // CP437 text that the UTF-8 and Latin-1 tests must let pass.
      {"CP437 box lines", "01 \xC9\xCD\xCD\xBB \xC3\xC4\xB4 \xCD\xBB\r\n", 1},
      {"CP437 sharp s, micro, degree, ohm", "01 STRA\xE1" "E 100 \xE6" "F 45\xF8N 47\xEA\r\n", 1},
      {"CP437 accented capitals", "01 \x80" "A \x9A" "BER \x90" "COLE\r\n", 1},
      {"a lone UTF-8 lead byte", "01 \xC3 CAFE\r\n", 1},
      {"a CP437 corner that is UTF-8 for no letter", "01 \xCD\xBB\r\n", 1},
  };
  for (const Case& c : cases) {
    Checker checker;
    const IndexCheck check = checker.Check(c.bytes);
    EXPECT_TRUE(Readable(check)) << c.what;
    EXPECT_EQ(check.lines, c.lines) << c.what;
    EXPECT_FALSE(HasProblems(check)) << c.what << "\n" << CheckReport("ZOK1990", check);
  }
}

TEST(IndexCheck, TopicCodesOutsideTwoDigits01To63AreListed) {
  Checker checker;
  const IndexCheck check = checker.Check(
      "01 OK\r\n00 ZERO\r\n63 OK\r\n64 NOT USED\r\n1 ONE DIGIT\r\n 7 BLANK FIRST\r\n"
      "+7 SIGN\r\nAB LETTERS\r\n\r\n7\r\n10 OK\r\n");
  EXPECT_EQ(check.lines, 11u);
  EXPECT_EQ(check.badTopic.count, 8u);
  EXPECT_EQ(NumbersOf(check.badTopic), Numbers({2, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(IndexCheck, LinesLongerThan255CharactersAreCutAndTheNextLineFollows) {
  Checker checker;
  const IndexCheck check = checker.Check("01 " + Repeat('X', 252) + "\r\n" +   // 255: kept whole
                                         "02 " + Repeat('Y', 253) + "\r\n" +   // 256: cut
                                         "03 " + Repeat('Z', 297) + "\r\n" +   // 300: cut
                                         "04 AFTER\r\n");
  EXPECT_EQ(check.lines, 4u);
  EXPECT_EQ(NumbersOf(check.cut), Numbers({2, 3}));
  EXPECT_EQ(check.badTopic.count, 0u);
}

TEST(IndexCheck, LowerCaseLettersCountOnlyInTheArticleReference) {
  Checker checker;
  const IndexCheck check = checker.Check(
      "01 A Dipole\r\n"                                  // lower case in the reference
      "01a DIPOLE\r\n"                                   // only the separator: never searched
      "01 " + Repeat('X', 252) + "lower case\r\n" +      // only beyond 255: never read
      "01 {ALL} UPPER \x81\r\n"                          // no letters a to z
      "01 z\r\n");
  EXPECT_EQ(NumbersOf(check.lowerCase), Numbers({1, 5}));
}

// Where a line shows a problem, and the text that the report shows of it.
TEST(IndexCheck, EachLineProblemIsListedWithTheTextThatShowsIt) {
  struct Case {
    std::string what;
    std::string line;  // the second line of the file, after a clean one
    // A pointer to the member of IndexCheck that must receive the line, so that one loop can test
    // each kind of problem.
    LineList IndexCheck::*list;
    // The text the list keeps, which need not be the whole line: a bad topic code keeps its two
    // columns, or three where the code has three digits.
    std::string shown;
  };
  // The line has 3 + 20 + 2 + 40 = 65 bytes, with the UTF-8 character at byte 23. The text shown
  // starts 12 bytes before it, at byte 11, and runs for 40 bytes: 12 A, the 2 bytes of the
  // character and 26 B, with dots on both sides for what was left off.
  const std::string longLine = "01 " + Repeat('A', 20) + "\xC3\xA9" + Repeat('B', 40);
  const Case cases[] = {
      {"a one-digit code", "1 DIPOLE", &IndexCheck::badTopic, "1 "},
      {"code 64", "64 DIPOLE", &IndexCheck::badTopic, "64"},
      {"an empty line", "", &IndexCheck::badTopic, ""},
      {"a letter glued to the code", "01DIPOLE FOR 40 M", &IndexCheck::separator, "01DIPOLE FOR 40 M"},
      {"a digit glued to the code", "0140 METRE DIPOLE", &IndexCheck::separator, "0140 METRE DIPOLE"},
      // Three digits are a mistyped code, shown whole, not a glued reference.
      {"a three-digit code", "107 ANTENNA", &IndexCheck::badTopic, "107"},
      {"a three-digit code of no topic", "007 ANTENNA", &IndexCheck::badTopic, "007"},
      {"a three-digit code alone", "011", &IndexCheck::badTopic, "011"},
      {"a lower-case word", "01 A dipole", &IndexCheck::lowerCase, "01 A dipole"},
      {"UTF-8 e acute", "01 CAF\xC3\xA9", &IndexCheck::utf8, "01 CAF\xC3\xA9"},
      {"UTF-8 curly quote and dash", "01 IT\xE2\x80\x99S \xE2\x80\x93 OK", &IndexCheck::utf8,
       "01 IT\xE2\x80\x99S \xE2\x80\x93 OK"},
      {"UTF-8 micro sign", "01 100 \xC2\xB5" "F", &IndexCheck::utf8, "01 100 \xC2\xB5" "F"},
      {"UTF-8 far into a long line", longLine, &IndexCheck::utf8,
       "..." + Repeat('A', 12) + "\xC3\xA9" + Repeat('B', 26) + "..."},
      {"Latin-1 E acute ending a word", "01 CAF\xC9 NOIR", &IndexCheck::latin1, "01 CAF\xC9 NOIR"},
      {"Latin-1 U umlaut in a word", "01 GR\xDC" "N", &IndexCheck::latin1, "01 GR\xDC" "N"},
      {"Latin-1 e acute between letters", "01 R\xE9SEAU", &IndexCheck::latin1, "01 R\xE9SEAU"},
      {"a lone LF", "01 A\nB", &IndexCheck::loneLineFeeds, "01 A\nB"},
  };
  for (const Case& c : cases) {
    Checker checker;
    // The bad line stands between two clean ones, so its number must be 2 and a test that spills
    // over to a neighbour raises the count above 1.
    const IndexCheck check = checker.Check("01 CLEAN\r\n" + c.line + "\r\n03 CLEAN\r\n");
    // The dot of c.list binds before the .* operator, so this picks from check the member that the
    // case names.
    const LineList& list = check.*c.list;
    // Stops the test here if the list is empty, because first[0] is read next.
    ASSERT_EQ(list.count, 1u) << c.what << "\n" << CheckReport("ZOK1990", check);
    EXPECT_EQ(list.first[0].number, 2u) << c.what;
    EXPECT_EQ(list.first[0].text, c.shown) << c.what;
    // One problem each: the other tests keep out of its way.
    EXPECT_EQ(check.badTopic.count + check.separator.count + check.lowerCase.count + check.utf8.count +
                  check.latin1.count + check.loneLineFeeds.count + check.cut.count,
              1u)
        << c.what << "\n" << CheckReport("ZOK1990", check);
  }
}

TEST(IndexCheck, EveryCp437CodeStandsWhereCp437TextPutsIt) {
  Checker checker;
  // Latin-1 has its accented letters from 0xC0 up, so a code below that must pass even between
  // letters. From 0xC0 the surroundings decide: 0xC9 passes in "12\xC9 34" as a box corner, while
  // the second loop puts it between AB and CD, where it must be listed. The counter is unsigned
  // and wider than a char, so it can go past 0xFF and end the loop.
  for (unsigned code = 0x80; code <= 0xFF; ++code) {
    const char c = static_cast<char>(code);
    // Accented letters inside words, box lines and signs among digits and blanks.
    const std::string line = code < 0xC0 ? "01 AB" + std::string(1, c) + "CD" : "01 12" + std::string(1, c) + " 34";
    const IndexCheck check = checker.Check(line + "\r\n");
    EXPECT_FALSE(HasProblems(check)) << std::hex << code << "\n" << CheckReport("ZOK1990", check);
  }
  // Code 0xE1 is the sharp s in CP437 but an accented a in Latin-1. Inside a word it could be
  // either, so it must pass, and the loop below leaves it out.
  EXPECT_FALSE(HasProblems(checker.Check("01 STRA\xE1" "E GRO\xE1\r\n")));
  // And where Latin-1 puts its letters, every one is seen.
  for (unsigned code = 0xC0; code <= 0xFF; ++code) {
    // 0xD7 and 0xF7 are the multiplication and division signs in Latin-1, not letters, so nothing
    // is expected of them here.
    if (code == 0xD7 || code == 0xF7 || code == 0xE1) continue;
    const std::string line = "01 AB" + std::string(1, static_cast<char>(code)) + "CD";
    EXPECT_EQ(checker.Check(line + "\r\n").latin1.count, 1u) << std::hex << code;
  }
}

TEST(IndexCheck, AByteOrderMarkIsReportedAsSuchAndTheLineJudgedAfterIt) {
  struct Case {
    std::string what;
    std::string bytes;
    std::string mark;             // the text shown, empty: no mark found
    std::size_t badTopicLines;
  };
  const Case cases[] = {
      {"before a good line", "\xEF\xBB\xBF" "01 A\r\n02 B\r\n", "\xEF\xBB\xBF" "01 A", 0},
      {"before a bad code", "\xEF\xBB\xBF" "1 A\r\n02 B\r\n", "\xEF\xBB\xBF" "1 A", 1},
      {"alone", "\xEF\xBB\xBF", "\xEF\xBB\xBF", 1},
      {"on line 2: a UTF-8 character", "01 A\r\n\xEF\xBB\xBF" "02 B\r\n", "", 1},
      {"half a mark", "\xEF\xBB" "01 A\r\n", "", 1},
  };
  for (const Case& c : cases) {
    Checker checker;
    const IndexCheck check = checker.Check(c.bytes);
    EXPECT_EQ(check.byteOrderMark, c.mark) << c.what;
    EXPECT_EQ(check.badTopic.count, c.badTopicLines) << c.what;
    EXPECT_EQ(check.utf8.count, 0u) << c.what << ": the mark is no text";
    EXPECT_TRUE(HasProblems(check)) << c.what;
  }
}

TEST(IndexCheck, ACtrlZBeforeTheEndIsReportedWithTheBytesNeverRead) {
  struct Case {
    std::string what;
    std::string bytes;
    std::size_t lines;
    // Counted from the byte after the first Ctrl-Z, without the run of Ctrl-Z that may close the
    // file.
    std::uint64_t unread;
  };
  // The 6 bytes are those of one short line such as "03 C" with its CR LF. A second Ctrl-Z with a
  // line after it counts, 1 + 6 = 7, but the three at the end of the fifth case do not, so that
  // one stays at 6. A Ctrl-Z inside a line ends that line, which still counts as read, and it is
  // noticed in the cut part of a line too.
  const Case cases[] = {
      {"between lines", "01 A\r\n02 B\r\n\x1a" "03 C\r\n", 2, 6},
      {"inside a line", "01 A\r\n02 B\x1a" "03 C\r\n", 2, 6},
      {"at the start", "\x1a" "01 A\r\n", 0, 6},
      {"before a second Ctrl-Z and a line", "01 A\r\n\x1a\x1a" "02 B\r\n", 1, 7},
      {"before a line and padding", "01 A\r\n\x1a" "02 B\r\n\x1a\x1a\x1a", 1, 6},
      {"in a cut line", "01 " + Repeat('X', 260) + "\x1a" "02 B", 1, 4},
  };
  for (const Case& c : cases) {
    Checker checker;
    const IndexCheck check = checker.Check(c.bytes);
    EXPECT_EQ(check.lines, c.lines) << c.what;
    EXPECT_EQ(check.unreadBytes, c.unread) << c.what;
    EXPECT_TRUE(HasProblems(check)) << c.what;
  }
}

TEST(IndexCheck, TheCtrlZLineCountsTheBytesLostInGoodEnglish) {
  const struct {
    std::string bytes;
    std::string said;
  } cases[] = {
      {"01 A\r\n\x1a" "X", "after line 1: the 1 byte after it is never read: \"X\"\n"},
      {"\x1a" "XY", "before the first line: the 2 bytes after it are never read: \"XY\"\n"},
  };
  for (const auto& c : cases) {
    Checker checker;
    const std::string report = CheckReport("ZOK1990", checker.Check(c.bytes));
    EXPECT_NE(report.find("  a Ctrl-Z ends the file " + c.said), std::string::npos) << report;
  }
}

// DOS editors pad a file with Ctrl-Z to its last 128-byte record: every
// byte after the first Ctrl-Z is one, so nothing is lost.
TEST(IndexCheck, CtrlZPaddingToTheEndIsNoProblem) {
  std::string record = "01 A DIPOLE\r\n02 B\r\n";
  // The text takes 13 + 6 = 19 bytes, so 109 Ctrl-Z fill the record up to 128.
  record += Repeat('\x1a', 128 - record.size());
  // The length of the run does not matter, nor whether the text before it has a line end: in the
  // last case the first Ctrl-Z ends the line as well as the file.
  const struct {
    std::string what;
    std::string bytes;
  } cases[] = {
      {"two Ctrl-Z", "01 A\r\n\x1a\x1a"},
      {"a 128-byte record", record},
      {"a block of them", "01 A\r\n" + Repeat('\x1a', 5000)},
      {"without a line end", "01 A\x1a\x1a\x1a"},
  };
  for (const auto& c : cases) {
    Checker checker;
    const IndexCheck check = checker.Check(c.bytes);
    EXPECT_EQ(check.unreadBytes, 0u) << c.what;
    EXPECT_FALSE(HasProblems(check)) << c.what << "\n" << CheckReport("ZOK1990", check);
  }
}

TEST(IndexCheck, LoneLineFeedsAreListedEvenInTheCutPartOfALine) {
  Checker checker;
  const IndexCheck check = checker.Check(
      "01 A\nB\r\n"                                  // 1: LF inside the line
      "02 C\r\n\n03 D\r\n"                           // 2: clean, 3: an LF after CR LF starts it
      "04 E\r\n"                                     // 4: clean
      "05 " + Repeat('X', 260) + "\n\nY\r\n" +       // 5: two LFs past the cut
      "06 UNIX\n07 LINE\n08 ENDS\n");                // 6: LFs are no line ends
  // The last three pieces hold no CR, so they are one line that runs to the end of the file.
  EXPECT_EQ(check.lines, 6u);
  EXPECT_EQ(NumbersOf(check.loneLineFeeds), Numbers({1, 3, 5, 6}));
  EXPECT_EQ(check.lineFeeds, 7u);
  EXPECT_EQ(NumbersOf(check.cut), Numbers({5}));
  EXPECT_EQ(NumbersOf(check.badTopic), Numbers({3}));
}

// A file with Unix line ends is one long line to the program: the line ends
// are told first, as the cause, and the cut after them.
TEST(IndexCheck, LoneLineFeedsAreToldBeforeTheLinesTheyMakeTooLong) {
  std::string bytes;
  // Each piece has 15 bytes and no CR, so the program sees one line of 450 characters and cuts it
  // at 255.
  for (int line = 0; line < 30; ++line) bytes += "01 A UNIX LINE\n";
  Checker checker;
  const std::string report = CheckReport("ZOK1990", checker.Check(bytes));
  const std::size_t lineFeeds = report.find("  lone LF inside the line");
  ASSERT_NE(lineFeeds, std::string::npos) << report;
  EXPECT_LT(lineFeeds, report.find("  longer than 255 characters, cut")) << report;
  // Problems are indented by two blanks and the heading holds no such pair, so the first pair
  // found must be that of the lone LFs.
  EXPECT_EQ(report.find("  "), lineFeeds) << report;
}

// An editor shows CR CR LF as one line end; the program reads an empty line.
TEST(IndexCheck, ACrBeforeCrLfIsToldAsTheLineEndThatMakesAnEmptyLine) {
  Checker checker;
  const IndexCheck check = checker.Check("01 A\r\r\n02 B\r\n\r\n03 C\r\r\r\n04 D\r\r05 E\r\n");
  EXPECT_EQ(check.lines, 10u);
  // Empty lines that come from CR CR LF are listed here and not as bad topic codes, so each gets
  // the advice that fits its cause.
  EXPECT_EQ(NumbersOf(check.doubledCr), Numbers({2, 6, 7}));
  // A CR LF twice and CR CR are empty lines that an editor shows.
  EXPECT_EQ(NumbersOf(check.badTopic), Numbers({4, 9}));
  const std::string report = CheckReport("ZOK1990", check);
  EXPECT_NE(report.find("  a CR before the CR LF of the line above, which ends it twice: 3 lines\n"
                        "    line 2: empty, made by CR CR LF\n"),
            std::string::npos)
      << report;
}

TEST(IndexCheck, ControlCodesInALineAreListedWithTheCodesEscaped) {
  using namespace std::string_literals;
  Checker checker;
  const IndexCheck check = checker.Check(
      "01 RING\x07 ME\r\n"                                    // 1: BEL
      "01 CLEAN\r\n"                                          // 2: clean
      "01 \x1b[2J\x1b]0;T\x07 NUL\x00\x7f\r\n"s +             // 3: ESC twice, BEL, NUL, DEL
      "01 TAB\tAND LF\nHERE\r\n"                              // 4: TAB; the LF is a problem of its own
      "0\x01 IN THE TOPIC\r\n"                                // 5: in the topic field too
      "01 " + Repeat('X', 260) + "\x1b PAST THE CUT\r\n" +    // 6: only beyond 255: never read
      "01 \x84\x94 \xe1 ABOVE 127\r\n"                        // 7: no control codes
      "01 LAST\x1a\x1b AFTER CTRL-Z\r\n");                    // 8: the Ctrl-Z ends the file
  EXPECT_EQ(check.lines, 8u);
  EXPECT_EQ(NumbersOf(check.controlCodes), Numbers({1, 3, 4, 5}));
  std::vector<std::string> codes;
  for (const ListedLine& line : check.controlCodes.first) codes.push_back(line.text);
  EXPECT_EQ(codes, (std::vector<std::string>{"\x07", "\x1b\x07\x00\x7f"s, "\t", "\x01"}));
  EXPECT_EQ(NumbersOf(check.loneLineFeeds), Numbers({4}));
  EXPECT_TRUE(HasProblems(check));
  const std::string report = CheckReport("ZOK1990", check);
  // The class in the command leaves out \x0a, \x0d and \x1a: LF and CR make up the line ends and
  // Ctrl-Z ends the file, and making them blanks would join lines or bring lost text back.
  EXPECT_NE(report.find("  control codes in the line, which no search string holds: 4 lines\n"
                        "    line 1: \"\\x07\"\n"
                        "    line 3: \"\\x1B\\x07\\x00\\x7F\"\n"
                        "    line 4: \"\\x09\"\n"
                        "    line 5: \"\\x01\"\n"
                        "    to mend: make each a blank, so that no words run together: perl -pi -e "
                        "'s/[\\x00-\\x09\\x0b\\x0c\\x0e-\\x19\\x1b-\\x1f\\x7f]/ /g' ZOK1990\n"),
            std::string::npos)
      << report;
  // The report may go to a terminal, which would carry out a raw ESC sequence; \x1b[2J, for one,
  // clears the screen.
  EXPECT_EQ(report.find('\x1b'), std::string::npos);
}

TEST(IndexCheck, NamesInMessagesShowTheirControlCodesEscaped) {
  struct Case {
    std::string name;
    std::string shown;  // at the start of the report
    std::string word;   // in the mending command
  };
  // The heading escapes control codes for the eye, and the command needs a word the shell turns
  // back into the name. A plain name stands bare, and one with a blank or a code above 127 goes in
  // single quotes. A quote inside those becomes '\'', which closes them, adds the quote and opens
  // them again. A name with a control code takes the $'...' form, where \x1B stands for the byte
  // and a quote is written \'.
  const Case cases[] = {
      {"ZOK1990", "ZOK1990", "ZOK1990"},
      {"my index", "my index", "'my index'"},
      {"it's", "it's", "'it'\\''s'"},
      {"Jahrg\xc3\xa4nge", "Jahrg\xc3\xa4nge", "'Jahrg\xc3\xa4nge'"},
      {"ZOK\x1b[2J", "ZOK\\x1B[2J", "$'ZOK\\x1B[2J'"},
      {"a\nb's", "a\\x0Ab's", "$'a\\x0Ab\\'s'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Checker checker;
    // The lower-case line is there so that the report holds a mending command, which ends in the
    // name.
    const std::string report = CheckReport(c.name, checker.Check("01 lower\r\n", c.name));
    EXPECT_EQ(report.substr(0, report.find('\n')), c.shown + ": 1 line");
    // The command keeps the first three columns as they are and turns the rest of the line into
    // capitals.
    EXPECT_NE(report.find("perl -pi -e 's/^(...)(.*)/$1\\U$2/' " + c.word + "\n"), std::string::npos) << report;
    // No file is needed here: the message is made from the name and the failure code alone.
    IndexCheck unreadable;
    unreadable.failure = Code::FileNotFound;
    EXPECT_EQ(CheckFailure(c.name, unreadable),
              "zokindex-check: " + c.shown + ": cannot be read: error 002, file not found\n");
  }
}

TEST(IndexCheck, ReadsAcrossBlocksByTheSameRules) {
  // A long line with an LF in its cut part that straddles the channel's block
  // boundary, then a Ctrl-Z far into the next block.
  std::string bytes;
  std::size_t lines = 0;
  // Lines of 53 bytes are added until fewer than 100 bytes or just 100 are left in the buffer; as
  // the last one can overshoot by up to 52, at least 48 are left.
  while (bytes.size() < ChannelBufferSize - 100) {
    bytes += "01 ANTENNA " + Repeat('A', 40) + "\r\n";
    ++lines;
  }
  // The line has 3 + 300 + 1 + 50 bytes and a CR. The block ends within its first 100 bytes, so
  // column 255, where it is cut, and the LF at byte 303 both fall after the boundary, and the
  // count of columns has to carry over.
  bytes += "02 " + Repeat('L', 300) + "\n" + Repeat('L', 50) + "\r";
  bytes += "\n03 AFTER\r\n";
  const std::string tail = Repeat('T', 70000);
  bytes += "\x1a" + tail;
  // Read into the buffer, and mapped in windows as long as its blocks.
  HostSystem host;
  testing::ReadingSystem blocks(host);
  testing::WindowedSystem windows(host, ChannelBufferSize / testing::WindowedSystem::PageSize());
  // The casts give both addresses one type, without which the list in braces could not be formed.
  for (System* system : {static_cast<System*>(&blocks), static_cast<System*>(&windows)}) {
    Checker checker(system);
    const IndexCheck check = checker.Check(bytes);
    // Two lines follow those counted in the loop: the long one and "03 AFTER".
    EXPECT_EQ(check.lines, lines + 2);
    EXPECT_EQ(NumbersOf(check.cut), Numbers({lines + 1}));
    EXPECT_EQ(NumbersOf(check.loneLineFeeds), Numbers({lines + 1}));
    EXPECT_EQ(check.badTopic.count, 0u);
    EXPECT_EQ(check.unreadBytes, tail.size());
  }
  // More than one map shows that the file was read through several windows; a single one would
  // have no boundary to cross.
  EXPECT_GT(windows.maps, 1);
}

TEST(IndexCheck, ListsTheFirstLinesAndCountsTheRest) {
  std::string bytes;
  for (int line = 1; line <= 15; ++line) bytes += "99 BAD\r\n";
  Checker checker;
  const IndexCheck check = checker.Check(bytes);
  EXPECT_EQ(check.badTopic.count, 15u);
  // The numbers of ten lines are kept, and the count goes on to 15. The report makes "and 5 lines
  // more" of the difference.
  EXPECT_EQ(NumbersOf(check.badTopic), Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  std::string listed;
  for (int line = 1; line <= 10; ++line) listed += "    line " + std::to_string(line) + ": \"99\"\n";
  EXPECT_EQ(CheckReport("ZOK1990", check),
            "ZOK1990: 15 lines\n"
            "  topic code not two digits 01 to 63: 15 lines\n" +
                listed +
                "    and 5 lines more\n"
                "    to mend: begin each line with its topic's two digits and a blank; remove empty lines\n");
}

TEST(IndexCheck, ReportNamesEveryProblemOfAFileWithItsText) {
  Checker checker;
  // The lines are 1 the mark with a good code, 2 a one-digit code, 3 too long, 4 with an LF, 5
  // without a separator, 6 UTF-8 and 7 Latin-1. The Ctrl-Z follows, with the 7 characters of "04
  // GONE" and its CR LF, 9 bytes, after it.
  const IndexCheck check = checker.Check("\xEF\xBB\xBF" "01 OK\r\n1 short\r\n02 " + Repeat('X', 300) +
                                         "\r\n03 A\nB\r\n07ANTENNA\r\n08 CAF\xC3\x89\r\n09 CAF\xC9\r\n\x1a" "04 GONE\r\n");
  EXPECT_EQ(CheckReport("ZOK1990", check),
            "ZOK1990: 7 lines\n"
            "  a UTF-8 byte order mark begins line 1, so its topic code is not found: \"\\xEF\\xBB\\xBF01 OK\"\n"
            "    to mend: remove the mark: sed -i '1s/^\\xEF\\xBB\\xBF//' ZOK1990\n"
            "  lone LF inside the line, not a line end: 1 line, 1 LF\n"
            "    line 4: \"03 A\\x0AB\"\n"
            "    to mend: the lines must end in CR LF; put a CR before each lone LF: "
            "perl -pi -e 's/\\r?\\n/\\r\\n/' ZOK1990\n"
            "  topic code not two digits 01 to 63: 1 line\n"
            "    line 2: \"1 \"\n"
            "    to mend: begin each line with its topic's two digits and a blank; remove empty lines\n"
            "  a letter or digit in the separator column, lost from the reference: 1 line\n"
            "    line 5: \"07ANTENNA\" is searched as \"NTENNA\"\n"
            "    to mend: put a blank after the topic code: "
            "perl -pi -e 's/^(0[1-9]|[1-5][0-9]|6[0-3])(?=[0-9A-Za-z])(?![0-9](?![0-9A-Za-z]))/$1 /' ZOK1990\n"
            "  longer than 255 characters, cut: 1 line\n"
            "    line 3: cut after \"...XXXXXXXXXXXX\"\n"
            "    to mend: shorten each line to 255 characters, the reference to 252\n"
            "  lower-case letters in the article reference, never found: 1 line\n"
            "    line 2: \"1 short\"\n"
            "    to mend: write references in capitals: perl -pi -e 's/^(...)(.*)/$1\\U$2/' ZOK1990\n"
            "  UTF-8 characters, shown as two or three other signs: 1 line\n"
            "    line 6: \"08 CAF\\xC3\\x89\"\n"
            "    to mend: index files hold CP437; line 7 holds codes that are not UTF-8, so no command converts "
            "the file: write these characters in CP437\n"
            "  Latin-1 letters, box lines or signs in CP437: 1 line\n"
            "    line 7: \"09 CAF\\xC9\"\n"
            "    to mend: index files hold CP437; if the whole file is Latin-1, convert it (CP437 has no U+00C3 "
            "U+0089: each becomes the nearest it has, or ?): LC_ALL=C.UTF-8 iconv -f LATIN1 -t CP437//TRANSLIT "
            "ZOK1990 > ZOK1990.cp437 && mv ZOK1990.cp437 ZOK1990 || rm -f ZOK1990.cp437\n"
            "  a Ctrl-Z ends the file after line 7: the 9 bytes after it are never read: \"04 GONE\\x0D\\x0A\"\n"
            "    to mend: if what follows belongs to the index, remove the Ctrl-Z: perl -pi -e 's/\\x1a//g' ZOK1990\n");
  // The same checker is used again on a clean file, which must show nothing left over from the one
  // before.
  EXPECT_EQ(CheckReport("ZOK1991", checker.Check("01 OK\r\n", "ZOK1991")), "ZOK1991: 1 line, no problems\n");
}

TEST(IndexCheck, FindsNamesAsTheProgramDoesWithoutRegardToCase) {
  Checker checker;
  checker.folder.Write("ZOK1990", "01 A\r\n");
  // Only ZOK1990 is in the folder, and the host tells capitals from small letters, so the file is
  // found by the program's own search of the names.
  const IndexCheck check = checker.CheckName("zok1990");
  EXPECT_TRUE(Readable(check));
  EXPECT_EQ(check.lines, 1u);
}

TEST(IndexCheck, FilesThatCannotBeReadGiveTheirResultCode) {
  Checker checker;
  std::filesystem::create_directory(checker.folder.path() / "ZOK1991");
  const IndexCheck missing = checker.CheckName("ZOK1977");
  EXPECT_FALSE(Readable(missing));
  EXPECT_EQ(missing.failure, 2);
  EXPECT_EQ(CheckFailure("ZOK1977", missing),
            "zokindex-check: ZOK1977: cannot be read: error 002, file not found\n");
  // A missing folder gives 3, unlike a missing file in a folder that is there, which gives 2. A
  // folder where the file should be gives 5.
  EXPECT_EQ(checker.CheckName("nowhere/ZOK1990").failure, 3);
  EXPECT_EQ(checker.CheckName("ZOK1991").failure, 5);
  // A name of 81 characters gets no error for its length: it is simply not found.
  EXPECT_EQ(checker.CheckName(Repeat('d', 81)).failure, 2);
}

TEST(IndexCheck, PathsOfAnyLengthAreRead) {
  Checker checker;
  // The two folders and the slash make 241 characters, and the file's name brings the path to 249.
  const std::string folder = Repeat('f', 120) + "/" + Repeat('g', 120);
  std::filesystem::create_directories(checker.folder.path() / folder);
  const IndexCheck check = checker.Check("01 A\r\n01 b\r\n", folder + "/ZOK1990");
  EXPECT_TRUE(Readable(check));
  EXPECT_EQ(check.lines, 2u);
  EXPECT_EQ(NumbersOf(check.lowerCase), Numbers({2}));
  // Looked up as the short names are, without regard to case.
  EXPECT_EQ(checker.CheckName((checker.folder.path() / folder / "zok1990").string()).lines, 2u);
}

TEST(IndexCheck, TheSampleIndexesHaveNoProblems) {
  Checker checker;
  int files = 0;
  // The samples' path must be absolute: the scratch folder is the current directory by now, and a
  // relative one would be looked up there.
  for (const auto& entry : std::filesystem::directory_iterator(ZOK_SAMPLES_DIR)) {
    const std::string name = entry.path().filename().string();
    // Takes names of seven characters that begin with ZOK, the length of ZOK and four digits. With
    // 0 as its start, rfind compares at the beginning of the name alone.
    if (name.size() != 7 || name.rfind("ZOK", 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The sample's bytes are copied into the scratch folder and checked there, under the same
    // name.
    const IndexCheck check = checker.Check(bytes.str(), name);
    EXPECT_TRUE(Readable(check)) << name;
    EXPECT_GT(check.lines, 0u) << name;
    EXPECT_FALSE(HasProblems(check)) << CheckReport(name, check);
    ++files;
  }
  // Without this the test would pass on a folder with no samples. The number has to change when a
  // sample index is added or removed.
  EXPECT_EQ(files, 7);
}

TEST(IndexNames, NamesAreReadAsTheProgramLooksForItsIndexFiles) {
  struct Case {
    const char* name;
    IndexNameKind kind;
    // The year the name was read as, also where it is outside 1977 to 2000; 0 where no year was
    // found.
    int year;
  };
  // Two digits are taken as a year near the range: 90 is 1990, 00 is 2000, and 05 is 2005, which
  // lies outside and so is OtherYear, not ShortYear. A year must be a run of exactly four digits:
  // in photo21990.jpg there are five, so 1990 is not taken from it, and ZOK199 has only three.
  const Case cases[] = {
      {"ZOK1990", IndexNameKind::Index, 1990},       {"zok1977", IndexNameKind::Index, 1977},
      {"Zok2000", IndexNameKind::Index, 2000},       {"ZOK1990.TXT", IndexNameKind::Spelled, 1990},
      {"zok_1990", IndexNameKind::Spelled, 1990},    {"ZOK-1990", IndexNameKind::Spelled, 1990},
      {"ZOK1990OLD", IndexNameKind::Spelled, 1990},  {"ZOK90", IndexNameKind::ShortYear, 1990},
      {"zok00.txt", IndexNameKind::ShortYear, 2000}, {"ZOK05", IndexNameKind::OtherYear, 2005},
      {"ZOK2001", IndexNameKind::OtherYear, 2001},   {"ZOK1976", IndexNameKind::OtherYear, 1976},
      {"zok1976.txt", IndexNameKind::OtherYear, 1976}, {"index-1990.txt", IndexNameKind::YearAlone, 1990},
      {"1985", IndexNameKind::YearAlone, 1985},      {"photo21990.jpg", IndexNameKind::Other, 0},
      {"ZOKZOK.SCH", IndexNameKind::Other, 0},       {"ZOK", IndexNameKind::Other, 0},
      {"ZOK199", IndexNameKind::Other, 0},           {"notes.txt", IndexNameKind::Other, 0},
  };
  for (const Case& c : cases) {
    const IndexName name = ReadIndexName(c.name);
    EXPECT_EQ(name.kind, c.kind) << c.name;
    EXPECT_EQ(name.year, c.year) << c.name;
  }
}

// The survey of the current folder, as the command makes it.
FolderSurvey SurveyHere() {
  HostSystem system;
  // The survey gets a channel because names are not enough: it also reads from files to judge
  // them.
  const auto channel = std::make_unique<TextChannel>();
  NullTerminal terminal;
  Console console(terminal, 7);
  Io io(console, system, {});
  return SurveyFolder(system, io, *channel, ".");
}

TEST(IndexFolder, FindsTheYearsAndEveryNearMissWithItsReason) {
  Checker checker;
  ScratchFolder& folder = checker.folder;
  for (const char* name : {"ZOK1977", "zok1977", "ZOK1990", "ZOK1990.TXT", "zok_1991", "ZOK91", "ZOK92",
                           "ZOK2001", "ZOK1976", "ZOKZOK.SCH", "zok2000"})
    folder.Write(name, "01 A\r\n");
  // A name with a year but no ZOK counts as a near miss only if its text looks like an index. This
  // file has a topic line behind its mark and is listed; notes-1994.txt below has none and does
  // not appear among the misses.
  folder.Write("index-1993.txt", "\xEF\xBB\xBF" "01 A\r\n");
  folder.Write("notes-1994.txt", "NOTES\r\n");
  std::filesystem::create_directory(folder.path() / "ZOK1995");
  ASSERT_EQ(::mkfifo((folder.path() / "ZOK1996").c_str(), 0644), 0);
  std::filesystem::create_symlink("nowhere", folder.path() / "ZOK1997");
  // The superuser can read a file whatever its permissions, so ZOK1998 is made, and expected as
  // unreadable, for other users only.
  const bool root = ::geteuid() == 0;
  if (!root) {
    folder.Write("ZOK1998", "01 A\r\n");
    std::filesystem::permissions(folder.path() / "ZOK1998", std::filesystem::perms::none);
  }
  const FolderSurvey survey = SurveyHere();
  EXPECT_EQ(survey.failure, 0);
  EXPECT_EQ(survey.years, (std::vector<int>{1977, 1990, 2000}));
  // The entries stand in the order of the years, each in the capitals it has in the folder:
  // zok2000 serves for 2000 as no ZOK2000 is there.
  EXPECT_EQ(survey.found, (std::vector<std::string>{"ZOK1977", "ZOK1990", "zok2000"}));
  struct Miss {
    std::string entry;
    MissReason reason;
    bool renameable;
    std::string indexEntry;
  };
  // A rename is offered only where the index name is free and one file claims it. ZOK92 and
  // index-1993.txt qualify. ZOK91 and zok_1991 both stand for 1991, so neither may be renamed;
  // ZOK1990.TXT and zok1977 have an index file in their way, which indexEntry names. The misses
  // are in the order of their bytes, capitals before small letters.
  std::vector<Miss> expected = {
      {"ZOK1976", MissReason::OtherYear, false, ""},   {"ZOK1990.TXT", MissReason::Spelled, false, "ZOK1990"},
      {"ZOK1995", MissReason::Directory, false, ""},   {"ZOK1996", MissReason::Fifo, false, ""},
      {"ZOK1997", MissReason::NoTarget, false, ""},    {"ZOK2001", MissReason::OtherYear, false, ""},
      {"ZOK91", MissReason::ShortYear, false, ""},     {"ZOK92", MissReason::ShortYear, true, ""},
      {"index-1993.txt", MissReason::YearAlone, true, ""}, {"zok1977", MissReason::Shadowed, false, "ZOK1977"},
      {"zok_1991", MissReason::Spelled, false, ""},
  };
  // ZOK1998 belongs after ZOK1997, the fifth entry, so it goes in at position 5 and the order by
  // bytes is kept.
  if (!root) expected.insert(expected.begin() + 5, {"ZOK1998", MissReason::Unreadable, false, ""});
  // Stops here on a difference in size, as the loop takes entries of both lists by the same index.
  ASSERT_EQ(survey.misses.size(), expected.size()) << SurveyReport(".", survey);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const NearMiss& miss = survey.misses[i];
    EXPECT_EQ(miss.entry, expected[i].entry);
    EXPECT_EQ(miss.reason, expected[i].reason) << miss.entry;
    EXPECT_EQ(miss.renameable, expected[i].renameable) << miss.entry;
    EXPECT_EQ(miss.indexEntry, expected[i].indexEntry) << miss.entry;
  }
  if (!root) {
    // The first 5 is the place of ZOK1998 in the list, the second the code for access denied.
    EXPECT_EQ(survey.misses[5].failure, 5);
    EXPECT_NE(SurveyReport(".", survey)
                  .find("  ZOK1998: cannot be opened for reading, not read: error 005, access denied or not a plain "
                        "file\n    to mend: chmod a+r ZOK1998\n"),
              std::string::npos)
        << SurveyReport(".", survey);
  }
  EXPECT_TRUE(HasProblems(survey));
}

// What is under an index name or one near it, if it is no plain file, is
// said as what it is, and never offered a rename.
TEST(IndexFolder, EntriesThatAreNoPlainFilesAreToldAsWhatTheyAre) {
  Checker checker;
  ScratchFolder& folder = checker.folder;
  ASSERT_EQ(::mkfifo((folder.path() / "zok95").c_str(), 0644), 0);
  std::filesystem::create_directory(folder.path() / "ZOK1991.TXT");
  // A link to itself can never be resolved, which differs from the link to a missing file in the
  // test above. One such link has an index name and the other only a near one, and the advice
  // differs: the first can be pointed at the index file, the second needs a file under the right
  // name.
  std::filesystem::create_symlink("ZOK1980", folder.path() / "ZOK1980");
  std::filesystem::create_symlink("zok_1981", folder.path() / "zok_1981");
  const FolderSurvey survey = SurveyHere();
  const std::string report = SurveyReport(".", survey);
  EXPECT_EQ(report,
            ".: zoksearch finds no index file (ZOK1977 to ZOK2000)\n"
            ".: 4 files zoksearch does not read:\n"
            "  ZOK1980: a symbolic link in a loop, which leads to no file, not read\n"
            "    to mend: link it to the index file, or put the file itself here\n"
            "  ZOK1991.TXT: a directory, not read: zoksearch reads ZOK1991 only as a plain file\n"
            "    to mend: put the index file here as a plain file named ZOK1991\n"
            "  zok95: a FIFO, not read: zoksearch reads ZOK1995 only as a plain file\n"
            "    to mend: put the index file here as a plain file named ZOK1995\n"
            "  zok_1981: a symbolic link in a loop, which leads to no file, not read\n"
            "    to mend: put the index file here as a plain file named ZOK1981\n");
}

// What one run of the command gave.
struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

// Goes back to the start, reads what the stream's file holds and closes it, so the stream must not
// be used afterwards. For a stream opened to append, the text includes what the file held before
// the run.
std::string Collected(std::FILE* stream) {
  std::rewind(stream);
  std::string text;
  // fgetc gives an int, so that a byte 0xFF stays distinct from EOF; it becomes a char only after
  // the test.
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) text += static_cast<char>(c);
  std::fclose(stream);
  return text;
}

// Runs the command with these arguments and bytes on its standard input.
CommandRun RunCommand(std::vector<const char*> arguments, const std::string& input = "",
                      std::FILE* out = std::tmpfile()) {
  // The command expects its own name first, as main gets it.
  arguments.insert(arguments.begin(), "zokindex-check");
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  // The input is written before the command starts, in the same thread, so it has to fit into the
  // pipe or this would wait for ever. The write end is closed next, or the command would never see
  // the end of its input.
  EXPECT_EQ(::write(ends[1], input.data(), input.size()), static_cast<long>(input.size()));
  ::close(ends[1]);
  std::FILE* err = std::tmpfile();
  // The command runs in this process and gets its three channels as arguments, so the test's own
  // standard streams stay out of it.
  const int status = RunIndexCheck(static_cast<int>(arguments.size()), arguments.data(), ends[0], out, err);
  ::close(ends[0]);
  // Both streams are closed here, which includes one that the caller opened and passed as out.
  return {status, Collected(out), Collected(err)};
}

// Begins with the line break that ends the line naming the fault, so it is joined directly to that
// text.
constexpr const char* UsageTail =
    "\nUsage: zokindex-check [--] [FILE | FOLDER | -]...\nTry 'zokindex-check --help' for more information.\n";

TEST(IndexCheckCommand, ExitStatusTellsCleanFromProblemsFromFailures) {
  ScratchFolder folder;
  folder.Write("ZOK1990", "01 CLEAN\r\n");
  folder.Write("ZOK1991", "01 lower\r\n");
  folder.Write("-x", "01 CLEAN\r\n");
  std::filesystem::create_directory(folder.path() / "clean");
  std::filesystem::copy_file(folder.path() / "ZOK1990", folder.path() / "clean" / "ZOK1990");
  struct Case {
    std::vector<const char*> arguments;
    std::string input;
    int status;
    const char* usageFault;  // what a usage error names, or nothing
  };
  // Status 2 outranks 1: ZOK1991 has a problem, but the missing ZOK1977 decides. Lone LFs make the
  // second standard input a 1. After "--" a dash no longer marks an option, so -x is read as a
  // file, whose name gives the 1, and --help is a missing file, which gives 2 without a usage
  // message.
  const Case cases[] = {
      {{"ZOK1990"}, "", 0, nullptr},
      {{"ZOK1990", "ZOK1991"}, "", 1, nullptr},
      {{"ZOK1991", "ZOK1977"}, "", 2, nullptr},
      {{"-"}, "01 CLEAN\r\n", 0, nullptr},
      {{"-"}, "01 CLEAN\n", 1, nullptr},
      {{"ZOK1990", "-"}, "", 0, nullptr},
      {{"clean"}, "", 0, nullptr},
      {{}, "", 1, nullptr},  // the current folder: ZOK1991 has lower case, -x is no index name
      {{"--", "-x"}, "", 1, nullptr},
      {{"--", "ZOK1990", "--help"}, "", 2, nullptr},
      {{"-x"}, "", 2, "unknown option '-x'"},
      {{"ZOK1990", ""}, "", 2, "an empty file name"},
      {{"ZOK1990", "--help"}, "", 2, "'--help' stands alone"},
      {{"-\x1b[2J"}, "", 2, "unknown option '-\\x1B[2J'"},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunCommand(c.arguments, c.input);
    std::string arguments;
    for (const char* argument : c.arguments) arguments += std::string(argument) + " ";
    EXPECT_EQ(run.status, c.status) << arguments << "\n" << run.out << run.err;
    if (c.usageFault != nullptr) {
      EXPECT_EQ(run.err, "zokindex-check: " + std::string(c.usageFault) + UsageTail);
      // Nothing is on standard output even where the good name ZOK1990 comes first: the arguments
      // are judged before a file is checked.
      EXPECT_EQ(run.out, "");
    }
  }
  // The file that cannot be read stands in the middle to show that the run goes on to ZOK1991
  // after it.
  const CommandRun both = RunCommand({"ZOK1990", "ZOK1977", "ZOK1991"});
  EXPECT_EQ(both.out,
            "ZOK1990: 1 line, no problems\n"
            "ZOK1991: 1 line\n"
            "  lower-case letters in the article reference, never found: 1 line\n"
            "    line 1: \"01 lower\"\n"
            "    to mend: write references in capitals: perl -pi -e 's/^(...)(.*)/$1\\U$2/' ZOK1991\n");
  EXPECT_EQ(both.err, "zokindex-check: ZOK1977: cannot be read: error 002, file not found\n");
}

TEST(IndexCheckCommand, StandardInputIsReadAsAFileWithoutAName) {
  const CommandRun run = RunCommand({"-"}, "01DIPOLE\r\n02 OK\r\n");
  EXPECT_EQ(run.status, 1);
  // Three columns are dropped before the search, so the D goes with the code. The pattern asks for
  // a code 01 to 63 with a letter or digit behind it, but not for a lone third digit: "0140 METRE"
  // is parted into 01 and 40, while "107 ANTENNA" stays as it is. With no name to give, the
  // command says FILE.
  EXPECT_EQ(run.out,
            "(standard input): 2 lines\n"
            "  a letter or digit in the separator column, lost from the reference: 1 line\n"
            "    line 1: \"01DIPOLE\" is searched as \"IPOLE\"\n"
            "    to mend: put a blank after the topic code: "
            "perl -pi -e 's/^(0[1-9]|[1-5][0-9]|6[0-3])(?=[0-9A-Za-z])(?![0-9](?![0-9A-Za-z]))/$1 /' FILE\n");
  EXPECT_EQ(run.err, "");
}

TEST(IndexCheckCommand, AFileWhoseNameTheProgramNeverReadsIsSaidSo) {
  ScratchFolder folder;
  struct Case {
    std::string name;
    std::string said;  // the lines on the name
  };
  // What is said depends on the other files: ZOK1992 is free, so a mv is given, but ZOK1990
  // exists, and a mv onto it would destroy it. The years outside the range get no advice, as no
  // name would make the program read them.
  const Case cases[] = {
      {"ZOK1990", ""},
      {"zok1991", ""},
      {"ZOK1992.TXT", "  ZOK1992.TXT: not read: zoksearch looks for ZOK1992\n    to mend: mv ZOK1992.TXT ZOK1992\n"},
      {"zok_1993", "  zok_1993: not read: zoksearch looks for ZOK1993\n    to mend: mv zok_1993 ZOK1993\n"},
      {"ZOK94", "  ZOK94: a two-digit year, not read: zoksearch looks for ZOK1994\n    to mend: mv ZOK94 ZOK1994\n"},
      {"index-1995.txt",
       "  index-1995.txt: not read: zoksearch looks for ZOK1995\n    to mend: mv index-1995.txt ZOK1995\n"},
      {"ZOK1990.bak",
       "  ZOK1990.bak: not read: zoksearch looks for ZOK1990\n"
       "    to mend: ZOK1990 is there: move what this file holds into it, or remove this file\n"},
      {"ZOK2001", "  ZOK2001: not read: zoksearch looks for the years 1977 to 2000 only\n"},
      {"ZOK1976", "  ZOK1976: not read: zoksearch looks for the years 1977 to 2000 only\n"},
      {"articles.txt",
       "  articles.txt: zoksearch never reads a file of this name: it reads ZOK1977 to ZOK2000\n"
       "    to mend: name it ZOK and the year of its articles\n"},
  };
  // The files are all written before the first run, because the advice for one name looks at the
  // others.
  for (const Case& c : cases) folder.Write(c.name, "01 CLEAN\r\n");
  folder.Write("zok1990", "01 CLEAN\r\n");
  for (const Case& c : cases) {
    const CommandRun run = RunCommand({c.name.c_str()});
    const std::string expected =
        c.said.empty() ? c.name + ": 1 line, no problems\n" : c.name + ": 1 line\n" + c.said;
    EXPECT_EQ(run.out, expected);
    // The text of each file is clean, so a status of 1 comes from the name alone.
    EXPECT_EQ(run.status, c.said.empty() ? 0 : 1) << c.name;
  }
  // ZOK1990 is read for 1990, not its copy in other capitals.
  EXPECT_EQ(RunCommand({"zok1990"}).out,
            "zok1990: 1 line\n"
            "  zok1990: not read: zoksearch reads ZOK1990 for 1990 instead\n"
            "    to mend: keep one file for 1990: move what this one holds into ZOK1990, and remove it\n");
}

TEST(IndexCheckCommand, AFailedWriteToStandardOutputEndsTheCheckWithStatus2) {
  ScratchFolder folder;
  folder.Write("ZOK1990", "01 CLEAN\r\n");
  for (const std::vector<const char*>& arguments :
       {std::vector<const char*>{"ZOK1990"}, std::vector<const char*>{}, std::vector<const char*>{"--help"}}) {
    // Each write to /dev/full fails for lack of space. The stream is buffered and these texts are
    // mostly short, so the failure shows only when the command flushes its output, which it must
    // do before it chooses its status.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::string err;
    {
      std::FILE* errors = std::tmpfile();
      std::vector<const char*> argv = arguments;
      argv.insert(argv.begin(), "zokindex-check");
      // No argument here asks for standard input, so -1 can stand in its place.
      const int status = RunIndexCheck(static_cast<int>(argv.size()), argv.data(), -1, full, errors);
      std::fclose(full);
      err = Collected(errors);
      EXPECT_EQ(status, 2) << argv.size();
    }
    EXPECT_EQ(err, "zokindex-check: write error: No space left on device\n");
  }
}

// Standard output appended to a file the run would read: nothing is
// checked and nothing written, so the index file stays as it was.
TEST(IndexCheckCommand, AFileThatIsAlsoTheStandardOutputIsNeverWrittenInto) {
  ScratchFolder folder;
  folder.Write("ZOK1990", "01 CLEAN\r\n");
  std::filesystem::create_directory(folder.path() / "data");
  folder.Write("data/ZOK1991", "01 CLEAN\r\n");
  struct Case {
    std::vector<const char*> arguments;
    const char* output;  // the file standard output appends to
    const char* named;   // the name the refusal gives, or nothing: checked as usual
  };
  // The match is by the file itself and not by its name: zok1990 leads to ZOK1990. It also covers
  // files that are reached through a folder, the current one with no arguments, or data, where
  // ZOK1990 comes first and is still not checked.
  const Case cases[] = {
      {{"ZOK1990"}, "ZOK1990", "ZOK1990"},
      {{"zok1990"}, "ZOK1990", "zok1990"},
      {{}, "ZOK1990", "ZOK1990"},
      {{"ZOK1990", "data"}, "data/ZOK1991", "data/ZOK1991"},
      {{"ZOK1990", "data"}, "report.txt", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const std::string before = folder.Exists(c.output) ? folder.Read(c.output) : "";
    // Mode a+ makes the file if it is missing, writes at its end as the shell's >> does, and
    // allows it to be read back afterwards.
    const CommandRun run = RunCommand(c.arguments, "", std::fopen(c.output, "a+"));
    if (c.named == nullptr) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_NE(run.out.find("ZOK1990: 1 line, no problems\n"), std::string::npos) << run.out;
      continue;
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "zokindex-check: " + std::string(c.named) + ": is also the standard output, nothing checked\n");
    // The text read back is the file's whole content, so being equal to before means that nothing
    // was added.
    EXPECT_EQ(run.out, before);
  }
}

// As zoksearch takes its long options, and -q as grep has it: the exit
// status alone, and the errors on standard error.
TEST(IndexCheckCommand, OptionsMayBeShortenedAndQuietWritesNothing) {
  ScratchFolder folder;
  folder.Write("ZOK1990", "01 CLEAN\r\n");
  folder.Write("ZOK1991", "01 lower\r\n");
  const std::string version = "zokindex-check (ZOK SEARCH " + std::string(ProgramVersion) + ")\n";
  struct Case {
    std::vector<const char*> arguments;
    int status;
    std::string out;  // "Usage": the help
    std::string err;  // what it begins with
  };
  // The beginning of a long option is enough, and an option may follow a file name. A value after
  // = is not taken, and --vers is quoted as it was typed. -q silences the report alone: the line
  // on the missing ZOK1977 still goes to standard error.
  const Case cases[] = {
      {{"--he"}, 0, "Usage", ""},
      {{"--h"}, 0, "Usage", ""},
      {{"--vers"}, 0, version, ""},
      {{"-q", "ZOK1990"}, 0, "", ""},
      {{"--quiet", "ZOK1991"}, 1, "", ""},
      {{"ZOK1990", "--qu"}, 0, "", ""},
      {{"-q"}, 1, "", ""},  // the folder: ZOK1991 has lower case
      {{"-q", "ZOK1990", "ZOK1977"}, 2, "", "zokindex-check: ZOK1977: cannot be read"},
      {{"--vers", "ZOK1990"}, 2, "", "zokindex-check: '--vers' stands alone\n"},
      {{"--quiet=yes"}, 2, "", "zokindex-check: unknown option '--quiet=yes'\n"},
      {{"--x"}, 2, "", "zokindex-check: unknown option '--x'\n"},
      {{"--", "-q"}, 2, "", "zokindex-check: -q: cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const CommandRun run = RunCommand(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    if (c.out == "Usage") {
      EXPECT_EQ(run.out.rfind("Usage: zokindex-check", 0), 0u) << run.out;
    } else {
      EXPECT_EQ(run.out, c.out);
    }
    if (c.err.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      // Only as much of the message as the case gives is compared.
      EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
    }
  }
}

// Standard output opened by the shell on an index file of a folder the run
// looks at (--help >> ZOK1990, -V 1<>ZOK1990): refused in every mode, as
// zoksearch refuses it, and the file stays as it was.
TEST(IndexCheckCommand, NoModeWritesIntoAnIndexFile) {
  ScratchFolder folder;
  folder.Write("ZOK1990", "01 CLEAN\r\n");
  std::filesystem::create_hard_link(folder.path() / "ZOK1990", folder.path() / "saved");
  std::filesystem::create_directory(folder.path() / "data");
  folder.Write("data/ZOK1991", "01 CLEAN\r\n");
  folder.Write("data/notes.txt", "01 CLEAN\r\n");
  folder.Write("other.txt", "01 CLEAN\r\n");
  struct Case {
    std::vector<const char*> arguments;
    const char* output;  // the file standard output is open on
    // a+ writes at the end of the file, as >> does; r+ neither empties the file nor moves to its
    // end, as 1<>, so output would overwrite its first bytes.
    const char* mode;
    bool refused;
  };
  // Index files in the current folder are protected even if only data is named, and so are those
  // beside a file that is checked, as with data/notes.txt. Checking other.txt does not involve the
  // folder data, so its ZOK1991 may be written to. The hard link is refused because it is the same
  // file as ZOK1990.
  const Case cases[] = {
      {{"--help"}, "ZOK1990", "a+", true},
      {{"-V"}, "ZOK1990", "r+", true},
      {{"--vers"}, "saved", "a+", true},  // a hard link to it
      {{"-q", "data"}, "ZOK1990", "a+", true},
      {{"data"}, "ZOK1990", "a+", true},
      {{"data/notes.txt"}, "data/ZOK1991", "a+", true},
      {{"other.txt"}, "data/ZOK1991", "a+", false},
      {{"--help"}, "report.txt", "a+", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arguments[0]) + " > " + c.output);
    const std::string before = folder.Exists(c.output) ? folder.Read(c.output) : "";
    const CommandRun run = RunCommand(c.arguments, "", std::fopen(c.output, c.mode));
    if (!c.refused) {
      // Status 1 is fine here: other.txt is clean, but its name is not one that the program reads.
      EXPECT_NE(run.status, 2) << run.err;
      EXPECT_NE(run.out, before);
      continue;
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "zokindex-check: run-time error 005: access denied or not a plain file: standard output\n");
    // Read by name after RunCommand has closed the stream, so output that was still buffered would
    // show here as well.
    EXPECT_EQ(folder.Read(c.output), before);
  }
}

TEST(IndexCheckCommand, HelpAndVersionGoToStandardOutput) {
  const CommandRun help = RunCommand({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: zokindex-check [--] [FILE | FOLDER | -]...\n", 0), 0u);
  EXPECT_NE(help.out.find("Exit status: 0 no problem, 1 problems found, 2 something could not be\n"),
            std::string::npos);
  const CommandRun version = RunCommand({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zokindex-check (ZOK SEARCH " + std::string(ProgramVersion) + ")\n");
  EXPECT_EQ(help.err + version.err, "");
}

TEST(IndexFolder, TheCommandReportsAFolderThenChecksTheFilesFound) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.path() / "data");
  folder.Write("data/ZOK1990", "01 CLEAN\r\n");
  folder.Write("data/ZOK1991", "01 lower\r\n");
  folder.Write("data/ZOK1992.TXT", "01 CLEAN\r\n");
  folder.Write("data/ZOK1976", "01 CLEAN\r\n");
  std::filesystem::create_directory(folder.path() / "data" / "ZOK1993");
  std::filesystem::create_directory(folder.path() / "empty");
  const CommandRun run = RunCommand({"data", "empty"});
  // The folders come in the order of the arguments, each with its survey first and then the files
  // found in it. The near misses are named in the survey, but their text is not checked.
  EXPECT_EQ(run.out,
            "data: zoksearch finds 2 years: 1990 1991\n"
            "data: 3 files zoksearch does not read:\n"
            "  data/ZOK1976: not read: zoksearch looks for the years 1977 to 2000 only\n"
            "  data/ZOK1992.TXT: not read: zoksearch looks for ZOK1992\n"
            "    to mend: mv data/ZOK1992.TXT data/ZOK1992\n"
            "  data/ZOK1993: a directory, not read: zoksearch reads ZOK1993 only as a plain file\n"
            "    to mend: put the index file here as a plain file named ZOK1993\n"
            "data/ZOK1990: 1 line, no problems\n"
            "data/ZOK1991: 1 line\n"
            "  lower-case letters in the article reference, never found: 1 line\n"
            "    line 1: \"01 lower\"\n"
            "    to mend: write references in capitals: perl -pi -e 's/^(...)(.*)/$1\\U$2/' data/ZOK1991\n"
            "empty: zoksearch finds no index file (ZOK1977 to ZOK2000)\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  // A clean folder, named or the current one.
  std::filesystem::remove_all(folder.path() / "data");
  std::filesystem::create_directory(folder.path() / "data");
  folder.Write("data/ZOK2000", "01 CLEAN\r\n");
  EXPECT_EQ(RunCommand({"data"}).out, "data: zoksearch finds 1 year: 2000\ndata/ZOK2000: 1 line, no problems\n");
  // A folder named as the program takes names: a drive, backslashes, other capitals.
  EXPECT_EQ(RunCommand({"a:\\DATA"}).out, "data: zoksearch finds 1 year: 2000\ndata/ZOK2000: 1 line, no problems\n");
  std::filesystem::current_path(folder.path() / "data");
  const CommandRun here = RunCommand({});
  // Set back before the next step, which names data relative to the scratch folder.
  std::filesystem::current_path(folder.path());
  // The files of the current folder are named without a folder before them.
  EXPECT_EQ(here.out, ".: zoksearch finds 1 year: 2000\nZOK2000: 1 line, no problems\n");
  EXPECT_EQ(here.status, 0);
  // A folder that cannot be listed cannot be checked.
  if (::geteuid() != 0) {
    // Without the right to read, the folder's names cannot be listed. The superuser is not held to
    // this, so the step is left out for it.
    std::filesystem::permissions(folder.path() / "data", std::filesystem::perms::owner_write);
    const CommandRun closed = RunCommand({"data"});
    // The rights are given back before the results are tested, so that the scratch folder can be
    // cleared afterwards.
    std::filesystem::permissions(folder.path() / "data", std::filesystem::perms::owner_all);
    EXPECT_EQ(closed.status, 2);
    EXPECT_EQ(closed.err, "zokindex-check: data: cannot be read: error 005, access denied or not a plain file\n");
  }
}

}  // namespace
}  // namespace zok
