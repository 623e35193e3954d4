/*
 * Drives a Console from a scripted keyboard and checks the keys it hands over, the screen it
 * leaves and the way Ctrl-Break ends the program. Keys are queued on a ScriptedTerminal first,
 * then read one at a time through ReadKeystroke or as an edited line through ReadLine, and the
 * echo is read back from the console's screen. A break surfaces as a thrown ProgramStop, which
 * StopOf catches and returns for inspection. The break flag is shared outside the Console objects,
 * so it is cleared around the tests and before the cases of a table.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/program_stop.h"
#include "console/scripted_terminal.h"
#include "system/break_flag.h"

namespace zok {
namespace {

constexpr std::uint8_t ScanF1 = 59;
constexpr std::uint8_t ScanUp = 72;
constexpr std::uint8_t ScanLeft = 75;

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() { ClearBreak(); }
  ~ConsoleTest() override { ClearBreak(); }

  // Runs a step that must end the program and returns that stop.
  template <typename Step>
  ProgramStop StopOf(Step step) {
    try {
      step();
    } catch (const ProgramStop& stop) {
      return stop;
    }
    // ADD_FAILURE records the failure without leaving the function, so a value must still be
    // returned; the caller's own checks then run on a default stop.
    ADD_FAILURE() << "the program did not stop";
    return {};
  }

  std::string Row(int row) const { return RowText(console.screen(), row); }

  // Must stay declared before console, which is constructed from it: members are built in
  // declaration order and destroyed in reverse.
  ScriptedTerminal keys;
  Console console{keys, 7};
};

TEST_F(ConsoleTest, ExtendedKeyComesAsZeroThenItsScanCodeWithoutASecondWait) {
  keys.Extended(ScanF1);
  // A key queued with Extended does not count as waiting until a read waits for it, unlike one
  // queued with TypeAhead.
  EXPECT_FALSE(console.KeystrokeWaiting());
  EXPECT_EQ(console.ReadKeystroke(), 0);
  // The zero has been delivered and the scan code is held back, so a key is waiting although the
  // terminal was waited on just once.
  EXPECT_TRUE(console.KeystrokeWaiting());
  EXPECT_EQ(keys.Waits(), 1);
  EXPECT_EQ(console.ReadKeystroke(), static_cast<char>(ScanF1));
  EXPECT_EQ(keys.Waits(), 1);
  EXPECT_FALSE(console.KeystrokeWaiting());
}

TEST_F(ConsoleTest, KeystrokeWaitingSeesQueuedKeysAndConsumesNothing) {
  keys.TypeAhead("q");
  EXPECT_TRUE(console.KeystrokeWaiting());
  EXPECT_TRUE(console.KeystrokeWaiting());
  EXPECT_EQ(keys.KeysLeft(), 1u);
  EXPECT_EQ(console.ReadKeystroke(), 'q');
  EXPECT_FALSE(console.KeystrokeWaiting());
}

TEST_F(ConsoleTest, KeysComeWithoutEchoAndPlainCtrlCIsAKey) {
  keys.Type("a\x03");
  EXPECT_EQ(console.ReadKeystroke(), 'a');
  // Code 3 comes back as an ordinary character; stopping depends on the break flag, not on this
  // key.
  EXPECT_EQ(console.ReadKeystroke(), '\x03');
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(console.screen().CursorColumn(), 1);
}

TEST_F(ConsoleTest, CtrlBreakWhileWaitingShowsCaretCAndStopsWith255) {
  console.Write("Press a key ");
  keys.Break();
  keys.TypeAhead("xy");  // typed before the break was acted on
  const ProgramStop stop = StopOf([&] { console.ReadKeystroke(); });
  EXPECT_EQ(stop.exitCode, 255);
  EXPECT_EQ(stop.message, "");
  EXPECT_EQ(Row(1), "Press a key ^C");
  EXPECT_EQ(console.screen().CursorColumn(), 1);
  EXPECT_EQ(console.screen().CursorRow(), 2);
  // The stop also throws away the pending "xy", so no typed-ahead key outlives the break.
  EXPECT_EQ(keys.KeysLeft(), 0u);
  // Acting on the break resets the flag, so the same request cannot cause a second stop.
  EXPECT_FALSE(BreakRequested());
}

TEST_F(ConsoleTest, CtrlBreakDuringLineInputStops) {
  keys.Type("AB");
  keys.Break();
  const ProgramStop stop = StopOf([&] { console.ReadLine(); });
  EXPECT_EQ(stop.exitCode, 255);
  EXPECT_EQ(Row(1), "AB^C");
  EXPECT_EQ(console.screen().CursorRow(), 2);
}

TEST_F(ConsoleTest, CtrlBreakDuringOutputActsAtTheEndOfTheStep) {
  console.Write("SEARCHING");
  RequestBreak();
  console.Write("!");  // output within a step does not look at the flag
  const ProgramStop stop = StopOf([&] { console.EndStep(); });
  EXPECT_EQ(stop.exitCode, 255);
  EXPECT_EQ(Row(1), "SEARCHING!^C");
}

TEST_F(ConsoleTest, LineInputHandsOverAtMost126Characters) {
  std::string typed;
  for (int i = 0; i < 126; ++i) typed += static_cast<char>('A' + i % 26);
  // The four # signs are characters 127 to 130: they are dropped without echo or bell, and Enter
  // still ends the line.
  keys.Type(typed + "####\r");
  EXPECT_EQ(console.ReadLine(), typed);
  EXPECT_EQ(Row(1), typed.substr(0, 80));
  // The screen is 80 columns wide, so the echo wraps and the remaining 126 - 80 = 46 characters
  // stand on row 2.
  EXPECT_EQ(Row(2), typed.substr(80));
  EXPECT_EQ(console.screen().CursorColumn(), 1);
  EXPECT_EQ(console.screen().CursorRow(), 3);
  EXPECT_EQ(keys.Bells(), 0);
}

struct LineCase {
  const char* name;
  std::string typed;  // ends with Enter
  std::string line;
};

// Each line follows the prompt "?>", so an echo that erased too much shows.
TEST_F(ConsoleTest, LineEditingKeys) {
  // Some literals are split after a hex escape because the next letter, such as C, is itself a hex
  // digit and would be read as part of the escape.
  const LineCase cases[] = {
      {"plain", "HELLO\r", "HELLO"},
      {"backspace", "ABX\bC\r", "ABC"},
      {"ctrl-s", "ABX\x13" "C\r", "ABC"},
      {"backspace on an empty line", "\b\x13" "A\r", "A"},
      {"more backspaces than characters", "AB\b\b\b\bC\r", "C"},
      {"esc", "ABC\x1b" "D\r", "D"},
      {"ctrl-a", "ABC\x01" "D\r", "D"},
      {"esc on an empty line", "\x1b" "D\r", "D"},
      {"ctrl-z and other control codes", "A\x1a\t\n\x03\x07" "B\r", "AB"},
      {"characters 127 to 255", "\x7f\x80\xe9\xff\r", "\x7f\x80\xe9\xff"},
      {"empty line", "\r", ""},
  };
  for (const auto& c : cases) {
    ClearBreak();
    ScriptedTerminal terminal(c.typed);
    Console fresh(terminal, 7);
    fresh.Write("?>");
    EXPECT_EQ(fresh.ReadLine(), c.line) << c.name;
    EXPECT_EQ(RowText(fresh.screen(), 1), "?>" + c.line) << c.name;
    EXPECT_EQ(fresh.screen().CursorColumn(), 1) << c.name;
    EXPECT_EQ(fresh.screen().CursorRow(), 2) << c.name;
    // Holds even for erasing on an empty line and for a typed code 7, which is ignored rather than
    // sounded.
    EXPECT_EQ(terminal.Bells(), 0) << c.name;
    EXPECT_EQ(terminal.KeysLeft(), 0u) << c.name;
  }
}

// A break right after the erasure shows where the cursor was left.
TEST_F(ConsoleTest, ErasingEchoesBackspaceBlankBackspace) {
  // In the first case ABCDE fills columns 3 to 7 and three erasures return the cursor to column 5.
  // Without the blanks the row would read "?>AB^CE", as ^C covers just columns 5 and 6.
  const struct {
    const char* typed;
    const char* row;
  } cases[] = {{"ABCDE\b\b\b", "?>AB^C"}, {"ABC\x1b", "?>^C"}, {"ABC\x01", "?>^C"}, {"\b", "?>^C"}};
  for (const auto& c : cases) {
    ClearBreak();
    ScriptedTerminal terminal(c.typed);
    // Queued behind the typed keys, so the break is met after the erasing has been echoed.
    terminal.Break();
    Console fresh(terminal, 7);
    fresh.Write("?>");
    EXPECT_EQ(StopOf([&] { fresh.ReadLine(); }).exitCode, 255) << c.typed;
    EXPECT_EQ(RowText(fresh.screen(), 1), c.row) << c.typed;
  }
}

// An extended key arrives as two values, and line input has to swallow both; dropping the zero
// alone would give "AKHB".
TEST_F(ConsoleTest, CursorKeysAreIgnoredWithTheirScanCodes) {
  keys.Type("A");
  keys.Extended(ScanLeft);  // 'K' if its scan code were taken as a key
  keys.Extended(ScanUp);    // 'H'
  keys.Type("B\r");
  EXPECT_EQ(console.ReadLine(), "AB");
  EXPECT_EQ(Row(1), "AB");
}

TEST_F(ConsoleTest, CtrlFRecallsThePreviousLine) {
  keys.Type("ABC\r");
  keys.Type("\x06\r");
  EXPECT_EQ(console.ReadLine(), "ABC");
  EXPECT_EQ(console.ReadLine(), "ABC");
  EXPECT_EQ(Row(2), "ABC");
}

// Two backspaces leave "A", and one Ctrl-D brings back the B but not the C.
TEST_F(ConsoleTest, CtrlDRecallsOneErasedCharacter) {
  keys.Type("ABC\b\b\x04\r");
  EXPECT_EQ(console.ReadLine(), "AB");
  EXPECT_EQ(Row(1), "AB");
}

struct RecallCase {
  const char* name;
  std::string typed;  // several lines, each ended by Enter
  std::string lastLine;
};

// Recall takes characters from the same position in the earlier text, onward from the end of the
// current line. After "ABC", typing X and then Ctrl-F adds the second and third characters, giving
// "XBC". The previous line's end is a barrier: after "ABCDE" and "XY", recall yields "XY" and
// never the older "DE".
TEST_F(ConsoleTest, RecallRules) {
  const RecallCase cases[] = {
      {"nothing before the first line", "\x06\x04X\r", "X"},
      {"erased characters of the first line", "ABC\x1b\x06\r", "ABC"},
      {"typing overwrites the recalled line", "ABC\rX\x06\r", "XBC"},
      {"one at a time", "ABC\r\x04\x04\r", "AB"},
      {"recall stops at the CR of the previous line", "ABCDE\rXY\r\x06\x04\r", "XY"},
      {"recall after the previous line's end finds nothing",
       "ABCDE\rXY\rXYZW\x04\x06\r", "XYZW"},
      {"recall then type on", "ABC\r\x04Z\x06\r", "AZC"},
      {"an empty line stops every recall", "ABC\r\r\x06\r", ""},
  };
  for (const auto& c : cases) {
    ClearBreak();
    ScriptedTerminal terminal(c.typed);
    Console fresh(terminal, 7);
    std::string last;
    while (terminal.KeysLeft() > 0) last = std::string(fresh.ReadLine());
    // Earlier lines serve to fill the recall text; the last one read shows the rule under test.
    EXPECT_EQ(last, c.lastLine) << c.name;
  }
}

TEST_F(ConsoleTest, RecallNeverGoesPast126Characters) {
  const std::string full(126, 'R');
  keys.Type(full + "\r");
  // Ctrl-F restores all 126 characters, and the two Ctrl-D that follow must add nothing to the
  // full line.
  keys.Type("\x06\x04\x04\r");
  EXPECT_EQ(console.ReadLine(), full);
  EXPECT_EQ(console.ReadLine(), full);
}

}  // namespace
}  // namespace zok
