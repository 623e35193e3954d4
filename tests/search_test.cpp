// The searches through whole sessions: the line rules of index files, the
// string and the topic selection, the routing of results to the channels,
// the paging on the monitor, and the search pass with the layout of what it
// writes to the monitor, the report file and the printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "channel/text_channel.h"
#include "driver/driver.h"
#include "search/search.h"
#include "support/full_row.h"
#include "support/hooked_system.h"
#include "support/read_paths.h"
#include "support/routine_context.h"
#include "support/run_time_error_check.h"
#include "support/scenario.h"
#include "support/screen_log.h"
#include "support/session.h"
#include "text/text_ops.h"

namespace zok::testing {
namespace {

using Files = std::map<std::string, std::string>;
using Lines = std::vector<std::string>;

constexpr std::string_view Topic01 = "Antennas and Transmission Lines";
constexpr std::string_view MenuRow = "Exit to DOS                   E";
// The prompt has 27 characters with its closing blank, so a cursor that waits behind it stands in
// column 28.
constexpr std::string_view BlockPrompt = "Press any key to continue: ";

std::string Line(std::string_view text) { return std::string(text) + "\r\n"; }

// The answers of one query: the kind, the string or topic, the years.
std::string StringKeys(std::string_view typed, std::string_view years = "") {
  // StringKeys("yagi", "1990") gives "syagi\r1990\r". Without years the second answer is a lone
  // Return, which searches the years on hand.
  return "s" + std::string(typed) + "\r" + std::string(years) + "\r";
}
std::string TopicKeys(std::string_view code, std::string_view years = "") {
  return "t" + std::string(code) + "\r" + std::string(years) + "\r";
}

// Types the start-up keys, the destination and the query, and runs until the
// after-search menu waits for a key the script does not have.
void RunToMenu(Session& session, std::string_view destination, std::string_view query) {
  // The order is that of the program's questions: start-up, then where the results go, then the
  // query.
  session.keys.Type(StartUp);
  session.keys.Type(destination);
  session.keys.Type(query);
  // A failed ASSERT leaves this helper but not the test that called it, so the checks after a call
  // still run and may fail as well.
  ASSERT_TRUE(RunsToEndOfScript(session));
  // The script could also run out at a prompt or a pause that was not expected. The menu row tells
  // that the program got through the search.
  ASSERT_TRUE(HasRow(session.screen(), MenuRow)) << session.ScreenText();
}

std::string Report(const Session& session) { return session.folder.Read(std::string(ReportName)); }

// The references "<prefix> 001" and on, n of them.
Lines Numbered(std::string_view prefix, int n) {
  // Numbers are filled up to three digits, so n must stay below 1000. Being distinct and equally
  // long, no reference contains another, and a string search drops none of them as a repeat.
  Lines lines;
  for (int i = 1; i <= n; ++i) {
    std::string number = std::to_string(i);
    lines.push_back(std::string(prefix) + " " + std::string(3 - number.size(), '0') + number);
  }
  return lines;
}

// The references filed under topic 01.
std::string IndexOf(const Lines& references) {
  // The code and one blank take the three characters that a search cuts off again: "ALPHA" becomes
  // the line "01 ALPHA".
  std::string bytes;
  for (const std::string& reference : references) bytes += Line("01 " + reference);
  return bytes;
}

// True when row 25 shows the indicator in high intensity.
bool ShowsSearching(const Screen& screen) {
  // The nine letters stand in columns 50 to 58, so column - 50 runs from 0 to 8. The word in
  // normal intensity does not count.
  for (int column = 50; column <= 58; ++column) {
    const Cell& cell = screen.At(column, 25);
    if (cell.code != "SEARCHING"[column - 50] || cell.attribute != 15) return false;
  }
  return true;
}

// ---- Index line rules, seen through whole searches -------------------------

struct LineRuleCase {
  const char* name;
  std::string bytes;
  std::string queryKeys;
  std::string query;  // as the header shows it
  // The references in the order of the report; a line feed inside one belongs to it.
  Lines results;
};

TEST(IndexLines, SplitAsTheLineRulesSay) {
  // The 7 characters of "01 KEY " and 248 dots make 255, so "KEY HIDDEN" begins just behind what
  // is kept. Without the 3 characters of the prefix, 252 remain as the reference.
  const std::string longLine = "01 KEY " + std::string(248, '.') + "KEY HIDDEN" + std::string(35, '.');
  ASSERT_EQ(longLine.size(), 300u);
  // The Ctrl-Z case keeps "KEY B" but neither the rest of that line nor the line after it. Lines
  // of a topic code alone have nothing after their prefix: the blank in "01 " is no hit for a
  // search for a blank, while the topic search reports both lines as empty references.
  const LineRuleCase cases[] = {
      {"a lone CR ends a line", "01 NONE\r01 KEY A\r02 KEY B\r", StringKeys("key"), "KEY", {"KEY A", "KEY B"}},
      {"CR LF ends a line", "01 NONE\r\n01 KEY A\r\n02 KEY B\r\n", StringKeys("key"), "KEY", {"KEY A", "KEY B"}},
      {"a lone LF stays in the line", "01 NONE\r\n01 KEY\nA\r\n02 B\nKEY\r\n", StringKeys("key"), "KEY",
       {"KEY\nA", "B\nKEY"}},
      {"Ctrl-Z ends the line and the file", "01 NONE\r\n01 KEY A\r\n02 KEY B\x1a KEY C\r\n03 KEY D\r\n",
       StringKeys("key"), "KEY", {"KEY A", "KEY B"}},
      {"a 300-character line keeps 255", "01 NONE\r\n" + longLine + "\r\n02 KEY NEXT\r\n", StringKeys("key"), "KEY",
       {longLine.substr(3, 252), "KEY NEXT"}},
      {"empty lines", "\r\n\r\n01 KEY A\r\n\r\n\r\n02 KEY B\r\n\r\n", StringKeys("key"), "KEY", {"KEY A", "KEY B"}},
      {"the last line needs no line end", "01 NONE\r\n01 KEY A\r\n02 KEY B", StringKeys("key"), "KEY",
       {"KEY A", "KEY B"}},
      {"a topic code alone is never found by a string", "01\r\n01 \r\n02 A B\r\n", StringKeys(" "), " ", {"A B"}},
      {"a topic code alone is an empty reference", "01\r\n01 \r\n02 A B\r\n", TopicKeys("01"), std::string(Topic01),
       {"", ""}},
      {"lines of a topic, CR only and a lone LF", "02 NONE\r01 A\nB\r01 C\r", TopicKeys("01"), std::string(Topic01),
       {"A\nB", "C"}},
  };
  for (const LineRuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session session({{"ZOK1990", c.bytes}});
    RunToMenu(session, ToReport(), c.queryKeys);
    // The whole report is compared, so an extra, missing or misplaced line fails as well as a
    // wrong reference.
    EXPECT_EQ(Report(session), FileBlock(c.query, "1990", c.results));
  }
}

// ---- String search ---------------------------------------------------------

struct SelectionCase {
  const char* name;
  std::string bytes;
  std::string typed;
  std::string query;
  Lines results;
  // Counts the selected lines, repeats included, so it can be higher than the number of results:
  // "A DIPOLE" under two topics gives one result and a count of 2.
  int hitCount;
};

TEST(StringSearch, SelectsReferencesThatHoldTheUpperCasedString) {
  // In "12 ABC" the string "2 A" lies across prefix and reference, and the reference "ABC" alone
  // does not hold it. For repeats the order counts: DIPOLE after FOLDED DIPOLE is dropped as
  // already contained, but in front of it both are reported.
  const SelectionCase cases[] = {
      {"only the reference is searched", "12 ABC\r\n", "2 A", "2 A", {NotFound("2 A", "1990")}, 0},
      {"the topic code is not searched", "12 ABC\r\n", "12", "12", {NotFound("12", "1990")}, 0},
      {"lower case in the file never matches", "01 dipole\r\n02 Dipole\r\n", "dipole", "DIPOLE",
       {NotFound("DIPOLE", "1990")}, 0},
      {"the typed string is upper-cased", "01 dipole\r\n02 A DIPOLE\r\n", "dipole", "DIPOLE", {"A DIPOLE"}, 1},
      {"blanks count like other characters", "01 A  DIPOLE\r\n02 A DIPOLE\r\n", "a dipole", "A DIPOLE",
       {"A DIPOLE"}, 1},
      {"the same reference under two topics is reported once", "01 A DIPOLE\r\n07 A DIPOLE\r\n", "DIPOLE", "DIPOLE",
       {"A DIPOLE"}, 2},
      {"a reference contained in an earlier one is not reported", "01 FOLDED DIPOLE\r\n02 DIPOLE\r\n", "DIPOLE",
       "DIPOLE", {"FOLDED DIPOLE"}, 2},
      {"a reference that contains an earlier one is reported", "01 DIPOLE\r\n02 FOLDED DIPOLE\r\n", "DIPOLE",
       "DIPOLE", {"DIPOLE", "FOLDED DIPOLE"}, 2},
      {"an empty file", "", "DIPOLE", "DIPOLE", {NotFound("DIPOLE", "1990")}, 0},
      {"a file that begins with Ctrl-Z", "\x1a" "01 DIPOLE\r\n", "DIPOLE", "DIPOLE", {NotFound("DIPOLE", "1990")}, 0},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session session({{"ZOK1990", c.bytes}});
    RunToMenu(session, ToReport(), StringKeys(c.typed));
    EXPECT_EQ(Report(session), FileBlock(c.query, "1990", c.results));
    EXPECT_EQ(session.context().state.HitCount, c.hitCount);
  }
}

// 150 is the highest count that passes; the tests after this one use 151.
TEST(StringSearch, ExactlyOneHundredFiftySelectedLinesAreAllReported) {
  const Lines lines = Numbered("DIPOLE", 150);
  Session session({{"ZOK1990", IndexOf(lines)}});
  RunToMenu(session, ToReport(), StringKeys("DIPOLE"));
  EXPECT_EQ(Report(session), FileBlock("DIPOLE", "1990", lines));
  EXPECT_EQ(session.context().state.HitCount, 150);
  EXPECT_EQ(session.ScreenText().find("SEARCHSTRING"), std::string::npos);
}

void ExpectLimitMessage(const Screen& screen, std::string_view year) {
  // The text of row 8 ends in a blank, which RowText would cut off, so the full row is compared.
  // The year opens row 9.
  EXPECT_EQ(FullRow(screen, 8),
            Padded(std::string(11, ' ') + "Your SEARCHSTRING results in more than 150 articles found in the "));
  EXPECT_EQ(RowText(screen, 9), std::string(11, ' ') + std::string(year) + " index.");
  EXPECT_EQ(RowText(screen, 10), std::string(11, ' ') + "Please modify your SEARCHSTRING to narrow your search.");
}

TEST(StringSearch, TheLimitOnTheMonitorClearsTheScreenAndLeavesOutTheTrailer) {
  // Repeats count towards the limit although only the first is reported.
  Session session({{"ZOK1990", IndexFile({"01 B DIPOLE"})}, {"ZOK1991", IndexOf(Lines(151, "A DIPOLE"))}});
  // Recording must start before the run, since the screens at the waits are looked at only
  // afterwards.
  session.log.Record();
  // The two blanks answer the prompts at the end of 1990 and of 1991. The wait after them is the
  // menu's, for which no key is left.
  RunToMenu(session, "m", StringKeys("DIPOLE", "1991 1990") + "  ");
  const std::vector<Screen>& waits = session.log.waits();
  ASSERT_GE(waits.size(), 2u);
  const Screen& end = waits[waits.size() - 2];  // the end of 1991, searched last
  // The header and the one reported reference stood in these rows before the limit was passed.
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(RowText(end, row), "") << "row " << row;
  ExpectLimitMessage(end, "1991");
  EXPECT_EQ(RowText(end, 11), "");
  EXPECT_EQ(RowText(end, 12), "");
  EXPECT_EQ(FullRow(end, 13).substr(0, 28), std::string(BlockPrompt) + " ");
  EXPECT_EQ(end.CursorColumn(), 28);
  EXPECT_EQ(end.CursorRow(), 13);
  EXPECT_EQ(ScreenText(end).find("Completed search of"), std::string::npos);
  // The line that breaks the limit is counted too, although 150 of the 151 are repeats that are
  // not reported.
  EXPECT_EQ(session.context().state.HitCount, 151);
}

TEST(StringSearch, TheLimitWithAReportFileKeepsTheLinesBeforeItAndGoesOn) {
  const Lines lines = Numbered("DIPOLE", 151);
  Session session({{"ZOK1990", IndexFile({"01 DIPOLE 001"})}, {"ZOK1991", IndexOf(lines)}});
  RunToMenu(session, ToReport(), StringKeys("DIPOLE"));  // 1991 first
  // The 1991 block holds DIPOLE 001 to 150; number 151 broke the limit and is missing. The limit
  // ends that year but not the pass, so 1990 follows complete.
  EXPECT_EQ(Report(session), FileBlock("DIPOLE", "1991", Lines(lines.begin(), lines.end() - 1), false) +
                                 FileBlock("DIPOLE", "1990", {"DIPOLE 001"}));
  // The message stays above the menu, which follows where it ended.
  ExpectLimitMessage(session.screen(), "1991");
  EXPECT_EQ(session.Row(11), "FOR                         PRESS");
  // The count starts again with each year, and 1990 with its single hit was searched last.
  EXPECT_EQ(session.context().state.HitCount, 1);
}

TEST(StringSearch, TheLimitWithThePrinterKeepsThePrinterTrailer) {
  const Lines lines = Numbered("DIPOLE", 151);
  Session session({{"ZOK1990", IndexFile({"01 DIPOLE 001"})}, {"ZOK1991", IndexOf(lines)}});
  // Sends the printer's output to a file in the scratch folder, where the test can read it back.
  session.settings.printerPath = (session.folder.path() / "printer.out").string();
  RunToMenu(session, "p", StringKeys("DIPOLE", "1991 1990"));  // 1990 first
  // Here the list is typed as 1991 1990 and worked through from its end, so the year that breaks
  // the limit comes last and its count of 151 is the one that stays.
  EXPECT_EQ(session.folder.Read("printer.out"),
            PrinterBlock("DIPOLE", "1990", {"DIPOLE 001"}) +
                PrinterBlock("DIPOLE", "1991", Lines(lines.begin(), lines.end() - 1)));
  ExpectLimitMessage(session.screen(), "1991");
  EXPECT_EQ(session.context().state.HitCount, 151);
}

// ---- Topic search ----------------------------------------------------------

TEST(TopicSearch, SelectsTheLinesThatBeginWithTheCode) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines results;
  };
  // The code is compared with the first two characters and the third is skipped whatever it is:
  // "01XNO SEPARATOR" gives "NO SEPARATOR" and "0101 TWICE" gives "1 TWICE". A blank in front or a
  // code later in the line does not count. Unlike the string search, a topic search reports
  // repeats, and 200 lines do not reach a limit.
  const Case cases[] = {
      {"the code at position 1 only, any separator, every repeat",
       "01 ALPHA\r\n 01 BLANK FIRST\r\n02 01 LATER\r\n01XNO SEPARATOR\r\n01 ALPHA\r\n0\r\n1 ONE DIGIT\r\n0101 TWICE\r\n",
       {"ALPHA", "NO SEPARATOR", "ALPHA", "1 TWICE"}},
      {"no limit", IndexOf(Lines(200, "SAME")), Lines(200, "SAME")},
      {"nothing under the topic", "02 ALPHA\r\n", {NotFound(Topic01, "1990")}},
      {"an empty file", "", {NotFound(Topic01, "1990")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session({{"ZOK1990", c.bytes}});
    RunToMenu(session, ToReport(), TopicKeys("01"));
    EXPECT_EQ(Report(session), FileBlock(Topic01, "1990", c.results));
  }
}

// The indicator's erasure: 10 blanks once after a topic search, 11 after
// every line of a string search, none for a string search of an empty file.
TEST(Routing, EachSearchErasesTheIndicatorWithItsOwnBlanks) {
  struct Case {
    const char* name;
    bool topic;
    std::string bytes;
    int erasedTo;  // last blank column, 49 for none
  };
  const Case cases[] = {
      {"topic, empty file", true, "", 59},
      {"topic, one line", true, "02 ALPHA\r\n", 59},
      {"string, empty file", false, "", 49},
      {"string, one line", false, "02 ALPHA\r\n", 60},
      {"string, a line with the string in its prefix", false, "01DIPOLE X\r\n", 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The search routine is called without the menus before it, so the test fills in the state
    // that the user's answers would have left.
    RoutineContext routine({{"ZOK1990", c.bytes}});
    ProgramState& s = routine.state();
    // With this destination the results go to the monitor, which is why the line of a year without
    // hits can be read from row 1 below.
    StoreText(s.Destination, "output");
    StoreText(s.TopicCode, "01");
    StoreText(s.Query, c.topic ? Topic01 : "DIPOLE");
    StoreText(s.CurrentIndexName, "ZOK1990");
    routine.screen().MoveCursor(1, 25);
    // 79 characters and not 80: one in column 80 of row 25 would scroll the marks away.
    routine.context.console.Write(std::string(79, 'X'));
    routine.screen().MoveCursor(1, 1);
    // The search reads from the index opened here, so this has to come first.
    OpenIndex(routine.context, "ZOK1990", Step::MonitorIndexOpened);
    if (c.topic) {
      TopicSearch(routine.context);
    } else {
      StringSearch(routine.context);
    }
    const std::string row = FullRow(routine.screen(), 25);
    EXPECT_EQ(row.substr(0, 49), std::string(49, 'X'));
    // Position 49 of the string is column 50. With erasedTo 59 the blanks are 10 long and X
    // follows up to column 79; with 49 the erased part is empty and no X may be missing.
    EXPECT_EQ(row.substr(49, static_cast<std::size_t>(c.erasedTo - 49)), std::string(c.erasedTo - 49, ' '));
    EXPECT_EQ(row.substr(static_cast<std::size_t>(c.erasedTo), 79 - c.erasedTo), std::string(79 - c.erasedTo, 'X'));
    // None of the cases may have a hit. In "01DIPOLE X" the D belongs to the three-character
    // prefix, and the reference "IPOLE X" does not hold the string.
    EXPECT_EQ(RowText(routine.screen(), 1), NotFound(s.Query, "1990"));
  }
}

// ---- Routing and paging ----------------------------------------------------

TEST(Routing, TheIndicatorIsHighAndLeavesTheIntensityLow) {
  RoutineContext routine;
  Screen& screen = routine.screen();
  // Starting in high intensity shows that the routine really sets the low one at its end and does
  // not just put back what it found.
  screen.HighIntensity();
  screen.MoveCursor(5, 7);
  ShowSearching(routine.context);
  EXPECT_TRUE(ShowsSearching(screen));
  EXPECT_EQ(screen.At(59, 25).code, ' ');
  EXPECT_EQ(screen.TextAttribute(), 7);
  // The indicator is written in row 25, yet the cursor must be back where the next result will go.
  EXPECT_EQ(screen.CursorColumn(), 5);
  EXPECT_EQ(screen.CursorRow(), 7);
  // The blanks are written in the intensity in force.
  screen.HighIntensity();
  // Eleven blanks from column 50 reach column 60, two more than the word itself needs.
  EraseSearching(routine.context, 11, Step::SearchingErasedAfterLines);
  for (int column = 50; column <= 60; ++column) {
    EXPECT_EQ(screen.At(column, 25).code, ' ');
    EXPECT_EQ(screen.At(column, 25).attribute, 15);
  }
  EXPECT_EQ(screen.CursorColumn(), 5);
  EXPECT_EQ(screen.CursorRow(), 7);
}

TEST(Routing, TheNotFoundLineNeverPauses) {
  // From both rows the line leaves the cursor at or below row 20, where a result line would bring
  // the pause. Row 24 is the last from which it can move down without a scroll.
  for (const int row : {20, 24}) {
    RoutineContext routine;
    ProgramState& s = routine.state();
    StoreText(s.Destination, "output");
    StoreText(s.Query, "DIPOLE");
    StoreText(s.CurrentIndexName, "ZOK1990");
    routine.screen().MoveCursor(1, row);
    ReportNotFound(routine.context);  // a pause would wait for a key the script does not have
    EXPECT_EQ(RowText(routine.screen(), row), "DIPOLE not found in 1990");
    EXPECT_EQ(routine.screen().CursorRow(), row + 1);
    EXPECT_EQ(routine.keys.Waits(), 0);
  }
}

// References "LINE nn", the long ones filled up with dots.
Lines PagingReferences(const std::vector<int>& lengths) {
  Lines references;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    std::string text = "LINE " + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
    text.resize(static_cast<std::size_t>(lengths[i]), '.');
    references.push_back(text);
  }
  return references;
}

// Checks the references on the screen from a row on; returns the row after them.
int ExpectOnScreen(const Screen& screen, int row, Lines::const_iterator from, Lines::const_iterator to) {
  // A reference of 100 characters is checked as 80 in one row and 20 in the next. Lengths that are
  // a multiple of 80 do not fit this count, because the line end after a full row leaves an empty
  // row as well.
  for (; from != to; ++from) {
    for (std::size_t at = 0; at < from->size(); at += ScreenColumns, ++row)
      EXPECT_EQ(RowText(screen, row), from->substr(at, ScreenColumns)) << "row " << row;
  }
  return row;
}

// The lengths of the references of one year and where the monitor must pause while it lists them.
struct PagingCase {
  const char* name;
  std::vector<int> lengths;
  int pauseRow;  // the row of the pause message; 0 for none
};

// Short(14, 100) gives fourteen references of 7 characters and then one of 100, so the long one is
// the last.
std::vector<int> Short(int n, int longLength = 0) {
  std::vector<int> lengths(static_cast<std::size_t>(n), 7);
  if (longLength > 0) lengths.push_back(longLength);
  return lengths;
}

// How many references the first page takes: from row 4 on, up to the first
// that leaves the cursor on row 20 or below.
std::ptrdiff_t FirstPage(const std::vector<int>& lengths) {
  // Row 4 is the first below the two header lines and the empty one. The division rounds up: 7
  // characters take one row and 100 take two. Short(17) reaches row 20 with its 16th reference and
  // gives 16; Short(15, 100) goes from row 19 to 21 and also gives 16.
  int row = 4;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    row += (lengths[i] + ScreenColumns - 1) / ScreenColumns;
    if (row >= 20) return static_cast<std::ptrdiff_t>(i + 1);
  }
  return static_cast<std::ptrdiff_t>(lengths.size());
}

TEST(Paging, TheMonitorPausesOnceALineLeavesTheCursorOnRow20) {
  // Thirteen short lines end on row 17 and the long one on row 19, which is still no pause. With
  // fifteen short lines the long one jumps from row 19 to 21, so the test must be for row 20 or
  // below and not for row 20 itself.
  const PagingCase cases[] = {
      {"15 lines end on row 19", Short(15), 0},
      {"16 lines end on row 20", Short(16), 20},
      {"17 lines: the last one on the next page", Short(17), 20},
      {"a long line ending on row 19", Short(13, 100), 0},
      {"a long line ending on row 20", Short(14, 100), 20},
      {"a long line ending on row 21", Short(15, 100), 21},
  };
  struct Kind {
    bool topic;
    std::string pauseMessage;
  };
  // The two searches word their pause differently: the topic search writes a capital Key and no
  // colon, the string search a colon and a blank.
  for (const Kind& kind : {Kind{true, "Press any Key to Continue"}, Kind{false, "Press any key to continue: "}}) {
    for (const PagingCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (kind.topic ? ", topic" : ", string"));
      const Lines references = PagingReferences(c.lengths);
      const bool pauses = c.pauseRow != 0;
      // The line under topic 02 is selected by neither search and may not take up a row.
      Session session({{"ZOK1990", "02 NONE\r\n" + IndexOf(references)}});
      session.log.Record();
      const std::string query = kind.topic ? TopicKeys("01") : StringKeys("LINE");
      // Each typed key answers one wait, the 1 being the "m" for the monitor. So
      // waits[searchWaits] is the first wait that comes after the query.
      const std::size_t searchWaits = StartUp.size() + 1 + query.size();
      // One blank is for the prompt at the end of the year, the other for the pause if there is
      // one.
      RunToMenu(session, "m", query + (pauses ? "  " : " "));
      const std::vector<Screen>& waits = session.log.waits();
      // The waits after the query are the pause, if any, the end of the year and the menu.
      ASSERT_EQ(waits.size(), searchWaits + (pauses ? 3 : 2));
      const auto rest = references.cbegin() + (pauses ? FirstPage(c.lengths) : 0);
      if (pauses) {
        const Screen& pause = waits[searchWaits];
        // The returned row is the one after the last reference of the page, and the message has to
        // stand exactly there.
        EXPECT_EQ(ExpectOnScreen(pause, 4, references.cbegin(), rest), c.pauseRow);
        EXPECT_EQ(FullRow(pause, c.pauseRow).substr(0, kind.pauseMessage.size() + 1), kind.pauseMessage + " ");
        // The pause message is ended like a line, so the cursor waits below it, unlike at the
        // prompt that ends a year.
        EXPECT_EQ(pause.CursorRow(), c.pauseRow + 1);
        EXPECT_EQ(pause.CursorColumn(), 1);
        // The search is still going on, so the indicator stays in view; the message itself is in
        // normal intensity.
        EXPECT_TRUE(ShowsSearching(pause));
        EXPECT_EQ(pause.At(1, c.pauseRow).attribute, 7);
      }
      // After the pause the next line starts at the top of a cleared screen.
      const Screen& end = waits[searchWaits + (pauses ? 1 : 0)];
      // With 16 lines nothing is left after the pause. Then after is 1, row 1 stays empty and the
      // trailer stands in row 2.
      const int after = ExpectOnScreen(end, pauses ? 1 : 4, rest, references.cend());
      EXPECT_EQ(RowText(end, after), "");
      EXPECT_EQ(RowText(end, after + 1), "Completed search of 1990");
      EXPECT_EQ(RowText(end, after + 2), "");
      EXPECT_EQ(RowText(end, after + 3), "Press any key to continue:");
      EXPECT_EQ(end.CursorRow(), after + 3);
      // The rows down to 25 must be blank, so the indicator has been erased by now.
      for (int row = after + 4; row <= ScreenRows; ++row) EXPECT_EQ(RowText(end, row), "") << "row " << row;
    }
  }
}

