/*
 * Pins down the edge rules of the text functions, mostly with tables of inputs and expected
 * results. Character positions count from 1, and 0 means no error in a conversion or no match in a
 * search. Texts have a fixed capacity and a length of their own, so too long a value is cut
 * without an error and a NUL is a character like any other. Failing table rows print their input,
 * since one test covers many of them.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/char_set.h"
#include "text/text_ops.h"

namespace zok {
namespace {

// An errorPosition of 0 means the whole text was read. Otherwise it is where reading stopped,
// which can be one past the end, and the value is 0.
struct TextToIntCase {
  std::string text;
  std::int32_t value;
  int errorPosition;
};

TEST(TextToInt, ReadsNumbersAndReportsWhereItStopped) {
  // Overflow is reported at the digit that causes it, so "2147483648" stops at 10. Hexadecimal may
  // fill all 32 bits, which makes "$FFFFFFFF" -1 and "$80000000" INT32_MIN, while decimal
  // "-2147483648" is refused at 11. Blanks are accepted only in front: "42 " stops at 3.
  const TextToIntCase cases[] = {
      {"42", 42, 0},          {" 42", 42, 0},       {"+5", 5, 0},          {"-1", -1, 0},
      {"$1F", 31, 0},         {"$F", 15, 0},        {"00", 0, 0},          {"", 0, 1},
      {"   ", 0, 4},          {"-", 0, 2},          {"4 2", 0, 2},         {"42 ", 0, 3},
      {"A1", 0, 1},           {"2147483648", 0, 10}, {"2147483647", 2147483647, 0},
      {"-2147483647", -2147483647, 0},               {"$", 0, 2},           {"+$", 0, 3},
      {"$FFFFFFFF", -1, 0},   {"$80000000", INT32_MIN, 0},                 {"$100000000", 0, 10},
      {"$1g", 0, 3},          {"\t7", 0, 1},        {"--1", 0, 2},         {"-$10", -16, 0},
      {"65536", 65536, 0},
      {"$ff", 255, 0},        {" +12", 12, 0},      {"$$1", 0, 2},         {"- 1", 0, 2},
      {"$-1", 0, 2},          {"1$", 0, 2},         {"$ 1", 0, 2},         {"0x10", 0, 2},
      {"-2147483648", 0, 11}, {"99999999999", 0, 10}, {"$7FFFFFFF", 2147483647, 0},
  };
  for (const auto& c : cases) {
    const IntConversion result = TextToInt(c.text);
    EXPECT_EQ(result.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(result.errorPosition, c.errorPosition) << '"' << c.text << '"';
  }
}

TEST(TextToInt, SixteenBitTopicNumberOf65536IsZero) {
  // 65536 is 2 to the power 16, so its low sixteen bits are all zero.
  EXPECT_EQ(static_cast<std::int16_t>(TextToInt("65536").value), 0);
}

TEST(StoreText, KeepsTheFirstCharactersThatFit) {
  Text6 code;
  StoreText(code, "ABCDEFGHIJ");
  EXPECT_EQ(code.View(), "ABCDEF");
  StoreText(code, "");
  EXPECT_EQ(code.Length(), 0u);
  // The length is given explicitly because a plain literal would end at the NUL.
  Text255 any(std::string("A\0\r\n", 4));
  EXPECT_EQ(any.Length(), 4u);
}

TEST(JoinText, CutsAt255) {
  const std::string a(200, 'a');
  const std::string b(200, 'b');
  // All 200 of the first text and 55 of the second remain.
  EXPECT_EQ(JoinText(a, b).View(), (a + b).substr(0, 255));
}

// Shared by the SubText and DeleteChars tests; the sixteen-bit fields let them reach the limits of
// the arguments.
struct RangeCase {
  std::int16_t index;
  std::int16_t count;
  std::string expected;
};

TEST(SubText, EdgeRules) {
  // An index below 1 counts as 1 and the count stays whole: {-5, 3} gives "ABC". A count reaching
  // past the end is cut there.
  const RangeCase cases[] = {{2, 3, "BCD"}, {4, 10, "DE"}, {6, 1, ""}, {0, 2, "AB"},
                             {3, -1, ""},   {-5, 3, "ABC"}, {5, 1, "E"}, {1, 0, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(SubText("ABCDE", c.index, c.count).View(), c.expected) << c.index << "," << c.count;
  EXPECT_EQ(SubText("", 1, -1).View(), "");
}

TEST(DeleteChars, EdgeRules) {
  // Unlike in SubText, positions before the text use up the count: {0, 2} covers positions 0 and
  // 1, so only the A goes.
  const RangeCase cases[] = {{1, 3, "DE"},    {4, 10, "ABC"}, {6, 1, "ABCDE"}, {2, 0, "ABCDE"},
                             {0, 2, "BCDE"},  {-1, 3, "BCDE"}, {3, 1, "ABDE"}, {1, 5, ""}};
  for (const auto& c : cases) {
    Text255 text("ABCDE");
    DeleteChars(text, c.index, c.count);
    EXPECT_EQ(text.View(), c.expected) << c.index << "," << c.count;
  }
  Text255 shortLine("07");
  DeleteChars(shortLine, 1, 3);
  EXPECT_TRUE(shortLine.Empty());
}

TEST(FindText, FirstOccurrence) {
  EXPECT_EQ(FindText("CD", "ABCDE"), 3);
  EXPECT_EQ(FindText("X", "ABC"), 0);
  EXPECT_EQ(FindText("ABCD", "ABC"), 0);
  // An empty pattern is found at 1, but not in an empty text, as the next line shows.
  EXPECT_EQ(FindText("", "ABC"), 1);
  EXPECT_EQ(FindText("", ""), 0);
  EXPECT_EQ(FindText("A", ""), 0);
  EXPECT_EQ(FindText("AB", "XABAB"), 2);
}

TEST(TextEquals, ExactCaseAndLength) {
  EXPECT_FALSE(TextEquals("LST", "lst"));
  EXPECT_FALSE(TextEquals("output", "output "));
  EXPECT_TRUE(TextEquals("output", "output"));
}

TEST(UpperChar, OnlyAtoZ) {
  EXPECT_EQ(UpperChar('z'), 'Z');
  EXPECT_EQ(UpperChar('a'), 'A');
  // '{' and '`' are the neighbours of 'z' and 'a', where a range check off by one would show.
  EXPECT_EQ(UpperChar('{'), '{');
  EXPECT_EQ(UpperChar('1'), '1');
  EXPECT_EQ(UpperChar('`'), '`');
  // A code above 127 is negative where char is signed, and has to pass through unchanged.
  EXPECT_EQ(UpperChar(static_cast<char>(0x84)), static_cast<char>(0x84));
}

TEST(IntToText, WidthAndSign) {
  EXPECT_EQ(IntToText(1990, 4).View(), "1990");
  EXPECT_EQ(IntToText(7, 4).View(), "   7");
  EXPECT_EQ(IntToText(-12, 0).View(), "-12");
  EXPECT_EQ(IntToText(0, 0).View(), "0");
  // The width is a minimum: a longer number is written in full.
  EXPECT_EQ(IntToText(12345, 2).View(), "12345");
  // The magnitude of INT32_MIN does not fit a positive 32-bit integer, so simply negating the
  // value would overflow.
  EXPECT_EQ(IntToText(INT32_MIN, 0).View(), "-2147483648");
}

TEST(CharSet, MembershipOfEveryCode) {
  const CharSet set("AEae");
  int members = 0;
  // Going through all 256 codes also shows that none outside the set counts as a member.
  for (int code = 0; code < 256; ++code) members += InCharSet(static_cast<char>(code), set) ? 1 : 0;
  EXPECT_EQ(members, 4);
  EXPECT_TRUE(InCharSet('e', set));
  EXPECT_FALSE(InCharSet('N', set));
  EXPECT_TRUE(InCharSet(static_cast<char>(255), CharSet(std::string(1, static_cast<char>(255)))));
}

TEST(CharToText, OneCharacterOfAnyCode) {
  // Code 0 must give a text of length 1, not an empty one.
  for (int code : {0, 13, 65, 255}) {
    const Text255 text = CharToText(static_cast<char>(code));
    ASSERT_EQ(text.Length(), 1u);
    EXPECT_EQ(text[0], static_cast<char>(code));
  }
}

TEST(IntToText, NegativeValuesArePaddedBeforeTheSign) {
  EXPECT_EQ(IntToText(-5, 4).View(), "  -5");
  EXPECT_EQ(IntToText(INT32_MAX, 12).View(), "  2147483647");
}

TEST(FindText, NeverMatchesAcrossTheEnd) {
  EXPECT_EQ(FindText("EF", "ABCDE"), 0);
  EXPECT_EQ(FindText("E", "ABCDE"), 5);
  EXPECT_EQ(FindText("ABC", "ABC"), 1);
  // The NUL at position 2 is followed by another NUL, so the match starts only at 3.
  EXPECT_EQ(FindText(std::string("\0B", 2), std::string("A\0\0B", 4)), 3);
}

TEST(SubTextAndDeleteChars, ExtremeSixteenBitArguments) {
  // Index plus count can leave the sixteen-bit range, as with 32767 and 5, and must not wrap round
  // into the text.
  const RangeCase sub[] = {{-32768, 2, "AB"}, {1, 32767, "ABCDE"}, {32767, 5, ""}, {2, -32768, ""}};
  for (const auto& c : sub)
    EXPECT_EQ(SubText("ABCDE", c.index, c.count).View(), c.expected) << c.index << "," << c.count;
  // {-32768, 32767} covers positions -32768 to -2 and so ends before the text, whereas {2, 32767}
  // removes all after the A.
  const RangeCase deleted[] = {{32767, 32767, "ABCDE"}, {-32768, 32767, "ABCDE"}, {1, 32767, ""},
                               {2, 32767, "A"},         {-32768, -1, "ABCDE"}};
  for (const auto& c : deleted) {
    Text255 text("ABCDE");
    DeleteChars(text, c.index, c.count);
    EXPECT_EQ(text.View(), c.expected) << c.index << "," << c.count;
  }
}

TEST(UpperChar, ChangesExactlyTheTwentySixSmallLetters) {
  int changed = 0;
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    if (UpperChar(c) != c) {
      ++changed;
      // Small letters lie 32 codes above their capitals: 'a' is 97 and 'A' is 65.
      EXPECT_EQ(UpperChar(c), static_cast<char>(code - 32)) << code;
    }
  }
  EXPECT_EQ(changed, 26);
}

TEST(StoreText, EveryCapacityCutsAtItsSize) {
  const std::string long255(255, 'q');
  Text80 destination;
  StoreText(destination, long255);
  EXPECT_EQ(destination.View(), long255.substr(0, 80));
  Text255 full(long255);
  // The text is joined from the destination's own content; the X would be character 256 and is
  // cut, so the content stays the same.
  StoreText(full, JoinText(full, "X"));
  EXPECT_EQ(full.View(), long255);
  EXPECT_TRUE(JoinText("", "").Empty());
}

TEST(TextEquals, EmptyTextsAndEmbeddedNul) {
  EXPECT_TRUE(TextEquals("", ""));
  // A comparison that stopped at the NUL would see "A" on both sides; the lengths 3 and 1 tell
  // them apart.
  EXPECT_FALSE(TextEquals(std::string("A\0B", 3), "A"));
  EXPECT_FALSE(TextEquals("", " "));
}

}  // namespace
}  // namespace zok
