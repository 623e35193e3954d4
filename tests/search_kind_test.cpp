// The search-kind question and the search-string entry, in whole sessions.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace zok::testing {
namespace {

constexpr std::string_view Announcement = "The output will be directed to the monitor screen.";
constexpr std::string_view Question = "Do you want Searchstring or Topic search ? Press S or T";
// The two attributes differ in bit 3 alone, the intensity bit.
constexpr std::uint8_t Low = 7;
constexpr std::uint8_t High = 15;

// The question on one row: "S " and "T" in high intensity, the rest low.
void ExpectQuestionOnRow(const Screen& screen, int row) {
  EXPECT_EQ(RowText(screen, row), Question);
  struct Run {
    std::string_view text;
    std::uint8_t attribute;
  };
  const std::vector<Run> runs = {{"Do you want Searchstring or Topic search ? Press ", Low},
                                 {"S ", High},
                                 {"or ", Low},
                                 {"T", High}};
  // The column is carried from run to run and on into the last loop, so the row is checked through
  // to column 80, blanks included.
  int column = 1;
  for (const Run& run : runs) {
    for (std::size_t i = 0; i < run.text.size(); ++i, ++column)
      EXPECT_EQ(screen.At(column, row).attribute, run.attribute) << "column " << column;
  }
  for (; column <= ScreenColumns; ++column) EXPECT_EQ(screen.At(column, row).attribute, Low) << "column " << column;
}

// The question alone at the top of a cleared screen, waiting below it.
void ExpectQuestionAlone(const Screen& screen) {
  ExpectQuestionOnRow(screen, 1);
  for (int row = 2; row <= ScreenRows; ++row) EXPECT_EQ(RowText(screen, row), "") << "row " << row;
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 2);
}

// Before an answer both modes are off, so neither can be read as a default kind.
void ExpectNoKindChosen(const ProgramState& s) {
  EXPECT_FALSE(s.KindChosen);
  EXPECT_FALSE(s.TopicMode);
  EXPECT_FALSE(s.StringMode);
}

// The first question follows the announcement without a clearing, so it stands in row 2. Only a
// rejected key brings it to row 1, as the tests below check.
TEST(SearchKindQuestion, StandsBelowTheAnnouncementWithTheAnswerLettersHigh) {
  Session session(ThreeYears());
  session.keys.Type(StartUp);
  session.keys.Type("m");
  ASSERT_TRUE(RunsToEndOfScript(session));
  EXPECT_EQ(session.Row(1), Announcement);
  ExpectQuestionOnRow(session.screen(), 2);
  EXPECT_EQ(session.screen().CursorRow(), 3);
  EXPECT_EQ(session.screen().CursorColumn(), 1);
  EXPECT_EQ(session.screen().TextAttribute(), Low);
  ExpectNoKindChosen(session.context().state);
}

// A case fills either the typed text or the scan code and leaves the other one empty or 0.
struct RejectedKey {
  const char* name;
  std::string typed;
  int extendedScan;  // 0: none
  // Keystrokes the question sees: an extended key brings two.
  std::size_t keystrokes;
};

// The test library finds this function by the type of its argument and prints the name in place of
// the raw bytes of the struct.
void PrintTo(const RejectedKey& key, std::ostream* out) { *out << key.name; }

class SearchKindRejects : public ::testing::TestWithParam<RejectedKey> {};