TEST(Paging, KeysTypedBeforeThePauseMessageDoNotEndIt) {
  // Sixteen short lines fill the first page exactly, so the pause comes with no reference left
  // over.
  Session session({{"ZOK1990", IndexOf(PagingReferences(Short(16)))}});
  session.log.Record();
  const std::string query = TopicKeys("01");
  const std::size_t searchWaits = StartUp.size() + 1 + query.size();
  session.keys.Type(StartUp);
  session.keys.Type("m");
  session.keys.Type(query);
  // These keys are already waiting when the search begins. If they counted as answers, they would
  // end the pause and the year unseen.
  session.keys.TypeAhead("qq");
  session.keys.Type("! ");  // the pause, then the end of the year
  ASSERT_TRUE(RunsToEndOfScript(session));
  const std::vector<Screen>& waits = session.log.waits();
  // The five are the two thrown-away keys, the pause, the end of the year and the menu.
  ASSERT_EQ(waits.size(), searchWaits + 5);
  // The two waiting keys are taken before the message stands on the screen.
  for (std::size_t i = searchWaits; i < searchWaits + 2; ++i) EXPECT_EQ(RowText(waits[i], 20), "");
  EXPECT_EQ(RowText(waits[searchWaits + 2], 20), "Press any Key to Continue");
  // The page was cleared after the pause and nothing was left to list: an empty row, the trailer,
  // another empty row, then the prompt in row 4.
  EXPECT_EQ(RowText(waits[searchWaits + 3], 4), "Press any key to continue:");
  EXPECT_TRUE(HasRow(waits[searchWaits + 4], MenuRow));
  EXPECT_EQ(RowText(waits[searchWaits + 4], 1), "FOR                         PRESS");
}

