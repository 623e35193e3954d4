// Whole sessions of a user on a real terminal, one per road through the
// program: the screens where they matter, the report file and the printer
// output, and how the program ends and gives the terminal back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bold_marks.h"
#include "program_dir.h"
#include "screens.h"
#include "shell_run.h"
#include "support/run_time_error_check.h"
#include "support/samples_note.h"
#include "support/topic_menu_texts.h"
#include "tmux_session.h"

namespace zok::terminal_test {
namespace {

using Rows = std::vector<std::string>;

// One line of an index file: the topic code, a blank, the reference.
struct Article {
  std::string topic;
  std::string reference;
};

std::string AntennaNote(int part) {
  return "ANTENNA NOTES PART " + std::string(part < 10 ? "0" : "") + std::to_string(part) + " - VE3KQ - JAN P." +
         std::to_string(10 + part);
}

const std::vector<Article> Articles1990 = {
    {"01", "HALF WAVE DIPOLE FOR 80 METRES - VE3ABC - JAN P.12"},
    {"52", "OP-ED: WHY WE BUILD - VE3XYZ - FEB P.5"},
    {"07", "QUICK COAX CONNECTOR TIP - VE7QRS - MAR P.40"},
    {"52", "OP-ED: THE NEXT GENERATION - VE1DEF - APR P.6"},
};

const Article OpEd1993 = {"52", "OP-ED: CODE OR NO CODE - VE2GHI - MAY P.7"};

// Twenty ANTENNA lines, more than one page of the monitor, with a line of
// another topic among them.
std::vector<Article> Articles1993() {
  std::vector<Article> articles;
  for (int part = 1; part <= 20; ++part) {
    articles.push_back({"01", AntennaNote(part)});
    if (part == 5) articles.push_back(OpEd1993);
  }
  articles.push_back({"19", "RECEIVER FRONT ENDS - VE8WXY - DEC P.44"});
  return articles;
}

const std::vector<Article> Articles1995 = {
    {"01", "VERTICAL ANTENNA FOR 40 METRES - VE6JKL - JUN P.22"},
    {"12", "QRP TRANSMITTER FOR 20 METRES - VE5PQR - JUL P.31"},
    {"01", "ANTENNA TUNER BASICS - VE4MNO - AUG P.30"},
    {"12", "QRP RECEIVER KIT - VE9STU - SEP P.18"},
};

std::string IndexText(const std::vector<Article>& articles) {
  std::string text;
  for (const Article& article : articles) text += article.topic + " " + article.reference + "\r\n";
  return text;
}

// Lines as a file holds them, each ended by CR LF.
std::string FileLines(const Rows& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

Rows Joined(Rows first, const Rows& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// A terminal row shows no blanks at its end; the cursor shows where they are.
std::string Shown(std::string_view text) { return std::string(text.substr(0, text.find_last_not_of(' ') + 1)); }

constexpr std::string_view KindQuestion = "Do you want Searchstring or Topic search ? Press S or T";
constexpr std::string_view StringPrompt = "Search String: ";
constexpr std::string_view StringPause = "Press any key to continue: ";
constexpr std::string_view YearEndPrompt = "Press any key to continue: ";
constexpr std::string_view YearPrompt = "Enter years or press RETURN for ALL : ";
constexpr std::string_view TopicPrompt = " Type the Two Digit Identifier for the Desired Topic and Press Enter:";
constexpr std::string_view PathPrompt = "Path:\\File Name: ";

const Rows StringEntryRows = {"Type the word or string for which you wish to search.", Shown(StringPrompt)};

const Rows YearRows = {"Enter the years you wish to search, or ALL, or press RETURN for ALL the years.",
                       Shown("Separate the years by a space or comma, "), "Example:", "         1990,1993,1995",
                       Shown(YearPrompt)};

const Rows MenuRows = {"FOR                         PRESS", "**************************  *****",
                       "Another Search Same Mode      A", "New Search Mode               N",
                       "Exit to DOS                   E"};

const Rows PathRows = {std::string(DestinationQuestion),
                       "",
                       "Enter a Path and a File Name.",
                       "The file name that you select will be overwritten if it currently exists.",
                       "DO NOT select a file name of a file that you do not want to lose.",
                       "Press ENTER for default File Name \"a:\\zokzok.sch\".",
                       Shown(PathPrompt)};

std::string HeaderLine(std::string_view query) { return "Searching for \"" + std::string(query) + "\""; }

std::string YearLine(std::string_view year) { return "Searching in the index for " + std::string(year); }

std::string CompletedLine(std::string_view year) { return "Completed search of " + std::string(year); }

// What a year on the monitor begins with, on a cleared screen.
Rows MonitorHead(std::string_view query, std::string_view year) { return {HeaderLine(query), YearLine(year), ""}; }

// What a year on the monitor ends with; the cursor stands after the prompt.
Rows MonitorTail(std::string_view year) { return {"", CompletedLine(year), "", Shown(YearEndPrompt)}; }

// One year as the printer receives it.
Rows PrinterBlock(std::string_view query, std::string_view year, const Rows& results) {
  return Joined(Joined({HeaderLine(query), YearLine(year), ""}, results), {"", CompletedLine(year), ""});
}

// One year as the report file receives it: no empty line before the trailer.
Rows ReportBlock(std::string_view query, std::string_view year, const Rows& results) {
  return Joined(Joined({HeaderLine(query), YearLine(year), ""}, results), {CompletedLine(year), ""});
}

std::string NotFoundLine(std::string_view query, std::string_view year) {
  return std::string(query) + " not found in " + std::string(year);
}

// A screen of 25 rows holding these rows from the top.
Rows FullScreen(Rows rows) {
  rows.resize(25);
  return rows;
}

// capture-pane's text of a screen: every row ended by a line feed.
std::string CaptureOf(const Rows& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

constexpr std::string_view CursorFormat = "#{cursor_x},#{cursor_y}";

// The cursor at a column and row counted from 1, as tmux reports it from 0.
std::string CursorAt(int column, int row) { return std::to_string(column - 1) + "," + std::to_string(row - 1); }

std::string Numbered(const std::string& screen) {
  std::string numbered;
  int row = 1;
  std::size_t start = 0;
  for (std::size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1, ++row)
    numbered += std::to_string(row) + "|" + screen.substr(start, end - start) + "|\n";
  return numbered;
}

// Waits for the whole screen and the cursor at (column, row).
::testing::AssertionResult ShowsScreen(TmuxSession& tmux, const Rows& rows, int column, int row) {
  const std::string expected = CaptureOf(FullScreen(rows));
  const std::string cursor = CursorAt(column, row);
  if (tmux.WaitForScreen(
          [&](const std::string& screen) { return screen == expected && tmux.Format(CursorFormat) == cursor; }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected, cursor " << cursor << ":\n"
                                       << Numbered(expected) << "shown, cursor " << tmux.Format(CursorFormat) << ":\n"
                                       << Numbered(tmux.Screen());
}

// The pages of the topic menu: "kk text", the right-hand entry from a column.
std::string TopicEntry(int number, std::string_view text) {
  return std::string(number < 10 ? "0" : "") + std::to_string(number) + " " + std::string(text);
}

std::string TopicPair(int left, std::string_view leftText, int width, int right, std::string_view rightText) {
  std::string row = TopicEntry(left, leftText);
  row.resize(width, ' ');
  return row + TopicEntry(right, rightText);
}

constexpr std::string_view TopicHeading = "        THE FOLLOWING TOPICS ARE AVAILABLE IN MOST YEARS:";

// Page 2: 43 to 49 beside the unused 64 to 70, then 50 to 63 alone.
Rows TopicPage2() {
  Rows rows{std::string(TopicHeading)};
  for (int k = 43; k <= 49; ++k) rows.push_back(TopicPair(k, zok::testing::MenuTexts[k - 1], 38, k + 21, "Not Used"));
  for (int k = 50; k <= 63; ++k) rows.push_back(TopicEntry(k, zok::testing::MenuTexts[k - 1]));
  rows.insert(rows.end(), {"", " Press ENTER to return to Previous Page or -", std::string(TopicPrompt)});
  return rows;
}

class Roads : public ::testing::Test {
 protected:
  Roads() {
    dir_.Write("ZOK1990", IndexText(Articles1990));
    dir_.Write("ZOK1993", IndexText(Articles1993()));
    dir_.Write("ZOK1995", IndexText(Articles1995));
  }

  // Starts the program from a shell and answers the title and the listing.
  void Start(std::string_view assignment = {}) {
    tmux_.emplace(ProgramFromShell(dir_, assignment), dir_.path().string());
    ASSERT_TRUE(tmux_->WaitForText(TitlePrompt)) << tmux_->Screen();
    tmux_->Type("x");
    ASSERT_TRUE(tmux_->WaitForText(ListingHeading)) << tmux_->Screen();
    tmux_->Type("x");
    ASSERT_TRUE(ShowsScreen(*tmux_, {std::string(DestinationQuestion)}, 1, 2));
  }

  void Key(std::string_view key) { tmux_->Type(key); }

  void Line(std::string_view text) {
    if (!text.empty()) tmux_->Type(text);
    tmux_->Press("Enter");
  }

  // The program has ended and the shell reported its status, with nothing
  // of the last screen above: the exit cleared it.
  void ExpectClearedExitWithZero() {
    ASSERT_TRUE(tmux_->WaitForText("status=")) << tmux_->Screen();
    EXPECT_EQ(tmux_->Rows().front(), "status=0") << tmux_->Screen();
  }

  ProgramDir dir_{std::span<const std::string_view>()};
  std::optional<TmuxSession> tmux_;
};

TEST_F(Roads, StringSearchOnTheMonitorOverAllYearsPausesEachPageAndYearNewestFirst) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Key("m");
  ASSERT_TRUE(
      ShowsScreen(*tmux_, {"The output will be directed to the monitor screen.", std::string(KindQuestion)}, 1, 3));
  EXPECT_EQ(MarkedRow(tmux_->ScreenWithAttributes(), 2), "Do you want Searchstring or Topic search ? Press [S ]or [T]");
  Key("s");
  ASSERT_TRUE(ShowsScreen(*tmux_, StringEntryRows, StringPrompt.size() + 1, 2));
  Line("antenna");
  ASSERT_TRUE(ShowsScreen(*tmux_, YearRows, YearPrompt.size() + 1, 5));
  Line("");  // all years

  // 1995: two lines, then the end of the year.
  const Rows found1995 = {Articles1995[0].reference, Articles1995[2].reference};
  ASSERT_TRUE(ShowsScreen(*tmux_, Joined(Joined(MonitorHead("ANTENNA", "1995"), found1995), MonitorTail("1995")),
                          YearEndPrompt.size() + 1, 9));
  Key("x");

  // 1993: lines on rows 4 to 19; the one on row 19 leaves the cursor on row
  // 20, so the page pauses there, with the indicator still shown.
  Rows notes;
  for (int part = 1; part <= 20; ++part) notes.push_back(AntennaNote(part));
  Rows page = Joined(MonitorHead("ANTENNA", "1993"), Rows(notes.begin(), notes.begin() + 16));
  page.push_back(Shown(StringPause));
  page = FullScreen(page);
  page[24] = std::string(49, ' ') + "SEARCHING";
  ASSERT_TRUE(ShowsScreen(*tmux_, page, 1, 21));
  EXPECT_EQ(MarkedRow(tmux_->ScreenWithAttributes(), 25), std::string(49, ' ') + "[SEARCHING]");
  Key("x");
  ASSERT_TRUE(ShowsScreen(*tmux_, Joined(Rows(notes.begin() + 16, notes.end()), MonitorTail("1993")),
                          YearEndPrompt.size() + 1, 8));
  Key("x");

  // 1990, the oldest, last: nothing found.
  ASSERT_TRUE(ShowsScreen(
      *tmux_, Joined(Joined(MonitorHead("ANTENNA", "1990"), {NotFoundLine("ANTENNA", "1990")}), MonitorTail("1990")),
      YearEndPrompt.size() + 1, 8));
  Key("x");
  ASSERT_TRUE(ShowsScreen(*tmux_, MenuRows, 1, 6));
  Key("e");
  ExpectClearedExitWithZero();
}

TEST_F(Roads, TopicFromPage2IntoAReportFileThenTheSameTopicForNewYearsAddsASecondPass) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Key("f");
  ASSERT_TRUE(tmux_->WaitForText(Shown(PathPrompt))) << tmux_->Screen();
  Line("report.txt");
  ASSERT_TRUE(
      ShowsScreen(*tmux_, {"The output will be directed to a file named report.txt", std::string(KindQuestion)}, 1, 3));
  Key("t");

  // Page 1, some of its rows; the identifier is typed behind the colon.
  const std::string page1End = "\n\n Press ENTER to go to Next Page or -\n" + std::string(TopicPrompt) + "\n";
  ASSERT_TRUE(tmux_->WaitForScreen([&](const std::string& screen) {
    return screen.ends_with(page1End) && tmux_->Format(CursorFormat) == CursorAt(TopicPrompt.size() + 1, 25);
  })) << tmux_->Screen();
  const Rows page1 = tmux_->Rows();
  EXPECT_EQ(page1[0], TopicHeading);
  EXPECT_EQ(page1[1], "01 Antennas and Transmission Lines     22 Technical Principles and Applications");
  EXPECT_EQ(page1[21], TopicPair(21, "Satellites", 39, 42, "Exploring Ham Radio"));
  Line("");
  ASSERT_TRUE(ShowsScreen(*tmux_, TopicPage2(), TopicPrompt.size() + 1, 25));
  Line("52");
  ASSERT_TRUE(ShowsScreen(*tmux_, YearRows, YearPrompt.size() + 1, 5));
  Line("1990");

  // The pass writes nothing on the monitor: the menu stands at the top.
  const std::string topic = "OP-ED (Years 1990 and above)";
  const Rows firstPass = ReportBlock(topic, "1990", {Articles1990[1].reference, Articles1990[3].reference});
  ASSERT_TRUE(ShowsScreen(*tmux_, MenuRows, 1, 6));
  EXPECT_EQ(dir_.Read("report.txt"), FileLines(firstPass));
  Key("a");
  // The question's blank at its end does not show on a terminal.
  ASSERT_TRUE(ShowsScreen(*tmux_, {Shown("Change Topic or Change Year(s) ? Press T or Y ")}, 1, 2));
  Key("y");
  ASSERT_TRUE(ShowsScreen(*tmux_, YearRows, YearPrompt.size() + 1, 5));
  Line("1993 1995");
  ASSERT_TRUE(ShowsScreen(*tmux_, MenuRows, 1, 6));
  Key("e");
  ExpectClearedExitWithZero();

  // The last year typed first; the topic search reports every line of 52.
  const Rows secondPass = Joined(ReportBlock(topic, "1995", {NotFoundLine(topic, "1995")}),
                                 ReportBlock(topic, "1993", {OpEd1993.reference}));
  EXPECT_EQ(dir_.Read("report.txt"), FileLines(Joined(firstPass, secondPass)));
}

TEST_F(Roads, ANewSearchModeSendsTheNextSearchToThePrinter) {
  const std::filesystem::path printer = dir_.path() / "printer.out";
  ASSERT_NO_FATAL_FAILURE(Start("ZOK_PRINTER=" + printer.string()));
  Key("m");
  ASSERT_TRUE(tmux_->WaitForText(KindQuestion)) << tmux_->Screen();
  Key("s");
  ASSERT_TRUE(ShowsScreen(*tmux_, StringEntryRows, StringPrompt.size() + 1, 2));
  Line("dipole");
  ASSERT_TRUE(ShowsScreen(*tmux_, YearRows, YearPrompt.size() + 1, 5));
  Line("1990");
  ASSERT_TRUE(ShowsScreen(
      *tmux_, Joined(Joined(MonitorHead("DIPOLE", "1990"), {Articles1990[0].reference}), MonitorTail("1990")),
      YearEndPrompt.size() + 1, 8));
  Key("x");
  ASSERT_TRUE(ShowsScreen(*tmux_, MenuRows, 1, 6));
  EXPECT_FALSE(std::filesystem::exists(printer));

  Key("n");
  ASSERT_TRUE(ShowsScreen(*tmux_, {std::string(DestinationQuestion)}, 1, 2));
  EXPECT_EQ(MarkedRow(tmux_->ScreenWithAttributes(), 1),
            "Direct output to [(M)]onitor, [(P)]rinter or [(F)]ile. Press [M, P ]or [F ]:");
  Key("p");
  ASSERT_TRUE(ShowsScreen(*tmux_, {"The output will be directed to the printer.", std::string(KindQuestion)}, 1, 3));
  Key("s");
  ASSERT_TRUE(ShowsScreen(*tmux_, StringEntryRows, StringPrompt.size() + 1, 2));
  Line("qrp");
  ASSERT_TRUE(ShowsScreen(*tmux_, YearRows, YearPrompt.size() + 1, 5));
  Line("1990 1995");
  ASSERT_TRUE(ShowsScreen(*tmux_, MenuRows, 1, 6));
  const std::string printed =
      FileLines(Joined(PrinterBlock("QRP", "1995", {Articles1995[1].reference, Articles1995[3].reference}),
                       PrinterBlock("QRP", "1990", {NotFoundLine("QRP", "1990")})));
  EXPECT_EQ(dir_.Read("printer.out"), printed);
  Key("e");
  ExpectClearedExitWithZero();
  EXPECT_EQ(dir_.Read("printer.out"), printed);
}

TEST_F(Roads, ExitFromTheMenuClearsTheScreenEndsWithZeroAndGivesTheTerminalBack) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Key("m");
  ASSERT_TRUE(tmux_->WaitForText(KindQuestion)) << tmux_->Screen();
  Key("s");
  ASSERT_TRUE(tmux_->WaitForText(Shown(StringPrompt))) << tmux_->Screen();
  Line("qrp");
  ASSERT_TRUE(tmux_->WaitForText(Shown(YearPrompt))) << tmux_->Screen();
  Line("1993");
  ASSERT_TRUE(ShowsScreen(
      *tmux_, Joined(Joined(MonitorHead("QRP", "1993"), {NotFoundLine("QRP", "1993")}), MonitorTail("1993")),
      YearEndPrompt.size() + 1, 8));
  Key("x");
  ASSERT_TRUE(ShowsScreen(*tmux_, MenuRows, 1, 6));
  Key("E");
  ExpectClearedExitWithZero();
  ExpectTerminalGivenBack(*tmux_, dir_);
}

TEST_F(Roads, AReportPathInAMissingDirectoryEndsWithRuntimeError003AfterTheLastScreen) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Key("f");
  ASSERT_TRUE(ShowsScreen(*tmux_, PathRows, PathPrompt.size() + 1, 7));
  Line("nodir/x.txt");
  ASSERT_TRUE(tmux_->WaitForText("status=")) << tmux_->Screen();

  // The last screen up to its cursor, the message where the cursor stood
  // (below the echoed entry), what it means, then the shell's report.
  const Rows shown = tmux_->Rows();
  Rows lastScreen = PathRows;
  lastScreen.back() = std::string(PathPrompt) + "nodir/x.txt";
  EXPECT_EQ(Rows(shown.begin(), shown.begin() + 7), lastScreen);
  EXPECT_TRUE(testing::IsRunTimeErrorLine(shown[7], 3, testing::LineEnd::None));
  // What it means, on standard error once the terminal is back.
  ASSERT_GE(shown.size(), 10u);
  EXPECT_EQ(shown[8], "zoksearch: run-time error 003: No such file or directory: nodir/x.txt");
  EXPECT_EQ(shown[9], "status=3");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "nodir"));
  ExpectTerminalGivenBack(*tmux_, dir_);
}

// The printer is looked for at the answer P: a printer file that cannot be
// made ends the program there, before the search is asked for, and the line
// on standard error says what to do.
TEST_F(Roads, AnUnreachablePrinterEndsWithRuntimeError160AtTheAnswer) {
  ASSERT_NO_FATAL_FAILURE(Start("ZOK_PRINTER=nodir/printer.out"));
  Key("p");
  ASSERT_TRUE(tmux_->WaitForText("status=")) << tmux_->Screen();
  const Rows shown = tmux_->Rows();
  ASSERT_GE(shown.size(), 7u) << tmux_->Screen();
  // The last screen up to its cursor, on the row below the question.
  EXPECT_EQ(shown[0], std::string(DestinationQuestion));
  EXPECT_EQ(shown[1], "");
  EXPECT_TRUE(testing::IsRunTimeErrorLine(shown[2], 160, testing::LineEnd::None));
  // The explanation is wider than the terminal: it takes three rows, each
  // full but the last (the screen drops a row's trailing blanks).
  const auto full = [](std::string row) {
    row.resize(80, ' ');
    return row;
  };
  EXPECT_EQ(full(shown[3]) + full(shown[4]) + shown[5],
            "zoksearch: run-time error 160: No such file or directory: nodir/printer.out; set ZOK_PRINTER to "
            "a file or device that can be written, or unset it to print with lp");
  EXPECT_EQ(shown[6], "status=160");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "nodir"));
  ExpectTerminalGivenBack(*tmux_, dir_);
}