TEST_P(SearchKindRejects, ClearsTheScreenAndAsksAgainAtTheTop) {
  const RejectedKey& key = GetParam();
  Session session(ThreeYears());
  // Recording must be on before the session runs, as the waits and screens below are read from
  // this log.
  session.log.Record();
  session.keys.Type(StartUp);
  session.keys.Type("m");
  session.keys.Type(key.typed);
  if (key.extendedScan != 0) session.keys.Extended(static_cast<std::uint8_t>(key.extendedScan));
  ASSERT_TRUE(RunsToEndOfScript(session));
  ExpectQuestionAlone(session.screen());
  ExpectNoKindChosen(session.context().state);
  // Every keystroke clears the screen and writes the question anew, alone.
  const std::vector<Screen>& waits = session.log.waits();
  // Guards the subtraction below, which would wrap round for fewer than two waits.
  ASSERT_GE(waits.size(), 2u);
  // The last wait is the one at which the script has run out; the one before it is the wait that
  // the rejected key answered. An extended key's two codes are both taken after that one wait, so
  // two screens are expected there.
  const std::vector<Screen> asked = session.log.ShownAfterWait(waits.size() - 2);
  ASSERT_EQ(asked.size(), key.keystrokes);
  for (const Screen& screen : asked) ExpectQuestionAlone(screen);
}

