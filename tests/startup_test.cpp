// Start-up as the user meets it: the title box, the catalogue of index files
// and its listing, the stop without index files, the destination question
// with its creation test, and the announcement of the destination.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "query/query.h"
#include "support/fault_injector.h"
#include "support/full_row.h"
#include "support/hooked_system.h"
#include "support/routine_context.h"
#include "support/run_time_error_check.h"
#include "support/samples_note.h"
#include "support/scenario.h"
#include "support/session.h"

namespace zok::testing {
namespace {

using Files = std::map<std::string, std::string>;

// ---- Title ----------------------------------------------------------------

std::string Framed(std::string inner) {
  // Cuts or fills the inner text to exactly 77 characters, so that with the two asterisks each row
  // is 79 wide and leaves the last screen column to the padding of the comparison.
  inner.resize(77, ' ');
  return "*" + inner + "*";
}

// Builds the 21 expected rows from empty frames and then overwrites four of them. Indexes here
// start at 0 and screen rows at 1, so rows[4] is compared with screen row 5, and rows[0] and
// rows[20] are the solid top and bottom edges.
std::vector<std::string> TitleBox() {
  std::vector<std::string> rows(21, Framed(""));
  rows[0] = rows[20] = std::string(79, '*');
  rows[4] = Framed(std::string(15, ' ') + "ZOK SEARCH " + "   V 3.5.0");
  rows[6] = Framed(std::string(17, ' ') + "A program for searching the indexes of ZOK");
  return rows;
}

// No key is typed, so the run ends while the title waits, and the screen is judged at that moment.
// Running with two start attributes shows that the box takes over whatever attribute the screen
// starts in instead of setting one of its own.
TEST(TitleScreen, ShowsTheBoxAndWaitsRightAfterThePrompt) {
  for (const std::uint8_t attribute : {std::uint8_t{7}, std::uint8_t{15}}) {
    Session session({{"ZOK1990", IndexFile({"01 A DIPOLE"})}});
    // Has to be set before the run, since the first character of the box is already written in it.
    session.settings.startAttribute = attribute;
    ASSERT_TRUE(RunsToEndOfScript(session));
    const Screen& screen = session.screen();
    const std::vector<std::string> box = TitleBox();
    for (int row = 1; row <= 21; ++row) {
      EXPECT_EQ(FullRow(screen, row), Padded(box[static_cast<std::size_t>(row - 1)])) << "row " << row;
      for (int column = 1; column <= 79; ++column)
        EXPECT_EQ(screen.At(column, row).attribute, attribute) << column << "," << row;
    }
    // Offset 16 is the left asterisk plus 15 blanks. The title and the version join to 10 letters,
    // 4 blanks and 7 characters, which makes the 21 compared here.
    EXPECT_EQ(FullRow(screen, 5).substr(16, 21), "ZOK SEARCH    V 3.5.0");
    EXPECT_EQ(FullRow(screen, 22), Padded(""));
    EXPECT_EQ(FullRow(screen, 23), Padded(""));
    EXPECT_EQ(FullRow(screen, 24), Padded("Press Any Key to Continue:"));
    EXPECT_EQ(FullRow(screen, 25), Padded(""));
    // The prompt is 26 characters long, so a cursor left right behind it stands in column 27 of
    // the same row; a line end after the prompt would put it in column 1 of row 25.
    EXPECT_EQ(screen.CursorColumn(), 27);
    EXPECT_EQ(screen.CursorRow(), 24);
    EXPECT_EQ(session.keys.Waits(), 1);
  }
}

// One key is enough for the title. The script then runs out at the listing's own wait, which
// leaves the listing on the screen to be read.
TEST(TitleScreen, AnyKeyClearsItAndTheListingFollows) {
  Session session({{"ZOK1990", IndexFile({"01 A DIPOLE"})}});
  session.keys.Type("x");
  ASSERT_TRUE(RunsToEndOfScript(session));
  EXPECT_EQ(session.Row(1), "The index files that are available on this disk are from:");
  EXPECT_EQ(session.Row(2), "          ZOK for 1990");
  // The box is the only text with asterisks, so finding none in the whole screen shows that the
  // title was cleared and not just overwritten in its top rows.
  EXPECT_EQ(session.ScreenText().find('*'), std::string::npos);
}

// An extended key puts two codes in the queue. The title takes the first and the listing finds the
// second already there, so the listing goes by without a wait of its own and the question stands
// on row 1.
TEST(TitleScreen, AnExtendedKeyAlsoAnswersTheListing) {
  Session session({{"ZOK1990", IndexFile({"01 A DIPOLE"})}});
  session.keys.Extended(59);  // F1: a 0 for the title, its scan code for the listing
  ASSERT_TRUE(RunsToEndOfScript(session));
  EXPECT_EQ(session.Row(1), "Direct output to (M)onitor, (P)rinter or (F)ile. Press M, P or F :");
  EXPECT_EQ(session.keys.Waits(), 2);  // the title, then the destination question
}

// ---- Catalogue and listing ------------------------------------------------

// Files to make before the run, and the entries that are not plain files.
struct CatalogueCase {
  const char* name;
  std::vector<std::string> files;
  std::vector<std::string> directories;
  std::vector<std::string> fifos;
  // The expected years in ascending order, four digits each with one blank between them, as in
  // "1977 1990 2000"; empty when no entry counts.
  std::string catalogue;
};

// Gives every plain file the same valid index content, so that a case turns only on the names and
// kinds of its entries. The function returns nothing because ASSERT_EQ can only be used where a
// bare return is allowed.
void MakeEntries(Session& session, const CatalogueCase& c) {
  for (const std::string& name : c.files) session.folder.Write(name, IndexFile({"01 A DIPOLE"}));
  for (const std::string& name : c.directories) std::filesystem::create_directory(session.folder.path() / name);
  for (const std::string& name : c.fifos) ASSERT_EQ(::mkfifo((session.folder.path() / name).c_str(), 0644), 0);
}

// The files are created in the order of each case, yet the expected years ascend: ZOK2000, ZOK1977
// and ZOK1990 must come out as "1977 1990 2000". The blank typed answers the title, and the run
// then stops at the listing's prompt.
TEST(Catalogue, ListsTheYearsWhoseIndexFileCanBeRead) {
  const CatalogueCase cases[] = {
      {"only 2000", {"ZOK2000"}, {}, {}, "2000"},
      {"three years", {"ZOK2000", "ZOK1977", "ZOK1990"}, {}, {}, "1977 1990 2000"},
      {"a directory and a FIFO do not count", {"ZOK1995"}, {"ZOK1990"}, {"ZOK1991"}, "1995"},
      {"a lower-case name counts", {"zok1990"}, {}, {}, "1990"},
      {"names outside the years or with an extension", {"ZOK1976", "ZOK2001", "ZOK1990.TXT", "ZOK1985"}, {}, {},
       "1985"},
  };
  for (const CatalogueCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    MakeEntries(session, c);
    session.keys.Type(" ");
    ASSERT_TRUE(RunsToEndOfScript(session));
    EXPECT_EQ(session.context().state.YearCatalogue.View(), c.catalogue);
    // Each year takes five characters except the last, which has no blank after it; adding 1 makes
    // up for that. "1977 1990 2000" has 14 characters, and (14 + 1) / 5 gives 3.
    const int years = static_cast<int>(c.catalogue.size() + 1) / 5;
    EXPECT_EQ(session.Row(1), "The index files that are available on this disk are from:");
    // Year k starts at offset 5 * k - 5 of the catalogue, so the second one is read from offset 5.
    // On the screen it stands on row 1 + k, because the heading takes row 1.
    for (int k = 1; k <= years; ++k)
      EXPECT_EQ(session.Row(1 + k), "          ZOK for " + c.catalogue.substr(static_cast<std::size_t>(5 * k - 5), 4));
    // The heading and the years fill rows 1 to years + 1, so the prompt follows on the next row.
    // Unlike the title's prompt it ends its line: with three years it is on row 5 and the cursor
    // waits at the start of row 6.
    EXPECT_EQ(FullRow(session.screen(), years + 2), Padded("Press any key to continue:"));
    EXPECT_EQ(session.Row(years + 3), "");
    EXPECT_EQ(session.screen().CursorRow(), years + 3);
    EXPECT_EQ(session.screen().CursorColumn(), 1);
  }
}

// The second case holds one entry for each reason to be passed over: a year before the range, a
// year after it, an extension, a directory and a FIFO. Together they must lead to the same stop as
// an empty folder.
TEST(Catalogue, WithNoIndexFileStopsWithTheMessageAndWaitsForNoKey) {
  const CatalogueCase cases[] = {
      {"empty folder", {}, {}, {}, ""},
      {"only entries that do not count", {"ZOK1976", "ZOK2001", "ZOK1990.TXT"}, {"ZOK1990"}, {"ZOK1991"}, ""},
  };
  for (const CatalogueCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    MakeEntries(session, c);
    session.keys.Type(" ");
    // The program ends by itself here instead of running out of keys, so the test needs the stop
    // that Run returns. It is an ordinary end: exit code 0 and no message, with the reason given
    // only in the explanation.
    const ProgramStop stop = session.Run();
    EXPECT_EQ(stop.exitCode, 0);
    EXPECT_EQ(stop.message, "");
    // For standard error once the terminal is back: where the program
    // looked, how to name another folder, where the samples are.
    EXPECT_EQ(stop.explanation, "no index files ZOK1977 to ZOK2000 in '" +
                                    std::filesystem::canonical(session.folder.path()).string() +
                                    "'; start zoksearch -C DIR to look in another folder" + SamplesNote());
    EXPECT_EQ(session.keys.Waits(), 1);  // the title only
    // Some of these lines end in a blank and some do not. The comparison pads them to the full
    // row, so the blanks at the end make no difference.
    const std::string lines[] = {"There are no ZOK Index files on the default ",
                                 "drive. Load the appropriate ZOK Index files ",
                                 "on the default drive, or change the default drive",
                                 "to a drive containing the ZOK Index files, and", "start over."};
    for (int row = 1; row <= 5; ++row)
      EXPECT_EQ(FullRow(session.screen(), row), Padded(lines[row - 1])) << "row " << row;
    // Nothing may be left below the five lines, neither the rest of the title box nor its prompt
    // from row 24.
    for (int row = 6; row <= ScreenRows; ++row) EXPECT_EQ(session.Row(row), "") << "row " << row;
  }
}

// Heading, years and prompt each end their line, so the cursor needs one row more than the text.
// With 23 years that is 1 + 23 + 1 + 1 = 26 rows and the heading scrolls off; with 24 years it is
// 27 rows and the first year goes too.
TEST(Catalogue, ALongListingScrollsItsFirstLinesAway) {
  struct Case {
    int missingYear;  // 0 for all 24 years
    int firstYearShown;
  };
  for (const Case c : {Case{1990, 1977}, Case{0, 1978}}) {
    Session session;
    std::vector<int> years;
    for (int year = 1977; year <= 2000; ++year) {
      if (year == c.missingYear) continue;
      session.folder.Write("ZOK" + std::to_string(year), IndexFile({"01 A DIPOLE"}));
      years.push_back(year);
    }
    session.keys.Type(" ");
    ASSERT_TRUE(RunsToEndOfScript(session));
    // Finds the index of the year expected on row 1: 0 when 1990 is missing and 1 when all years
    // are there. The loop below carries the same index on through the 23 rows.
    std::size_t next = 0;
    while (years[next] != c.firstYearShown) ++next;
    for (int row = 1; row <= 23; ++row, ++next)
      EXPECT_EQ(session.Row(row), "          ZOK for " + std::to_string(years[next])) << "row " << row;
    // The index has moved past the last year, so the rows shown end with 2000 and only years at
    // the top were lost: 0 + 23 of 23 files, or 1 + 23 of 24.
    EXPECT_EQ(next, years.size());
    EXPECT_EQ(session.Row(24), "Press any key to continue:");
    EXPECT_EQ(session.Row(25), "");
  }
}

// ---- Destination question -------------------------------------------------

struct QuestionPiece {
  std::string text;
  // Chooses the attribute expected for the whole piece, 15 when true and 7 when false. It is not
  // used for the first piece, whose attribute the caller gives.
  bool high;
};

// The question is cut wherever its attribute changes, and the pieces joined in this order are its
// full text of 67 characters. The blanks belong to the pieces as well, since their attribute is
// checked like that of the letters.
const std::vector<QuestionPiece> QuestionPieces = {
    {"Direct output to ", false}, {"(M)", true}, {"onitor, ", false}, {"(P)", true},
    {"rinter or ", false},        {"(F)", true}, {"ile. Press ", false}, {"M, P ", true},
    {"or ", false},               {"F ", true},  {": ", false},
};

// Checks the question on a row; its first piece has the given attribute.
void ExpectQuestion(const Screen& screen, int row, std::uint8_t firstAttribute) {
  int column = 1;
  for (const QuestionPiece& piece : QuestionPieces) {
    // The first piece is recognised by its address, which works because the loop binds references
    // to the elements and makes no copies. It is special because the program writes it in the
    // attribute that is current, while the later pieces have fixed ones.
    const std::uint8_t attribute = &piece == &QuestionPieces.front() ? firstAttribute : piece.high ? 15 : 7;
    for (char c : piece.text) {
      EXPECT_EQ(screen.At(column, row).code, c) << "column " << column << ", row " << row;
      EXPECT_EQ(screen.At(column, row).attribute, attribute) << "column " << column << ", row " << row;
      ++column;
    }
  }
  // Guards the table itself: 67 characters were compared, so the next column is 68. The line below
  // then checks that the row is blank from there on, offset 67 being column 68.
  EXPECT_EQ(column, 68);
  EXPECT_EQ(FullRow(screen, row).substr(67), Padded("").substr(67));
}

// After the start-up keys the script is empty, so the run stops at the question's wait. The cursor
// is already on row 2, as the question ends its line before a key is read.
TEST(DestinationQuestion, HighlightsTheAnswerLetters) {
  Session session({{"ZOK1990", IndexFile({"01 A DIPOLE"})}});
  session.keys.Type(StartUp);
  ASSERT_TRUE(RunsToEndOfScript(session));
  ExpectQuestion(session.screen(), 1, 7);
  EXPECT_EQ(session.screen().CursorRow(), 2);
  EXPECT_EQ(session.screen().CursorColumn(), 1);
}

TEST(DestinationQuestion, ARejectedKeyWritesTheQuestionAgainBelowAnEmptyLine) {
  Session session({{"ZOK1990", IndexFile({"01 A DIPOLE"})}});
  // Makes the two questions tell apart: the first begins in 15, but its last piece leaves 7
  // behind, and so the repeated question begins in 7.
  session.settings.startAttribute = 15;  // the first question starts in it
  session.keys.Type(StartUp);
  session.keys.Type("x");
  ASSERT_TRUE(RunsToEndOfScript(session));
  ExpectQuestion(session.screen(), 1, 15);
  EXPECT_EQ(session.Row(2), "");
  ExpectQuestion(session.screen(), 3, 7);
  EXPECT_EQ(session.screen().CursorRow(), 4);
  EXPECT_EQ(session.Row(4), "");
}

// Each of the two codes is refused on its own and brings one more question two rows further down,
// which gives rows 1, 3 and 5 and leaves the cursor on row 6.
TEST(DestinationQuestion, AnExtendedKeyIsTwoRejectedKeys) {
  Session session({{"ZOK1990", IndexFile({"01 A DIPOLE"})}});
  session.keys.Type(StartUp);
  session.keys.Extended(72);  // Up: 0, then 72 ('H'), both rejected
  ASSERT_TRUE(RunsToEndOfScript(session));
  for (int row : {1, 3, 5}) ExpectQuestion(session.screen(), row, 7);
  EXPECT_EQ(session.screen().CursorRow(), 6);
}

// Every answer letter in either case, and what the first pass announces.
TEST(DestinationQuestion, EachAnswerSetsTheDestinationAndIsAnnounced) {
  struct Case {
    // What is typed at the question: a single letter for monitor or printer, and for a file the
    // letter, the path and Enter.
    std::string keys;
    std::string destination;
    bool toFile;
    std::string announcement;
  };
  const Case cases[] = {
      {"m", "output", false, "The output will be directed to the monitor screen."},
      {"M", "output", false, "The output will be directed to the monitor screen."},
      {"p", "LST", false, "The output will be directed to the printer."},
      {"P", "LST", false, "The output will be directed to the printer."},
      {"freport.txt\r", "report.txt", true, "The output will be directed to a file named report.txt"},
      {"FReport.TXT\r", "Report.TXT", true, "The output will be directed to a file named Report.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Session session({{"ZOK1990", IndexFile({"01 A DIPOLE"})}});
    // A printer that can be reached wherever the test runs.
    session.settings.printerPath = (session.folder.path() / "printer.out").string();
    session.keys.Type(StartUp);
    session.keys.Type(c.keys);
    ASSERT_TRUE(RunsToEndOfScript(session));  // at the search-kind question
    const ProgramState& s = session.context().state;
    // The letter that answers may be in either case, but the path is kept as typed, so
    // "FReport.TXT" must give "Report.TXT" in the state and in the announcement.
    EXPECT_EQ(s.Destination.View(), c.destination);
    EXPECT_EQ(s.ToFile, c.toFile);
    EXPECT_EQ(session.Row(1), c.announcement);
    EXPECT_EQ(session.Row(2), "Do you want Searchstring or Topic search ? Press S or T");
    EXPECT_EQ(session.Row(3), "");
    // The first pass creates the report file empty.
    EXPECT_EQ(session.folder.Exists(c.destination), c.toFile);
    // Only a file answer has a report to read. For the other answers the check above has shown
    // that no file named "output" or "LST" was made.
    if (c.toFile) {
      EXPECT_EQ(session.folder.Read(c.destination), "");
    }
  }
}

// The script stops at the wait for the drive, so the question, the path prompt and the explanation
// are all still on one screen and can be compared row by row.
TEST(DestinationQuestion, EnterAtThePathExplainsTheDefaultPathAndWaits) {
  Session session({{"ZOK1990", IndexFile({"01 A DIPOLE"})}});
  session.keys.Type(StartUp);
  session.keys.Type("f\r");
  ASSERT_TRUE(RunsToEndOfScript(session));
  const std::vector<std::string> rows = {
      "Direct output to (M)onitor, (P)rinter or (F)ile. Press M, P or F : ",
      "",
      "Enter a Path and a File Name.",
      "The file name that you select will be overwritten if it currently exists.",
      "DO NOT select a file name of a file that you do not want to lose.",
      "Press ENTER for default File Name \"a:\\zokzok.sch\".",
      "Path:\\File Name: ",
      "",
      "The data will be written to a file called ZOKZOK.SCH on the A-Drive.",
      "If you are using the Program Disk in Drive-A, your data  will be written",
      "on the Program Disk. This is an accepted process.",
      "If you are using the Program Disk in a different drive than the A-Drive,",
      "you must have a formatted disk in the A-Drive with sufficient space for",
      "up to 45 kbytes.",
      "",
      "Press Any Key when the A-Drive is ready....",
      "",
  };
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(FullRow(session.screen(), static_cast<int>(i + 1)), Padded(rows[i])) << "row " << i + 1;
  EXPECT_EQ(session.screen().CursorRow(), 17);
  // The default path is already in the state while the program still waits for the key, so it is
  // set before the explanation is answered.
  EXPECT_EQ(session.context().state.Destination.View(), "a:\\zokzok.sch");
}

TEST(DestinationQuestion, TheCreationTestLeavesNoFileBehind) {
  // The default path names the current directory; an existing file of that
  // name, in any letter case, is emptied and removed.
  for (const char* existing : {"", "zokzok.sch", "ZOKZOK.SCH"}) {
    SCOPED_TRACE(existing);
    Files files;
    // The empty name stands for the case without an earlier file, in which the folder starts out
    // empty.
    if (*existing != 0) files[existing] = "earlier results\r\n";
    RoutineContext routine(files);
    // The letter chooses a file, Enter at the path takes the default, and the blank answers the
    // wait for the drive. The check below that no key is left shows that this wait did come.
    routine.keys.Type("f\r ");
    ChooseDestination(routine.context);
    EXPECT_EQ(routine.state().Destination.View(), "a:\\zokzok.sch");
    EXPECT_TRUE(routine.state().ToFile);
    EXPECT_EQ(routine.state().ReportFile.mode, ChannelMode::Closed);
    EXPECT_EQ(routine.keys.KeysLeft(), 0u);
    // Covers the file that the test creates as well as the earlier one, in whichever letter case
    // it was stored.
    EXPECT_TRUE(std::filesystem::is_empty(routine.folder.path()));
  }
}

// Three blanks are a path of their own and not an empty answer, so neither the default path nor
// its explanation may appear. The earlier file has the same three blanks as its name.
TEST(DestinationQuestion, APathOfBlanksGoesStraightToTheCreationTest) {
  // An earlier file of that name shows that the creation test ran on it.
  RoutineContext routine(Files{{"   ", "earlier results\r\n"}});
  routine.keys.Type("f   \r");
  ChooseDestination(routine.context);  // a wait for a key would throw: none is left
  EXPECT_EQ(routine.state().Destination.View(), "   ");
  EXPECT_TRUE(routine.state().ToFile);
  EXPECT_FALSE(routine.folder.Exists("   "));
  EXPECT_EQ(ScreenText(routine.screen()).find("The data will be written"), std::string::npos);
}

TEST(DestinationQuestion, APathInAMissingDirectoryStopsWithRunTimeError3) {
  Session session({{"ZOK1990", IndexFile({"01 A DIPOLE"})}});
  session.keys.Type(StartUp);
  session.keys.Type("fnowhere\\report.txt\r");
  const ProgramStop stop = session.Run();
  EXPECT_TRUE(StoppedWithRunTimeError(stop, 3));
  // The stop must come without the missing directory having been made on the way.
  EXPECT_FALSE(std::filesystem::exists(session.folder.path() / "nowhere"));
}

// The report file refused at its first opening (the creation test) or at
// its second (the announcement of the first pass): the same code, each
// step at a location of its own.
TEST(DestinationQuestion, TheCreationTestAndTheAnnouncementFailAtLocationsOfTheirOwn) {
  std::vector<std::string> locations;
  for (const int opening : {1, 2}) {
    SCOPED_TRACE(opening);
    HostSystem host;
    // The injector is declared before the session that holds a pointer to it, so it is destroyed
    // after the session and stays valid throughout.
    FaultInjector system(host, Fault{CallKind::Open, std::string(ReportName), opening, Effect::Error, EACCES});
    Session session({{"ZOK1990", IndexFile({"01 A DIPOLE"})}}, &system);
    session.keys.Type(StartUp);
    session.keys.Type(ToReport());
    const ProgramStop stop = session.Run();
    EXPECT_TRUE(system.Hit());
    EXPECT_TRUE(StoppedWithRunTimeError(stop, 5));
    const std::optional<RunTimeErrorLine> line = ReadRunTimeErrorLine(stop.message);
    // Ends the test if the message has no readable location. The line can therefore be used below,
    // and both entries of the list exist when they are compared after the loop.
    ASSERT_TRUE(line) << stop.message;
    locations.push_back(line->location);
  }
  EXPECT_NE(locations[0], locations[1]);
}

// Runs a whole search with the device as the report, so that each step that opens the path is
// counted and a removal at any of them would be recorded.
TEST(DestinationQuestion, ADevicePathIsOpenedButNeverRemoved) {
  HostSystem host;
  HookedSystem system(host);
  int opens = 0;
  std::vector<std::string> unlinked;
  // Adds 1 when the path is the device and 0 otherwise, so the opening of the index file is not
  // counted.
  system.beforeOpen = [&](const std::string& path, int) { opens += path == "/dev/null"; };
  system.unlink = [&](const std::string& path) {
    // The hook takes the place of the real removal, so a call is only noted down and answered with
    // a negative errno value.
    unlinked.push_back(path);
    return -EPERM;  // the real device is never at risk
  };
  Session session({{"ZOK1990", IndexFile({"01 A DIPOLE"})}}, &system);
  session.keys.Type(StartUp);
  session.keys.Type("f/dev/null\r");
  session.keys.Type("sDIPOLE\r\r");
  session.keys.Type("e");
  const ProgramStop stop = session.Run();
  EXPECT_EQ(stop.exitCode, 0) << stop.message;
  EXPECT_EQ(session.keys.KeysLeft(), 0u);
  EXPECT_EQ(opens, 4);  // the creation test's two, the announcement, the year's file block
  EXPECT_TRUE(unlinked.empty());
  // Asks the real system, past the hooks, whether the device is still a character device and has
  // not been replaced by a plain file.
  struct stat info;
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// A report path that reads "LST" or "output" names an ordinary file: only
// the file announcement, only the file block, and the results in that file.
TEST(DestinationQuestion, AReportPathNamedLikeADeviceIsAFile) {
  for (const std::string path : {"LST", "output"}) {
    SCOPED_TRACE(path);
    Session session({{"ZOK1990", IndexFile({"01 A DIPOLE", "02 A YAGI"})}});
    session.log.Record();
    // Puts the printer's output in the scratch folder, where anything sent to the printer by
    // mistake would show up as a file.
    session.settings.printerPath = (session.folder.path() / "printer.out").string();
    session.keys.Type(StartUp);
    session.keys.Type("f" + path + "\r");
    session.keys.Type("sDIPOLE\r\r");
    session.keys.Type("e");
    const ProgramStop stop = session.Run();
    EXPECT_EQ(stop.exitCode, 0) << stop.message;
    EXPECT_EQ(session.keys.KeysLeft(), 0u);
    // Only the matching entry is in the report, without its "01 " prefix; the YAGI entry shows
    // that the search did select. Lines end in CR LF.
    EXPECT_EQ(session.folder.Read(path),
              "Searching for \"DIPOLE\"\r\nSearching in the index for 1990\r\n\r\nA DIPOLE\r\n"
              "Completed search of 1990\r\n\r\n");
    EXPECT_FALSE(session.folder.Exists("printer.out"));
    // At the search-kind question the file announcement stands alone.
    const std::vector<Screen>& waits = session.log.waits();
    // Looks for the first recorded wait with the search-kind question on row 2. A second
    // announcement above it would push the question further down, and the search would find
    // nothing.
    const auto kind = std::find_if(waits.begin(), waits.end(), [](const Screen& screen) {
      return RowText(screen, 2) == "Do you want Searchstring or Topic search ? Press S or T";
    });
    ASSERT_NE(kind, waits.end());
    EXPECT_EQ(RowText(*kind, 1), "The output will be directed to a file named " + path);
    // No monitor block: no result on the screen at any wait (and the clean
    // exit above shows that no wait of a monitor block came).
    for (const Screen& screen : waits) EXPECT_EQ(ScreenText(screen).find("A DIPOLE"), std::string::npos);
  }
}

}  // namespace
}  // namespace zok::testing
