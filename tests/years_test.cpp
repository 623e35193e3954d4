// The year dialogue: the prompt, the accepted and rejected lists, and the
// reuse of the last list. Whole sessions write to a report file, whose
// blocks show which years were searched and in which order.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "query/query.h"
#include "support/scenario.h"
#include "system/host_system.h"
#include "text/text_ops.h"

namespace zok::testing {
namespace {

// The catalogue as the program state holds it, oldest year first with single blanks between. The
// prompt's example shows the same years with commas, so the two forms are spelled out separately
// in the tests.
constexpr std::string_view Catalogue = "1990 1991 1995";

// The prompt as ScreenText shows it, trailing blanks cut.
std::string PromptText(std::string_view exampleYears) {
  return "Enter the years you wish to search, or ALL, or press RETURN for ALL the years.\n"
         "Separate the years by a space or comma,\n"
         "Example:\n"
         "         " +
         std::string(exampleYears) +
         "\n"
         "Enter years or press RETURN for ALL :\n";
}

// The visible text is 37 characters and one trailing blank follows it, so the cursor waits in
// column 39. PromptText cannot show that blank, because trailing blanks are cut.
constexpr int PromptColumn = 39;  // right after "Enter years or press RETURN for ALL : "

// Three message rows, five prompt rows and 17 blank ones make up the 25-row screen. A change in
// the length of either text has to be balanced in the BlankRows count.
std::string RejectionText() {
  return "YOU HAVE ENTERED A YEAR WHICH IS NOT AVAILABLE IN THIS PROGRAM VERSION.\n"
         "\n"
         "Available years are:1990 1991 1995\n" +
         PromptText("1990,1991,1995") + BlankRows(17);
}

// A string search for DIPOLE into the report file, up to the year prompt.
void UpToTheYears(Session& session) {
  session.keys.Type(StartUp);
  session.keys.Type(ToReport());
  session.keys.Type("sDIPOLE\r");
}

// Builds the expected report blocks, one per year, in the order given and with repeats kept.
// Callers list the years in search order, which is the reverse of the typed order.
Blocks Dipoles(std::initializer_list<std::string> years) {
  Blocks blocks;
  for (const std::string& year : years) blocks.emplace_back("DIPOLE", year);
  return blocks;
}

TEST(YearPrompt, ListsTheCatalogueAsTheExample) {
  Session session(ThreeYears());
  UpToTheYears(session);
  ASSERT_TRUE(RunsToEndOfScript(session));
  EXPECT_EQ(session.ScreenText(), PromptText("1990,1991,1995") + BlankRows(20));
  EXPECT_EQ(session.screen().CursorRow(), 5);
  EXPECT_EQ(session.screen().CursorColumn(), PromptColumn);
}

TEST(YearPrompt, OneYearHasNoComma) {
  Session session({{"ZOK1995", IndexFile({"01 A DIPOLE FOR 1995"})}});
  UpToTheYears(session);
  ASSERT_TRUE(RunsToEndOfScript(session));
  EXPECT_EQ(session.ScreenText(), PromptText("1995") + BlankRows(20));
}

TEST(YearPrompt, EveryYearFromFirstToLastCatalogueEntry) {
  std::map<std::string, std::string> files;
  std::string example;
  for (int year = 1977; year <= 2000; ++year) {
    files["ZOK" + std::to_string(year)] = IndexFile({"01 A DIPOLE"});
    example += (example.empty() ? "" : ",") + std::to_string(year);
  }
  Session session(files);
  UpToTheYears(session);
  ASSERT_TRUE(RunsToEndOfScript(session));
  // 9 blanks and 24 years with 23 commas: 128 characters, so the line goes on
  // at the start of the next row.
  EXPECT_EQ(session.Row(4), "         " + example.substr(0, 71));
  EXPECT_EQ(session.Row(5), example.substr(71));
  EXPECT_EQ(session.Row(6), "Enter years or press RETURN for ALL :");
}

// One accepted answer: what is typed before RETURN, the blocks in the order they are searched, and
// the list kept for later reuse. The name becomes part of the test name, so it has to be unique
// and free of blanks and punctuation.
struct Accepted {
  const char* name;
  std::string typed;
  Blocks searched;
  std::string saved;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Accepted. Without it, failures would describe the parameter less readably.
void PrintTo(const Accepted& entry, std::ostream* out) { *out << '"' << entry.typed << '"'; }

class AcceptedYears : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedYears, AreSearchedFromTheEndOfTheList) {
  const Accepted& entry = GetParam();
  Session session(ThreeYears());
  UpToTheYears(session);
  session.keys.Type(entry.typed + "\r");
  session.keys.Type("e");
  const ProgramStop stop = session.Run();
  // Checked before the report is read, so that a run that stopped early fails with its stop
  // message and last screen instead of a confusing block mismatch.
  ASSERT_EQ(stop.exitCode, 0) << stop.message << session.ScreenText();
  EXPECT_EQ(SearchedBlocks(session.folder.Read(std::string(ReportName))), entry.searched);
  EXPECT_EQ(session.context().state.SavedYears.View(), entry.saved);
  // The search uses up the queue, while the saved list stays for the next time.
  EXPECT_TRUE(session.context().state.YearQueue.Empty());
}

// A single character of any kind separates two years, and one may also stand in front of the
// first. The saved text keeps the separators but is upper-cased: "1995x1990/1991" is saved as
// "1995X1990/1991" and searched as 1991, 1990, 1995. RETURN alone and ALL in any case save the
// whole catalogue instead of the typed text. A repeated year is searched twice.
INSTANTIATE_TEST_SUITE_P(
    Lists, AcceptedYears,
    ::testing::Values(Accepted{"Enter", "", Dipoles({"1995", "1991", "1990"}), std::string(Catalogue)},
                      Accepted{"ALL", "ALL", Dipoles({"1995", "1991", "1990"}), std::string(Catalogue)},
                      Accepted{"all", "all", Dipoles({"1995", "1991", "1990"}), std::string(Catalogue)},
                      Accepted{"aLl", "aLl", Dipoles({"1995", "1991", "1990"}), std::string(Catalogue)},
                      Accepted{"One", "1991", Dipoles({"1991"}), "1991"},
                      Accepted{"Blank", "1990 1995", Dipoles({"1995", "1990"}), "1990 1995"},
                      Accepted{"Comma", "1990,1995", Dipoles({"1995", "1990"}), "1990,1995"},
                      Accepted{"DashIsNoRange", "1990-1995", Dipoles({"1995", "1990"}), "1990-1995"},
                      Accepted{"AnySeparator", "1995x1990/1991", Dipoles({"1991", "1990", "1995"}),
                               "1995X1990/1991"},
                      Accepted{"LeadingBlank", " 1990", Dipoles({"1990"}), " 1990"},
                      Accepted{"LeadingComma", ",1990,1991", Dipoles({"1991", "1990"}), ",1990,1991"},
                      Accepted{"TypedTwice", "1990 1990", Dipoles({"1990", "1990"}), "1990 1990"}),
    [](const auto& info) { return std::string(info.param.name); });

class RejectedYears : public ::testing::TestWithParam<std::string> {};

// The message once, however many pieces failed, and the prompt again right
// below it.
TEST_P(RejectedYears, ShowTheMessageAndThePromptBelowIt) {
  Session session(ThreeYears());
  UpToTheYears(session);
  session.keys.Type(GetParam() + "\r");
  ASSERT_TRUE(RunsToEndOfScript(session));
  EXPECT_EQ(session.ScreenText(), RejectionText());
  // The message takes rows 1 to 3, so the prompt's fifth row is row 8.
  EXPECT_EQ(session.screen().CursorRow(), 8);
  EXPECT_EQ(session.screen().CursorColumn(), PromptColumn);
  // Holds for "1990 1980 1995" too: one bad year discards the good ones around it, so nothing is
  // left queued from a rejected list.
  EXPECT_TRUE(session.context().state.YearQueue.Empty());
}

// Covers doubled and trailing separators, years outside the catalogue, a letter O in place of a
// zero, and ALL with anything before or after it. A single leading blank is accepted before a year
// but not before ALL.
INSTANTIATE_TEST_SUITE_P(Lists, RejectedYears,
                         ::testing::Values("1990, 1995", "1990 ", "1990  1995", "  1990", "x 1990", "90", "1980",
                                           "1990 1980 1995", "1980 1981 1982", "1990 1995 2000", "199O", "ALL ",
                                           " ALL", "ALLE", "1990 all"),
                         [](const auto& info) {
                           std::string name;
                           for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           // Test names must be unique. "1990, 1995" and "1990  1995" both turn
                           // into "1990__1995", and only the index tells them apart.
                           return name + "_" + std::to_string(info.index);
                         });

TEST(YearDialogue, AsksUntilAListIsAccepted) {
  Session session(ThreeYears());
  UpToTheYears(session);
  // Two rejected answers, then a good one. 1990 from the first answer must not turn up in the
  // report or in the saved list.
  session.keys.Type("1990, 1995\r90\r1995 1991\re");
  const ProgramStop stop = session.Run();
  ASSERT_EQ(stop.exitCode, 0) << stop.message << session.ScreenText();
  EXPECT_EQ(SearchedBlocks(session.folder.Read(std::string(ReportName))), Dipoles({"1991", "1995"}));
  EXPECT_EQ(session.context().state.SavedYears.View(), "1995 1991");
}

// Without AskYears the dialogue takes the saved list: no write step, no key.
TEST(YearDialogue, ReusesTheSavedListWithoutAsking) {
  // Builds the context by hand instead of through a Session, so that ChooseYears can be called
  // alone with a state set up here.
  ScriptedTerminal keys;
  ScreenLog log(keys);
  HostSystem host;
  Context context(log, host, Settings{});
  Io& io = context.io;
  ProgramState& s = context.state;
  io.BindDevice(s.Keyboard, "CON", TargetKind::Keyboard);
  io.BindDevice(s.Monitor, "CON", TargetKind::Monitor);
  // Puts text on the screen first; otherwise the blank screen expected at the end would not prove
  // that ChooseYears clears it.
  io.WriteLine(s.Monitor, "left from before", Step::MonitorAnnounced);
  StoreText(s.YearCatalogue, Catalogue);
  // Differs from the catalogue in both length and order, so the queue shows which of the two lists
  // was taken.
  StoreText(s.SavedYears, "1995 1991");
  s.AskYears = false;
  // Comes after the set-up line, which would otherwise count among the steps expected to be empty
  // below.
  log.Record();

  ChooseYears(context);

  // The queue keeps the typed order; the reversal seen in the reports comes from taking years off
  // its end.
  EXPECT_EQ(s.YearQueue.View(), "1995 1991");
  EXPECT_EQ(s.SavedYears.View(), "1995 1991");
  EXPECT_TRUE(log.shown().empty());
  EXPECT_TRUE(log.waits().empty());
  EXPECT_EQ(ScreenText(context.console.screen()), BlankRows(25));
  EXPECT_EQ(context.console.screen().CursorRow(), 1);
  EXPECT_EQ(context.console.screen().CursorColumn(), 1);
}

}  // namespace
}  // namespace zok::testing
