// Keys that answer nothing on a real terminal: an Alt combination (Esc and a
// letter, or a meta key in an ASCII locale) is an extended key, which the
// questions ignore and line entry drops; Ctrl-J is a control code, not Enter.
#include <gtest/gtest.h>

#include <string>

#include "screens.h"

namespace zok::terminal_test {
namespace {

constexpr std::string_view PathPrompt = "Path:\\File Name:";

std::size_t Count(const std::string& screen, std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = screen.find(text); at != std::string::npos; at = screen.find(text, at + 1)) ++count;
  return count;
}

// Starts the program and goes on to the destination question.
void ToDestinationQuestion(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.WaitForText(TitlePrompt)) << tmux.Screen();
  tmux.Type("xx");
  ASSERT_TRUE(tmux.WaitForText(DestinationQuestion)) << tmux.Screen();
}

// Alt-F has been typed at the destination question: its two codes ask it
// again twice, and F still chooses the file.
void ExpectAskedAgainTwice(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.WaitForScreen([](const std::string& s) { return Count(s, DestinationQuestion) == 3; }))
      << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find(PathPrompt), std::string::npos) << tmux.Screen();
  tmux.Type("f");
  EXPECT_TRUE(tmux.WaitForText(PathPrompt)) << tmux.Screen();
}

TEST(IgnoredKeys, AltFAtTheDestinationQuestionIsAnExtendedKey) {
  ProgramDir dir{IndexFiles};
  TmuxSession tmux{ProgramCommand(), dir.path().string()};
  ToDestinationQuestion(tmux);
  tmux.Press("M-f");
  ExpectAskedAgainTwice(tmux);
}

TEST(IgnoredKeys, AMetaKeyInAnAsciiLocaleIsItsAltCombination) {
  ProgramDir dir{IndexFiles};
  TmuxSession tmux{"exec env LC_ALL=C " + ShellQuote(ProgramPath()), dir.path().string()};
  ToDestinationQuestion(tmux);
  tmux.SendBytes("\xE6");  // meta f
  ExpectAskedAgainTwice(tmux);
}

TEST(IgnoredKeys, CtrlJAndAltXTypeNothingInALineEntry) {
  ProgramDir dir{IndexFiles};
  TmuxSession tmux{ProgramCommand(), dir.path().string()};
  ToDestinationQuestion(tmux);
  tmux.Type("f");
  ASSERT_TRUE(tmux.WaitForText(PathPrompt)) << tmux.Screen();
  tmux.Type("ab");
  tmux.Press("C-j");
  tmux.Press("M-x");
  tmux.Type("c");
  ASSERT_TRUE(tmux.WaitForText(std::string(PathPrompt) + " abc\n")) << tmux.Screen();
  tmux.Press("Enter");
  EXPECT_TRUE(tmux.WaitForText("The output will be directed to a file named abc\n")) << tmux.Screen();
}

}  // namespace
}  // namespace zok::terminal_test