// With the printer or a report file the monitor shows only the indicator.
TEST(Routing, PrinterAndReportFileNeverPauseButShowTheIndicator) {
  struct Case {
    const char* name;
    std::string destination;
    std::string output;
  };
  const Case cases[] = {{"printer", "p", "printer.out"}, {"report file", ToReport(), std::string(ReportName)}};
  // Thirty lines are well over the 16 that would bring a pause on the monitor.
  const Lines references = PagingReferences(Short(30));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session({{"ZOK1990", IndexOf(references)}});
    session.settings.printerPath = (session.folder.path() / "printer.out").string();
    session.log.Record();
    // The script holds no key for a pause or a year's end. A wait at either would use up the
    // script there, and the check for the menu row would fail.
    RunToMenu(session, c.destination, TopicKeys("01"));
    const std::string written = session.folder.Read(c.output);
    for (const std::string& reference : references) EXPECT_NE(written.find(Line(reference)), std::string::npos);
    bool indicator = false;
    for (const Screen& screen : session.log.shown()) {
      indicator = indicator || ShowsSearching(screen);
      EXPECT_EQ(ScreenText(screen).find("LINE 0"), std::string::npos);
      EXPECT_FALSE(HasRow(screen, "Press any Key to Continue"));
    }
    EXPECT_TRUE(indicator);
  }
}

