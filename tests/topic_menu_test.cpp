// The two topic menu pages and the judging of the typed identifier, in whole
// sessions.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "support/scenario.h"
#include "support/topic_menu_texts.h"

namespace zok::testing {
namespace {

constexpr std::string_view Heading = "        THE FOLLOWING TOPICS ARE AVAILABLE IN MOST YEARS:";
constexpr std::string_view Prompt = " Type the Two Digit Identifier for the Desired Topic and Press Enter:";
constexpr std::string_view Message = " Must Be Two Digits: ";

std::string Entry(int number, std::string_view text) {
  std::string entry = number < 10 ? "0" : "";
  return entry + std::to_string(number) + " " + std::string(text);
}

// The left entry padded with blanks to the width, then the right entry.
std::string Columns(const std::string& left, const std::string& right, std::size_t width) {
  return left + std::string(width - left.size(), ' ') + right;
}

// A page as ScreenText shows it: 25 rows, trailing blanks cut.
std::string PageText(const std::vector<std::string>& entries, std::string_view nextLine) {
  std::string text = std::string(Heading) + "\n";
  for (const std::string& row : entries) text += row + "\n";
  text += "\n" + std::string(nextLine) + "\n" + std::string(Prompt) + "\n";
  return text;
}

std::string PageOne() {
  std::vector<std::string> rows;
  for (int k = 1; k <= 21; ++k) rows.push_back(Columns(Entry(k, MenuTexts[k - 1]), Entry(k + 21, MenuTexts[k + 20]), 39));
  return PageText(rows, " Press ENTER to go to Next Page or -");
}

std::string PageTwo() {
  std::vector<std::string> rows;
  for (int k = 43; k <= 49; ++k) rows.push_back(Columns(Entry(k, MenuTexts[k - 1]), Entry(k + 21, "Not Used"), 38));
  for (int k = 50; k <= 63; ++k) rows.push_back(Entry(k, MenuTexts[k - 1]));
  return PageText(rows, " Press ENTER to return to Previous Page or -");
}

// The cursor waits right behind the colon of the prompt on the last row.
void ExpectCursorAfterPrompt(const Screen& screen) {
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), static_cast<int>(Prompt.size()) + 1);
}

TEST(TopicMenu, BuiltPagesMatchTheRowsGivenWordForWord) {
  // The builders above against rows written out in full.
  const std::string one = PageOne();
  const std::string two = PageTwo();
  EXPECT_NE(one.find("\n01 Antennas and Transmission Lines     22 Technical Principles and Applications\n"),
            std::string::npos);
  EXPECT_NE(one.find("\n07 Hints and Kinks                     28 On Line\n"), std::string::npos);
  EXPECT_NE(one.find("\n21 Satellites                          42 Exploring Ham Radio\n"), std::string::npos);
  EXPECT_NE(two.find("\n43 Making Waves                       64 Not Used\n"), std::string::npos);
  EXPECT_NE(two.find("\n49 First Steps in Radio               70 Not Used\n"), std::string::npos);
  EXPECT_NE(two.find("\n50 Ckt. Bd. Etching Patterns\n"), std::string::npos);
  EXPECT_NE(two.find("\n52 OP-ED (1990 and above)\n"), std::string::npos);
  EXPECT_NE(two.find("\n60 Exploring RF-Column (95 up)\n"), std::string::npos);
  EXPECT_NE(two.find("\n63 Technical (1995 and above)\n"), std::string::npos);
}

TEST(TopicMenu, PageOneCharacterForCharacter) {
  Session session(ThreeYears());
  session.keys.Type(StartUp);
  session.keys.Type("mt");
  ASSERT_TRUE(RunsToEndOfScript(session));
  EXPECT_EQ(session.ScreenText(), PageOne());
  EXPECT_EQ(session.Row(2), "01 Antennas and Transmission Lines     22 Technical Principles and Applications");
  // The right-hand entries start at column 40.
  EXPECT_EQ(session.screen().At(40, 2).code, '2');
  EXPECT_EQ(session.screen().At(39, 2).code, ' ');
  ExpectCursorAfterPrompt(session.screen());
}