// Rows as one text, each but the last filled out to the terminal's width:
// a line on standard error wider than the terminal takes several.
std::string JoinedRows(Rows::const_iterator first, Rows::const_iterator last) {
  std::string text;
  for (auto row = first; row != last; ++row) {
    text += *row;
    if (row + 1 != last) text.resize((row - first + 1) * 80, ' ');
  }
  return text;
}

// In a folder without index files the screen's message stays, and below
// it standard error says where the program looked, how to name another
// folder and where the samples are; the status is 0.
TEST(RoadWithoutIndexFiles, TheMessageStaysAndStandardErrorSaysWhereToLookBelowIt) {
  ProgramDir dir{std::span<const std::string_view>()};
  TmuxSession tmux(ProgramFromShell(dir), dir.path().string());
  ASSERT_TRUE(tmux.WaitForText(TitlePrompt)) << tmux.Screen();
  tmux.Type("x");
  ASSERT_TRUE(tmux.WaitForText("status=")) << tmux.Screen();
  const Rows shown = tmux.Rows();
  const auto status = std::find(shown.begin(), shown.end(), "status=0");
  ASSERT_NE(status, shown.end()) << tmux.Screen();
  ASSERT_GE(status - shown.begin(), 6) << tmux.Screen();
  EXPECT_EQ(Rows(shown.begin(), shown.begin() + 5),
            (Rows{"There are no ZOK Index files on the default", "drive. Load the appropriate ZOK Index files",
                  "on the default drive, or change the default drive", "to a drive containing the ZOK Index files, and",
                  "start over."}));
  EXPECT_EQ(JoinedRows(shown.begin() + 5, status),
            "zoksearch: no index files ZOK1977 to ZOK2000 in '" + std::filesystem::canonical(dir.path()).string() +
                "'; start zoksearch -C DIR to look in another folder" + testing::SamplesNote());
  ExpectTerminalGivenBack(tmux, dir);
}

}  // namespace
}  // namespace zok::terminal_test