// An index file with Unix line ends is one long line: the search passes over
// the whole file without a write step. The terminal is still offered the
// cleared screen with the indicator at every block read after the first
// (which comes before the indicator is written), so that a frame skipped
// when the indicator was written is drawn during the scan, not after it.
TEST(Routing, ALongScanOffersTheSearchingScreenAtEveryBlock) {
  // The length is more than two read windows, so even the larger blocks need more than one read
  // after the first. There is no CR in it and it begins with 07, so topic 01 has no hit.
  std::string bytes;
  while (bytes.size() < 2 * ReadWindowSize + 1000) bytes += "07 A KEYER HINT WITH UNIX LINE ENDS\n";
  struct ReadPath {
    const char* name;
    bool mapped;
    std::size_t blockSize;
  };
  // Both ways of reading are tried, each with its own block size, as the number of offers expected
  // depends on it.
  const ReadPath paths[] = {{"mapped windows", true, ReadWindowSize}, {"read blocks", false, ChannelBufferSize}};
  const std::pair<const char*, std::string> destinations[] = {{"printer", "p"}, {"report file", ToReport()}};
  for (const ReadPath& path : paths) {
    for (const auto& [name, keys] : destinations) {
      SCOPED_TRACE(std::string(path.name) + ", " + name);
      HostSystem host;
      // Wraps the host so that the index is read in blocks instead of being mapped. Both are
      // declared before the session, which uses them for as long as it lives.
      ReadingSystem blocks(host);
      Session session({{"ZOK1990", bytes}}, path.mapped ? nullptr : &blocks);
      session.settings.printerPath = (session.folder.path() / "printer.out").string();
      session.log.Record();
      RunToMenu(session, keys, TopicKeys("01"));
      // Counts the offers that show the indicator in row 25 with the 24 rows above it blank.
      const auto offered = std::count_if(session.log.keptUp().begin(), session.log.keptUp().end(),
                                         [](const Screen& screen) {
                                           return ShowsSearching(screen) && ScreenText(screen).starts_with(
                                                                                 BlankRows(ScreenRows - 1));
                                         });
      // Division rounded up, since a last block that is not full needs a read too.
      const std::size_t blockCount = (bytes.size() + path.blockSize - 1) / path.blockSize;
      // One fewer than the blocks, because the first is read before the indicator stands. More
      // offers than that do no harm.
      EXPECT_GE(static_cast<std::size_t>(offered), blockCount - 1);
    }
  }
}