TEST(TopicMenu, PageTwoCharacterForCharacter) {
  Session session(ThreeYears());
  session.keys.Type(StartUp);
  session.keys.Type("mt\r");
  ASSERT_TRUE(RunsToEndOfScript(session));
  EXPECT_EQ(session.ScreenText(), PageTwo());
  EXPECT_EQ(session.Row(2), "43 Making Waves                       64 Not Used");
  EXPECT_EQ(session.Row(8), "49 First Steps in Radio               70 Not Used");
  EXPECT_EQ(session.Row(9), "50 Ckt. Bd. Etching Patterns");
  EXPECT_EQ(session.Row(11), "52 OP-ED (1990 and above)");
  EXPECT_EQ(session.Row(22), "63 Technical (1995 and above)");
  // The right-hand entries start at column 39.
  EXPECT_EQ(session.screen().At(39, 2).code, '6');
  EXPECT_EQ(session.screen().At(38, 2).code, ' ');
  ExpectCursorAfterPrompt(session.screen());
}

// An entry either leads to a page again (which one, and whether the message
// was shown on the way) or is accepted.
struct TopicEntry {
  const char* name;
  std::string typed;  // every entry with its Enter
  int messages;
  int pageAfter;  // 1 or 2; 0: accepted
  std::string topicCode;
  std::string query;
};

void PrintTo(const TopicEntry& entry, std::ostream* out) { *out << entry.name; }

class TopicEntries : public ::testing::TestWithParam<TopicEntry> {};

// The message stands on the screen only until the page is redrawn, which
// happens before the next key wait, so no wait ever sees it. The session's
// screen log keeps the screen at the end of every write step instead, and
// the message is counted each time it comes into view there. It is written
// as a step of its own and the redraw begins by clearing the screen, so each
// message shows in exactly one logged screen.
TEST_P(TopicEntries, LeadToAPageOrAreAccepted) {
  const TopicEntry& entry = GetParam();
  Session session(ThreeYears());
  session.log.Record();
  session.keys.Type(StartUp);
  session.keys.Type("mt");
  session.keys.Type(entry.typed);
  ASSERT_TRUE(RunsToEndOfScript(session));
  const ProgramState& s = session.context().state;
  EXPECT_EQ(session.log.TimesShown(std::string(Message.substr(0, Message.size() - 1))), entry.messages);
  if (entry.pageAfter == 0) {
    EXPECT_EQ(s.TopicCode.View(), entry.topicCode);
    EXPECT_EQ(s.Query.View(), entry.query);
    EXPECT_EQ(session.Row(1), "Enter the years you wish to search, or ALL, or press RETURN for ALL the years.");
  } else {
    EXPECT_EQ(session.ScreenText(), entry.pageAfter == 1 ? PageOne() : PageTwo());
    ExpectCursorAfterPrompt(session.screen());
    EXPECT_TRUE(s.Query.Empty());
    EXPECT_EQ(s.TopicCode.View(), entry.topicCode);
  }
}