// The arrow and F1 are rejected twice, once for the 0 and once for the scan code, as neither 72
// nor 59 is the code of S or T in either case.
INSTANTIATE_TEST_SUITE_P(Keys, SearchKindRejects,
                         ::testing::Values(RejectedKey{"Enter", "\r", 0, 1}, RejectedKey{"Escape", "\x1b", 0, 1},
                                           RejectedKey{"Letter", "x", 0, 1}, RejectedKey{"Blank", " ", 0, 1},
                                           RejectedKey{"UpArrow", "", 72, 2}, RejectedKey{"F1", "", 59, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SearchKindQuestion, AsksAgainAfterEveryRejectedKeyUntilAnAnswer) {
  Session session(ThreeYears());
  session.keys.Type(StartUp);
  // After m for the monitor, Enter, Escape and q are each rejected, and s ends the asking.
  session.keys.Type("m\r\x1bqs");
  ASSERT_TRUE(RunsToEndOfScript(session));
  const ProgramState& s = session.context().state;
  EXPECT_TRUE(s.KindChosen);
  EXPECT_TRUE(s.StringMode);
  EXPECT_FALSE(s.TopicMode);
}

// The second code of an extended key is tested like a typed key: Del sends
// 0 and then 83, the code of S.
TEST(SearchKindQuestion, TheSecondCodeOfAnExtendedKeyCountsAsAKey) {
  Session session(ThreeYears());
  session.keys.Type(StartUp);
  session.keys.Type("m");
  // The leading 0 is rejected like any other key, which clears the screen; the 83 then answers the
  // question asked anew.
  session.keys.Extended(83);
  ASSERT_TRUE(RunsToEndOfScript(session));
  const ProgramState& s = session.context().state;
  EXPECT_TRUE(s.KindChosen);
  EXPECT_TRUE(s.StringMode);
  EXPECT_EQ(session.Row(1), "Type the word or string for which you wish to search.");
}

struct Answer {
  char key;
  bool topic;
};

class SearchKindAnswers : public ::testing::TestWithParam<Answer> {};

// The two modes exclude each other, so both are compared with the one expected flag. Capital and
// small letters must give the same result.
TEST_P(SearchKindAnswers, SetTheKindAndGoOnToItsEntry) {
  const Answer& answer = GetParam();
  Session session(ThreeYears());
  session.keys.Type(StartUp);
  session.keys.Type("m");
  session.keys.Type(std::string(1, answer.key));
  ASSERT_TRUE(RunsToEndOfScript(session));
  const ProgramState& s = session.context().state;
  EXPECT_TRUE(s.KindChosen);
  EXPECT_EQ(s.TopicMode, answer.topic);
  EXPECT_EQ(s.StringMode, !answer.topic);
  // The question is gone: the screen was cleared before the entry.
  if (answer.topic) {
    EXPECT_EQ(session.Row(1), "        THE FOLLOWING TOPICS ARE AVAILABLE IN MOST YEARS:");
  } else {
    EXPECT_EQ(session.Row(1), "Type the word or string for which you wish to search.");
    EXPECT_EQ(session.Row(2), "Search String:");
    EXPECT_EQ(session.Row(3), "");
    EXPECT_EQ(session.screen().CursorRow(), 2);
    // The prompt has 14 characters and a blank follows it, so typing starts in column 16. RowText
    // cuts that blank, and only the cursor shows it.
    EXPECT_EQ(session.screen().CursorColumn(), 16);
  }
}

INSTANTIATE_TEST_SUITE_P(Letters, SearchKindAnswers,
                         ::testing::Values(Answer{'S', false}, Answer{'s', false}, Answer{'T', true},
                                           Answer{'t', true}),
                         [](const auto& info) { return std::string(1, info.param.key); });

// The three returns end empty entries in rows 2, 3 and 4, so abc is echoed in row 5 and leaves the
// cursor in column 4. No return follows it, and the query is therefore still empty.
TEST(SearchString, EmptyEntriesAreReadAgainEachOnTheNextLineWithoutAPrompt) {
  Session session(ThreeYears());
  session.keys.Type(StartUp);
  session.keys.Type("ms\r\r\rabc");
  ASSERT_TRUE(RunsToEndOfScript(session));
  EXPECT_EQ(session.Row(1), "Type the word or string for which you wish to search.");
  EXPECT_EQ(session.Row(2), "Search String:");
  EXPECT_EQ(session.Row(3), "");
  EXPECT_EQ(session.Row(4), "");
  EXPECT_EQ(session.Row(5), "abc");
  for (int row = 6; row <= ScreenRows; ++row) EXPECT_EQ(session.Row(row), "") << "row " << row;
  EXPECT_EQ(session.screen().CursorRow(), 5);
  EXPECT_EQ(session.screen().CursorColumn(), 4);
  EXPECT_TRUE(session.context().state.Query.Empty());
}

struct Entry {
  const char* name;
  std::string typed;
  std::string query;
};

void PrintTo(const Entry& entry, std::ostream* out) { *out << entry.name; }

class SearchStringEntry : public ::testing::TestWithParam<Entry> {};

// The closing return is added here, so the typed text of a case must hold none.
TEST_P(SearchStringEntry, BecomesTheQueryWithOnlyAToZCapitalised) {
  const Entry& entry = GetParam();
  Session session(ThreeYears());
  session.keys.Type(StartUp);
  session.keys.Type("ms");
  session.keys.Type(entry.typed + "\r");
  ASSERT_TRUE(RunsToEndOfScript(session));
  EXPECT_EQ(session.context().state.Query.View(), entry.query);
  // The next wait is the year prompt on a cleared screen.
  EXPECT_EQ(session.Row(1), "Enter the years you wish to search, or ALL, or press RETURN for ALL the years.");
}

// 96 characters: the first 80 are the 70 q's and the letters a to j, so a cut one place off would
// show in the last letter.
const std::string Long = std::string(70, 'q') + "abcdefghijklmnopqrstuvwxyz";

// The characters just outside the two letter ranges and the codes above 127 must come through
// unchanged. Blanks count as text: three of them make a query and are not read again as an empty
// entry. Entries of 80 and of 96 characters end in the same query.
INSTANTIATE_TEST_SUITE_P(
    Entries, SearchStringEntry,
    ::testing::Values(Entry{"Lower", "dipole", "DIPOLE"},
                      Entry{"Mixed", "Folded Dipole 40m, a-z!", "FOLDED DIPOLE 40M, A-Z!"},
                      Entry{"NeighboursOfTheLetters", "@[`{|}~az", "@[`{|}~AZ"},
                      Entry{"EightBit", "\x84t\x82\xa4\xe1", "\x84T\x82\xa4\xe1"},
                      Entry{"BlanksKept", "  two  words ", "  TWO  WORDS "}, Entry{"OnlyBlanks", "   ", "   "},
                      Entry{"EightyKept", Long.substr(0, 80), std::string(70, 'Q') + "ABCDEFGHIJ"},
                      Entry{"LongerCutTo80", Long, std::string(70, 'Q') + "ABCDEFGHIJ"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zok::testing