// ---- The search pass -------------------------------------------------------

Files YearFiles(const std::vector<std::string>& years) {
  Files files;
  // The first reference is the same in each year and the second names its year, so blocks in the
  // wrong order can be told apart.
  for (const std::string& year : years) files["ZOK" + year] = IndexFile({"01 A DIPOLE", "07 DIPOLE " + year});
  return files;
}

std::string YearBlocks(const std::vector<std::string>& order, std::string_view query = "DIPOLE") {
  std::string blocks;
  // "A DIPOLE" is expected in each block: repeats are dropped within one year, not from one year
  // to the next.
  for (const std::string& year : order) blocks += FileBlock(query, year, {"A DIPOLE", "DIPOLE " + year});
  return blocks;
}

TEST(SearchPass, SearchesTheYearsFromTheEndOfTheList) {
  struct Case {
    std::string years;
    std::vector<std::string> order;
  };
  // The order is that of the typed list read backwards, not that of the dates: "1995,1985 1990"
  // gives 1990, 1985, 1995. It also shows that a comma separates years as a blank does.
  const Case cases[] = {
      {"1990 1995", {"1995", "1990"}},
      {"", {"1995", "1990", "1985"}},
      {"all", {"1995", "1990", "1985"}},
      {"1995,1985 1990", {"1990", "1985", "1995"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.years);
    Session session(YearFiles({"1985", "1990", "1995"}));
    RunToMenu(session, ToReport(), StringKeys("DIPOLE", c.years));
    EXPECT_EQ(Report(session), YearBlocks(c.order));
  }
}

TEST(SearchPass, EachYearOnTheMonitorEndsWithAPromptThatOnlyALaterKeyAnswers) {
  Session session(YearFiles({"1990", "1991"}));
  session.log.Record();
  const std::string query = StringKeys("dipole", "1990 1991");
  session.keys.Type(StartUp);
  session.keys.Type("m");
  session.keys.Type(query);
  session.keys.TypeAhead("qq");
  session.keys.Type(" ");
  // Typed ahead after the blank that ends 1991, this key is waiting when 1990 comes to its prompt
  // and must be thrown away there as well.
  session.keys.TypeAhead("q");
  session.keys.Type(" ");
  ASSERT_TRUE(RunsToEndOfScript(session));
  const std::vector<Screen>& waits = session.log.waits();
  const std::size_t searchWaits = StartUp.size() + 1 + query.size();
  ASSERT_EQ(waits.size(), searchWaits + 6);  // two keys thrown away, 1991, one thrown away, 1990, menu
  // Waits 0 and 1 after the query take the two early keys, so the prompt of 1991 is wait 2. Wait 3
  // takes the next early key and wait 4 is the prompt of 1990.
  for (const auto& [wait, year] : {std::pair{searchWaits + 2, "1991"}, std::pair{searchWaits + 4, "1990"}}) {
    SCOPED_TRACE(year);
    const Screen& end = waits[wait];
    const std::string rows[] = {"Searching for \"DIPOLE\"",
                                "Searching in the index for " + std::string(year),
                                "",
                                "A DIPOLE",
                                "DIPOLE " + std::string(year),
                                "",
                                "Completed search of " + std::string(year),
                                "",
                                std::string(BlockPrompt)};
    // The full screen is compared down to row 25. The second year must show nothing of the first,
    // and the indicator must be gone.
    for (int row = 1; row <= ScreenRows; ++row) {
      const std::string expected = row <= 9 ? rows[row - 1] : "";
      EXPECT_EQ(FullRow(end, row), Padded(expected)) << "row " << row;
    }
    EXPECT_EQ(end.CursorColumn(), 28);
    EXPECT_EQ(end.CursorRow(), 9);
  }
  // The menu stands at the top of a cleared screen.
  EXPECT_EQ(RowText(waits.back(), 1), "FOR                         PRESS");
}

TEST(SearchPass, ThePrinterGetsEveryYearWithItsTrailer) {
  Session session({{"ZOK1990", IndexFile({"01 A DIPOLE", "07 A KEYER", "01 B DIPOLE"})},
                   {"ZOK1991", IndexFile({"07 A KEYER"})}});
  session.settings.printerPath = (session.folder.path() / "printer.out").string();
  RunToMenu(session, "p", TopicKeys("01", "1990 1991"));
  // A year without a hit still gets its own block, with the not-found line in place of the
  // references.
  EXPECT_EQ(session.folder.Read("printer.out"),
            PrinterBlock(Topic01, "1991", {NotFound(Topic01, "1991")}) +
                PrinterBlock(Topic01, "1990", {"A DIPOLE", "B DIPOLE"}));
}

TEST(SearchPass, AnotherSearchInTheSameModeAddsToTheReport) {
  struct Case {
    const char* name;
    // The keys typed at the menu after the first search, up to the end of the new answer.
    std::string followUp;
    std::string second;
  };
  // A new string keeps the years, so YAGI is looked for in 1991 and 1990 again. New years keep the
  // string, so DIPOLE is searched once more in 1990.
  const Case cases[] = {
      {"a new string", "as" + std::string("yagi\r"),
       FileBlock("YAGI", "1991", {NotFound("YAGI", "1991")}) + FileBlock("YAGI", "1990", {"A YAGI"})},
      {"new years", "ay" + std::string("1990\r"), FileBlock("DIPOLE", "1990", {"A DIPOLE"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session({{"ZOK1990", IndexFile({"01 A DIPOLE", "02 A YAGI"})}, {"ZOK1991", IndexFile({"01 B DIPOLE"})}});
    RunToMenu(session, ToReport(), StringKeys("DIPOLE") + c.followUp);
    const std::string first = FileBlock("DIPOLE", "1991", {"B DIPOLE"}) + FileBlock("DIPOLE", "1990", {"A DIPOLE"});
    // The first search must still stand in front of the second: the report is added to and not
    // emptied.
    EXPECT_EQ(Report(session), first + c.second);
  }
}

TEST(SearchPass, ANewSearchModeStartsTheReportAgain) {
  Session session({{"ZOK1990", IndexFile({"01 A DIPOLE", "02 A YAGI"})}});
  // After "n" the program asks for the destination again. The same report name is given, yet
  // nothing of the DIPOLE search may be left in it.
  RunToMenu(session, ToReport(), StringKeys("DIPOLE") + "n" + ToReport() + StringKeys("YAGI"));
  EXPECT_EQ(Report(session), FileBlock("YAGI", "1990", {"A YAGI"}));
}

// The index file of a year goes away after the catalogue was made: its open
// stops the program, and the report keeps what was written before.
TEST(SearchPass, AYearWhoseIndexFileWentAwayStopsWithRunTimeError2) {
  HostSystem host;
  HookedSystem system(host);
  int opens = 0;
  system.beforeOpen = [&](const std::string& path, int) {
    // The file is removed just before its second open goes through, so it was there for the
    // catalogue and is missing for the search.
    if (path == "ZOK1990" && ++opens == 2) std::filesystem::remove(path);  // the probe was the first
  };
  Session session(YearFiles({"1990", "1991", "1992"}), &system);
  session.keys.Type(StartUp);
  session.keys.Type(ToReport());
  session.keys.Type(StringKeys("DIPOLE"));
  // Run is called directly because this session ends with a stop and does not reach the menu that
  // RunToMenu waits for.
  const ProgramStop stop = session.Run();
  EXPECT_TRUE(StoppedWithRunTimeError(stop, 2));
  // The failed open may not be tried again.
  EXPECT_EQ(opens, 2);
  // The years run from 1992 down. Both finished blocks are complete, and 1990 has not left even a
  // header behind.
  EXPECT_EQ(Report(session), YearBlocks({"1992", "1991"}));
}

}  // namespace
}  // namespace zok::testing