INSTANTIATE_TEST_SUITE_P(
    PageOne, TopicEntries,
    ::testing::Values(TopicEntry{"TwoDigits07", "07\r", 0, 0, "07", "Hints and Kinks"},
                      TopicEntry{"First01", "01\r", 0, 0, "01", "Antennas and Transmission Lines"},
                      TopicEntry{"Profiles44", "44\r", 0, 0, "44", "ZOK Profiles"},
                      TopicEntry{"StoredNameNotMenuText52", "52\r", 0, 0, "52", "OP-ED (Years 1990 and above)"},
                      TopicEntry{"StoredNameNotMenuText60", "60\r", 0, 0, "60", "Exploring RF - Column (1995 and up)"},
                      TopicEntry{"Last63", "63\r", 0, 0, "63", "Technical (1995 and above)"},
                      TopicEntry{"SignAndDigit", "+7\r", 0, 0, "+7", "Hints and Kinks"},
                      TopicEntry{"BlankAndDigit", " 7\r", 0, 0, " 7", "Hints and Kinks"},
                      TopicEntry{"Hexadecimal", "$F\r", 0, 0, "$F", "Operating Practices"},
                      TopicEntry{"OneDigit", "7\r", 1, 1, "7", ""},
                      TopicEntry{"DoubleZeroSwitches", "00\r", 0, 2, "00", ""},
                      TopicEntry{"ZeroSwitches", "0\r", 0, 2, "0", ""},
                      TopicEntry{"EnterSwitches", "\r", 0, 2, "", ""},
                      TopicEntry{"LettersSwitch", "ab\r", 0, 2, "ab", ""},
                      TopicEntry{"TrailingBlankFailsAndSwitches", "7 \r", 0, 2, "7 ", ""},
                      TopicEntry{"LowBitsZeroSwitch", "65536\r", 0, 2, "65536", ""},
                      TopicEntry{"Negative", "-5\r", 0, 1, "-5", ""},
                      TopicEntry{"NotUsed64", "64\r", 0, 1, "64", ""},
                      TopicEntry{"NotUsed70", "70\r", 0, 1, "70", ""},
                      TopicEntry{"Above", "99\r", 0, 1, "99", ""},
                      TopicEntry{"ThreeDigits", "007\r", 1, 1, "007", ""},
                      TopicEntry{"SevenCutToSix", "1234567\r", 1, 1, "123456", ""},
                      TopicEntry{"RejectedThenAccepted", "7\r64\r07\r", 1, 0, "07", "Hints and Kinks"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    PageTwo, TopicEntries,
    ::testing::Values(TopicEntry{"Accepted52", "\r52\r", 0, 0, "52", "OP-ED (Years 1990 and above)"},
                      TopicEntry{"AcceptedFromPageOne", "\r07\r", 0, 0, "07", "Hints and Kinks"},
                      TopicEntry{"ProfilesAfterLetters", "ab\r44\r", 0, 0, "44", "ZOK Profiles"},
                      TopicEntry{"EnterBack", "\r\r", 1, 1, "", ""},
                      TopicEntry{"ZeroBack", "\r0\r", 1, 1, "0", ""},
                      TopicEntry{"DoubleZeroBackSilently", "\r00\r", 0, 1, "00", ""},
                      TopicEntry{"LettersBack", "\rab\r", 1, 1, "ab", ""},
                      TopicEntry{"NegativeBackSilently", "\r-5\r", 0, 1, "-5", ""},
                      TopicEntry{"NotUsedBackSilently", "\r64\r", 0, 1, "64", ""},
                      TopicEntry{"OneDigitBack", "\r7\r", 1, 1, "7", ""},
                      TopicEntry{"SevenCutToSixBack", "\r1234567\r", 1, 1, "123456", ""},
                      TopicEntry{"MessageEachTime", "\r\r\r\r07\r", 2, 0, "07", "Hints and Kinks"}),
    [](const auto& info) { return std::string(info.param.name); });

// The message is written where the entry's line end left the cursor: the
// start of the row below the entry, the screen having scrolled up once.
TEST(TopicMenu, MessageStandsOnTheLineBelowTheEntry) {
  Session session(ThreeYears());
  session.log.Record();
  session.keys.Type(StartUp);
  session.keys.Type("mt7\r");
  ASSERT_TRUE(RunsToEndOfScript(session));
  const std::string messageRow(Message.substr(0, Message.size() - 1));
  const Screen* withMessage = nullptr;
  for (const Screen& screen : session.log.shown()) {
    if (HasRow(screen, messageRow)) withMessage = &screen;
  }
  ASSERT_NE(withMessage, nullptr);
  EXPECT_EQ(RowText(*withMessage, 25), messageRow);
  EXPECT_EQ(RowText(*withMessage, 24), std::string(Prompt) + "7");
  EXPECT_EQ(RowText(*withMessage, 1), "01 Antennas and Transmission Lines     22 Technical Principles and Applications");
  EXPECT_EQ(withMessage->CursorRow(), 25);
  EXPECT_EQ(withMessage->CursorColumn(), static_cast<int>(Message.size()) + 1);
}

}  // namespace
}  // namespace zok::testing
