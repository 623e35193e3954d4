// The after-search menu and what the next pass asks and keeps, in whole
// sessions. Passes into the report file show, block by block, which query
// and which years each pass searched.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/scenario.h"

namespace zok::testing {
namespace {

// Five rows, each closed by a line end, so that appending BlankRows(20) gives a full screen of 25
// rows and the cursor comes to rest on row 6.
constexpr std::string_view MenuText =
    "FOR                         PRESS\n"
    "**************************  *****\n"
    "Another Search Same Mode      A\n"
    "New Search Mode               N\n"
    "Exit to DOS                   E\n";
constexpr std::string_view TopicFollowUp = "Change Topic or Change Year(s) ? Press T or Y";
constexpr std::string_view StringFollowUp = "New String or New Year(s) ?  Press S or Y";
constexpr std::string_view YearPromptTop =
    "Enter the years you wish to search, or ALL, or press RETURN for ALL the years.";
constexpr std::string_view TopicMenuTop = "        THE FOLLOWING TOPICS ARE AVAILABLE IN MOST YEARS:";
constexpr std::string_view DestinationQuestion = "Direct output to (M)onitor, (P)rinter or (F)ile. Press M, P or F :";

// One pass on the monitor over 1990; the key after "Press any key to
// continue: " leads to the menu.
void MonitorPass(Session& session, std::string_view query) {
  // Keys are queued in the order the program asks for them: start-up, destination, query, years. A
  // key out of place would answer a different question.
  session.keys.Type(StartUp);
  session.keys.Type("m");
  session.keys.Type(query);
  // The carriage return ends the years line, and the blank answers the any-key wait. ReportPass
  // types no such blank, because a pass into the file goes to the menu without that wait.
  session.keys.Type("1990\r ");
}

// The first letter answers the search-kind question and the rest answers the prompt after it. When
// a pass skips the kind question, as after A and S, the tests type the string without relying on
// this first letter.
constexpr std::string_view StringQuery = "sDIPOLE\r";
constexpr std::string_view TopicQuery = "t07\r";

// One pass into the report file.
void ReportPass(Session& session, std::string_view query, std::string_view years) {
  session.keys.Type(StartUp);
  session.keys.Type(ToReport());
  session.keys.Type(query);
  session.keys.Type(years);
}

// The index of the first key wait whose screen has this top row.
std::size_t FirstWaitWithTopRow(const ScreenLog& log, std::string_view top) {
  // Without a match the result is the number of waits, which is no valid index, so the caller has
  // to compare it with the size before using it.
  for (std::size_t i = 0; i < log.waits().size(); ++i) {
    if (RowText(log.waits()[i], 1) == top) return i;
  }
  return log.waits().size();
}

// Every wait from the first one showing the top row on sees the same screen.
void ExpectScreenUnchangedFrom(const ScreenLog& log, std::string_view top, std::size_t keys) {
  const std::size_t first = FirstWaitWithTopRow(log, top);
  ASSERT_LT(first, log.waits().size()) << top;
  // One wait shows the screen for the first time and one more follows each ignored key, so 11 keys
  // must give 12 waits. The exact count shows that the screen was neither left nor reached late.
  ASSERT_EQ(log.waits().size() - first, keys + 1);
  for (std::size_t i = first + 1; i < log.waits().size(); ++i)
    EXPECT_TRUE(SameScreen(log.waits()[first], log.waits()[i])) << "wait " << i << ":\n"
                                                                << ScreenText(log.waits()[i]);
}

TEST(AfterSearchMenu, FiveLinesAtTheTopAfterAMonitorPass) {
  Session session(ThreeYears());
  MonitorPass(session, StringQuery);
  ASSERT_TRUE(RunsToEndOfScript(session));
  EXPECT_EQ(session.ScreenText(), std::string(MenuText) + BlankRows(20));
  // Row 6 is just below the five menu rows: the menu leaves the cursor at the start of the next
  // line, not behind its last one.
  EXPECT_EQ(session.screen().CursorRow(), 6);
  EXPECT_EQ(session.screen().CursorColumn(), 1);
}

// Each ignored key is a wait of its own (an extended key one wait with two
// codes); none of them changes the screen.
TEST(AfterSearchMenu, OtherKeysAreIgnoredWithoutEcho) {
  Session session(ThreeYears());
  // Recording is switched on before the run, because the waits compared afterwards happen during
  // it.
  session.log.Record();
  MonitorPass(session, StringQuery);
  session.keys.Type("xqsty1\r\x1b ");
  session.keys.Extended(72);
  session.keys.Extended(59);
  ASSERT_TRUE(RunsToEndOfScript(session));
  // The string typed above holds nine keys, counting the return, the escape and the blank; the two
  // extended keys make 11.
  ExpectScreenUnchangedFrom(session.log, "FOR                         PRESS", 11);
  // Running would be off had a key been taken as E, and AppendReport would be on had one been
  // taken as A.
  EXPECT_TRUE(session.context().state.Running);
  EXPECT_FALSE(session.context().state.AppendReport);
}

// The strings in ignored may hold only keys of a single code, since its size is taken as the
// number of waits they cause.
struct FollowUpKeys {
  const char* name;
  std::string query;
  std::string ignored;
};

// GoogleTest finds this overload by the parameter's type and prints the case name instead of the
// raw members.
void PrintTo(const FollowUpKeys& keys, std::ostream* out) { *out << keys.name; }

class FollowUpIgnores : public ::testing::TestWithParam<FollowUpKeys> {};

// The ignored keys include the letter that the other question accepts, S after a topic and T after
// a string, and the menu's own A, N and E, which must mean nothing while the question stands.
TEST_P(FollowUpIgnores, KeysOtherThanItsTwoLetters) {
  const FollowUpKeys& keys = GetParam();
  Session session(ThreeYears());
  session.log.Record();
  MonitorPass(session, keys.query);
  session.keys.Type("a");
  session.keys.Type(keys.ignored);
  session.keys.Extended(72);
  ASSERT_TRUE(RunsToEndOfScript(session));
  // The expected question is chosen by comparing with TopicQuery itself, so a case with a
  // different topic number would wrongly be given the string question.
  const std::string_view question = keys.query == TopicQuery ? TopicFollowUp : StringFollowUp;
  // Both tables hold seven ignored keys; with the extended key that makes 8, and so 9 waits on the
  // same screen.
  ExpectScreenUnchangedFrom(session.log, question, keys.ignored.size() + 1);
}

// The lambda supplies the test names. GoogleTest takes only letters, digits and underscores there,
// and they must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Questions, FollowUpIgnores,
                         ::testing::Values(FollowUpKeys{"AfterTopic", std::string(TopicQuery), "sanex\r\x1b"},
                                           FollowUpKeys{"AfterString", std::string(StringQuery), "tanex\r\x1b"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Answers may run through further monitor passes. In "asKEYER\r a" the keys are A, S, the new
// string with its return, the any-key blank, and A again; no years are typed, because S keeps the
// old ones.
struct FollowUp {
  const char* name;
  std::string query;
  std::string answers;  // after the first pass, up to the last A
  std::string_view question;
};

void PrintTo(const FollowUp& followUp, std::ostream* out) { *out << followUp.name; }

class FollowUpQuestion : public ::testing::TestWithParam<FollowUp> {};

TEST_P(FollowUpQuestion, FollowsTheKindOfThePassJustMade) {
  const FollowUp& followUp = GetParam();
  Session session(ThreeYears());
  MonitorPass(session, followUp.query);
  session.keys.Type(followUp.answers);
  ASSERT_TRUE(RunsToEndOfScript(session));
  // The question row and 24 blank rows fill the screen, which proves that the menu was cleared
  // before the question was written.
  EXPECT_EQ(session.ScreenText(), std::string(followUp.question) + "\n" + BlankRows(24));
  EXPECT_EQ(session.screen().CursorRow(), 2);
  EXPECT_EQ(session.screen().CursorColumn(), 1);
}

// After Y the menu leaves TopicMode off and RepeatTopic on, as the Transitions table shows. The
// repeated-topic cases check that a pass begun in that state still leads to the topic question,
// also the second time round.
INSTANTIATE_TEST_SUITE_P(
    Passes, FollowUpQuestion,
    ::testing::Values(FollowUp{"String", std::string(StringQuery), "a", StringFollowUp},
                      FollowUp{"StringCapitalA", std::string(StringQuery), "A", StringFollowUp},
                      FollowUp{"StringAfterNewString", std::string(StringQuery), "asKEYER\r a", StringFollowUp},
                      FollowUp{"StringAfterNewYears", std::string(StringQuery), "ay1991\r a", StringFollowUp},
                      FollowUp{"Topic", std::string(TopicQuery), "a", TopicFollowUp},
                      FollowUp{"TopicAfterNewTopic", std::string(TopicQuery), "at44\r a", TopicFollowUp},
                      FollowUp{"TopicRepeatedWithNewYears", std::string(TopicQuery), "ay1991\r a", TopicFollowUp},
                      FollowUp{"TopicRepeatedTwice", std::string(TopicQuery), "ay1991\r aY1995\r A",
                               TopicFollowUp}),
    [](const auto& info) { return std::string(info.param.name); });

// The tables fill these members by position and all have the same type, so a change of order
// compiles and silently alters what each row means.
struct Flags {
  bool kindChosen, topicMode, stringMode, repeatTopic, askYears, appendReport, toFile;
  bool operator==(const Flags&) const = default;
};

void PrintTo(const Flags& f, std::ostream* out) {
  *out << "KindChosen " << f.kindChosen << " TopicMode " << f.topicMode << " StringMode " << f.stringMode
       << " RepeatTopic " << f.repeatTopic << " AskYears " << f.askYears << " AppendReport " << f.appendReport
       << " ToFile " << f.toFile;
}

// The order here must match the members of Flags, since the compiler can't notice two exchanged
// bools.
Flags FlagsOf(const ProgramState& s) {
  return {s.KindChosen, s.TopicMode, s.StringMode, s.RepeatTopic, s.AskYears, s.AppendReport, s.ToFile};
}

enum class NextAsks { TopicMenu, Years, SearchString, Destination };

// An object of this type describes one script that stops at the first wait of the next pass,
// together with the flags, the prompt and the query text expected there.
struct Transition {
  const char* name;
  std::string query;    // of the first pass
  std::string answers;  // after it
  Flags flags;
  NextAsks next;
  std::string keptQuery;
};

void PrintTo(const Transition& t, std::ostream* out) { *out << t.name; }

class Transitions : public ::testing::TestWithParam<Transition> {};

// The flags stand as the menu left them at the first wait of the next pass,
// since a chosen kind makes the query section ask nothing that changes them.
TEST_P(Transitions, SetTheFlagsForWhatTheNextPassAsks) {
  const Transition& t = GetParam();
  Session session(ThreeYears());
  // The first pass goes into the file so that ToFile is on beforehand; only then can the rows with
  // N show that it is turned off again.
  ReportPass(session, t.query, "1990\r");
  session.keys.Type(t.answers);
  ASSERT_TRUE(RunsToEndOfScript(session));
  const ProgramState& s = session.context().state;
  EXPECT_EQ(FlagsOf(s), t.flags);
  // The finished pass has used up its queue, while SavedYears still holds the text as typed. That
  // text is what a later pass without a years question can fall back on.
  EXPECT_TRUE(s.YearQueue.Empty());
  EXPECT_TRUE(s.Running);
  // The script ends before a new query is entered, so the query of the last finished pass is still
  // there. For a topic it is the title: number 07 gives "Hints and Kinks" and 44 gives "ZOK
  // Profiles".
  EXPECT_EQ(s.Query.View(), t.keptQuery);
  // One value fits all rows because the cases that enter new years type 1990 once more.
  EXPECT_EQ(s.SavedYears.View(), "1990");
  switch (t.next) {
    case NextAsks::TopicMenu:
      EXPECT_EQ(session.Row(1), TopicMenuTop);
      break;
    case NextAsks::Years:
      EXPECT_EQ(session.Row(1), YearPromptTop);
      break;
    case NextAsks::SearchString:
      // No search-kind question: the prompt follows the announcement.
      EXPECT_EQ(session.Row(1), "The output will be directed to a file named report.txt");
      EXPECT_EQ(session.Row(2), "Type the word or string for which you wish to search.");
      EXPECT_EQ(session.Row(3), "Search String:");
      break;
    case NextAsks::Destination:
      EXPECT_EQ(session.Row(1), DestinationQuestion);
      // The row alone would not show leftovers of the earlier pass, so the whole screen is
      // compared here.
      EXPECT_EQ(session.ScreenText(), std::string(DestinationQuestion) + "\n" + BlankRows(24));
      break;
  }
}

// AskYears is the fifth flag. T and S turn it off, Y turns it on, and N leaves it alone: "at44\rn"
// ends with it off, "ay1990\rn" with it on. RepeatTopic is on after either answer to the topic
// question, and N clears it.
INSTANTIATE_TEST_SUITE_P(
    Answers, Transitions,
    ::testing::Values(
        Transition{"TopicThenAT", std::string(TopicQuery), "at", {true, true, false, true, false, true, true},
                   NextAsks::TopicMenu, "Hints and Kinks"},
        Transition{"TopicThenAY", std::string(TopicQuery), "AY", {true, false, false, true, true, true, true},
                   NextAsks::Years, "Hints and Kinks"},
        Transition{"StringThenAS", std::string(StringQuery), "aS", {true, false, true, false, false, true, true},
                   NextAsks::SearchString, "DIPOLE"},
        Transition{"StringThenAY", std::string(StringQuery), "Ay", {true, false, false, false, true, true, true},
                   NextAsks::Years, "DIPOLE"},
        Transition{"TopicThenN", std::string(TopicQuery), "n", {false, false, false, false, true, false, false},
                   NextAsks::Destination, "Hints and Kinks"},
        Transition{"StringThenN", std::string(StringQuery), "N", {false, false, false, false, true, false, false},
                   NextAsks::Destination, "DIPOLE"},
        Transition{"NewTopicThenN", std::string(TopicQuery), "at44\rn",
                   {false, false, false, false, false, false, false}, NextAsks::Destination, "ZOK Profiles"},
        Transition{"NewStringThenN", std::string(StringQuery), "asKEYER\rn",
                   {false, false, false, false, false, false, false}, NextAsks::Destination, "KEYER"},
        Transition{"TopicNewYearsThenN", std::string(TopicQuery), "ay1990\rn",
                   {false, false, false, false, true, false, false}, NextAsks::Destination, "Hints and Kinks"},
        Transition{"StringNewYearsThenN", std::string(StringQuery), "ay1990\rn",
                   {false, false, false, false, true, false, false}, NextAsks::Destination, "DIPOLE"}),
    [](const auto& info) { return std::string(info.param.name); });

// Searched lists pairs of query and year in the order of the report's blocks, so the order of the
// years is tested along with the choice of them.
struct Sequence {
  const char* name;
  std::string query;
  std::string years;
  std::string rest;  // after the first pass, up to the E
  Blocks searched;
};

void PrintTo(const Sequence& sequence, std::ostream* out) { *out << sequence.name; }

class NextPass : public ::testing::TestWithParam<Sequence> {};

// The script holds exactly the answers that the next pass should ask for:
// a question too many or too few would take the wrong key or wait for one
// that is not there.
TEST_P(NextPass, AsksOnlyWhatTheAnswersLeftOpen) {
  const Sequence& sequence = GetParam();
  Session session(ThreeYears());
  ReportPass(session, sequence.query, sequence.years);
  session.keys.Type(sequence.rest);
  session.keys.Type("e");
  // Run is used here rather than RunsToEndOfScript, because the script ends with E and the program
  // has to stop by itself.
  const ProgramStop stop = session.Run();
  ASSERT_EQ(stop.exitCode, 0) << stop.message << session.ScreenText();
  EXPECT_EQ(session.keys.KeysLeft(), 0u);
  const std::string report = session.folder.Read(std::string(ReportName));
  EXPECT_EQ(SearchedBlocks(report), sequence.searched) << report;
  // A topic repeated with new years is still a topic search.
  EXPECT_EQ(report.find("not found"), std::string::npos) << report;
}

// In these cases the year typed last is searched first, so "1990 1995" gives 1995 and then 1990.
// Rows with N list only the blocks after it, since the report file starts empty again in a new
// mode.
INSTANTIATE_TEST_SUITE_P(
    Sessions, NextPass,
    ::testing::Values(
        Sequence{"NewTopicSameYears",
                 std::string(TopicQuery),
                 "1990 1995\r",
                 "at44\r",
                 {{"Hints and Kinks", "1995"},
                  {"Hints and Kinks", "1990"},
                  {"ZOK Profiles", "1995"},
                  {"ZOK Profiles", "1990"}}},
        Sequence{"SameTopicNewYears",
                 std::string(TopicQuery),
                 "1990\r",
                 "ay1991 1995\r",
                 {{"Hints and Kinks", "1990"}, {"Hints and Kinks", "1995"}, {"Hints and Kinks", "1991"}}},
        Sequence{"NewStringSameYears",
                 std::string(StringQuery),
                 "1990 1995\r",
                 "asKEYER\r",
                 {{"DIPOLE", "1995"}, {"DIPOLE", "1990"}, {"KEYER", "1995"}, {"KEYER", "1990"}}},
        Sequence{"SameStringNewYears",
                 std::string(StringQuery),
                 "1990\r",
                 "ay1991\r",
                 {{"DIPOLE", "1990"}, {"DIPOLE", "1991"}}},
        // After N the years are asked: no follow-up answer was given yet.
        Sequence{"NewModeAsksEverything", std::string(StringQuery), "1990\r", "n" + ToReport() + "t44\r1995\r",
                 {{"ZOK Profiles", "1995"}}},
        Sequence{"NewModeAfterNewYearsAsksYears", std::string(StringQuery), "1990\r",
                 "ay1991\rn" + ToReport() + "t44\r1995\r", {{"ZOK Profiles", "1995"}}},
        // The last follow-up answer was S: the years last accepted are kept.
        Sequence{"NewModeAfterNewStringKeepsYears", std::string(StringQuery), "1990 1991\r",
                 "asKEYER\rn" + ToReport() + "t44\r", {{"ZOK Profiles", "1991"}, {"ZOK Profiles", "1990"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// One year of a pass as the report file holds it.
std::string ReportBlock(std::string_view query, std::string_view year, std::string_view found) {
  // The text in found goes in without its line end, which is added here. The lines end in CR LF,
  // and an empty line follows both the heading and the completion line.
  return "Searching for \"" + std::string(query) + "\"\r\nSearching in the index for " + std::string(year) +
         "\r\n\r\n" + std::string(found) + "\r\nCompleted search of " + std::string(year) + "\r\n\r\n";
}

TEST(ReportFile, GrowsWithAnotherSearchInTheSameMode) {
  Session session(ThreeYears());
  ReportPass(session, StringQuery, "1990\r");
  session.keys.Type("asKEYER\re");
  const ProgramStop stop = session.Run();
  ASSERT_EQ(stop.exitCode, 0) << stop.message << session.ScreenText();
  // The comparison is of all bytes, so anything between the two blocks, or a first block lost when
  // the file is opened again, would fail it.
  EXPECT_EQ(session.folder.Read(std::string(ReportName)),
            ReportBlock("DIPOLE", "1990", "A DIPOLE FOR 1990") + ReportBlock("KEYER", "1990", "A KEYER HINT 1990"));
}

TEST(ReportFile, StartsEmptyAgainAfterANewSearchMode) {
  Session session(ThreeYears());
  ReportPass(session, StringQuery, "1990\r");
  session.keys.Type("asKEYER\r");
  // No years are typed after the query: the last follow-up answer was S, which leaves AskYears off
  // even across N, and 1990 is taken again.
  session.keys.Type("n" + ToReport() + "sPROFILE\r");
  session.keys.Type("e");
  const ProgramStop stop = session.Run();
  ASSERT_EQ(stop.exitCode, 0) << stop.message << session.ScreenText();
  EXPECT_EQ(session.folder.Read(std::string(ReportName)), ReportBlock("PROFILE", "1990", "PROFILE 1990"));
}

TEST(ExitToDos, ClearsTheScreenAndEndsWithExitCodeZero) {
  for (const std::string_view exit : {"e", "E"}) {
    // Each letter needs a session of its own, because the program has ended after the first.
    Session session(ThreeYears());
    MonitorPass(session, StringQuery);
    session.keys.Type(exit);
    const ProgramStop stop = session.Run();
    EXPECT_EQ(stop.exitCode, 0) << exit;
    EXPECT_EQ(stop.message, "") << exit;
    EXPECT_EQ(session.ScreenText(), BlankRows(25)) << exit;
    EXPECT_EQ(session.keys.KeysLeft(), 0u) << exit;
    EXPECT_FALSE(session.context().state.Running) << exit;
  }
}

// What the printer file or the report file holds when the menu waits is all
// it ever holds: the exit writes nothing.
TEST(ExitToDos, WritesNothingToThePrinterOrTheReport) {
  struct Destination {
    std::string answer;
    std::string file;
  };
  for (const Destination& destination :
       {Destination{"p", "printer.txt"}, Destination{ToReport(), std::string(ReportName)}}) {
    // Declared outside the loop over exit, so that the results of the two separate sessions can be
    // compared once both are over.
    std::string atTheMenu;
    std::string atTheEnd;
    for (bool exit : {false, true}) {
      Session session(ThreeYears());
      session.settings.printerPath = (session.folder.path() / "printer.txt").string();
      session.keys.Type(StartUp);
      session.keys.Type(destination.answer);
      session.keys.Type("sDIPOLE\r1990\r");
      if (exit) {
        session.keys.Type("e");
        const ProgramStop stop = session.Run();
        EXPECT_EQ(stop.exitCode, 0) << stop.message;
        EXPECT_EQ(session.ScreenText(), BlankRows(25));
        atTheEnd = session.folder.Read(destination.file);
      } else {
        ASSERT_TRUE(RunsToEndOfScript(session));
        ASSERT_EQ(session.ScreenText(), std::string(MenuText) + BlankRows(20));
        // The file is read while the session still waits at the menu, so it shows what had been
        // passed on by then and not what an exit might add.
        atTheMenu = session.folder.Read(destination.file);
      }
    }
    // Without this check two empty files would count as equal and the comparison below would prove
    // nothing.
    EXPECT_NE(atTheMenu.find("A DIPOLE FOR 1990"), std::string::npos) << destination.file;
    EXPECT_EQ(atTheEnd, atTheMenu) << destination.file;
  }
}

}  // namespace
}  // namespace zok::testing
