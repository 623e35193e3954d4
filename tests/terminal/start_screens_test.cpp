// The first screens on a real terminal: the title box, the listing of the
// index files, and how keys end the waits in between.
#include <gtest/gtest.h>

#include "screens.h"

namespace zok::terminal_test {
namespace {

class StartScreens : public ::testing::Test {
 protected:
  ProgramDir dir_{IndexFiles};
  TmuxSession tmux_{ProgramCommand(), dir_.path().string()};

  void SetUp() override { ASSERT_TRUE(tmux_.WaitForText(TitlePrompt)) << tmux_.Screen(); }
};

TEST_F(StartScreens, TitleBoxIsShownCharacterForCharacterWithTheCursorAfterThePrompt) {
  EXPECT_EQ(tmux_.Rows(), TitleRows());
  EXPECT_EQ(tmux_.Format("#{cursor_x},#{cursor_y}"), "26,23");  // column 27, row 24
}

TEST_F(StartScreens, AKeyAtTheTitleClearsItAndShowsTheListing) {
  tmux_.Type("x");
  ASSERT_TRUE(tmux_.WaitForText(ListingHeading)) << tmux_.Screen();
  EXPECT_EQ(tmux_.Rows(), ListingRows());
}

TEST_F(StartScreens, AnExtendedKeyAnswersTheTitleAndTheListingWithItsTwoCodes) {
  tmux_.Press("F1");
  ASSERT_TRUE(tmux_.WaitForText(DestinationQuestion)) << tmux_.Screen();
  EXPECT_EQ(tmux_.Rows().front(), DestinationQuestion);
}

// The characters of a row, with every run of bold ones in brackets.
std::string MarkBold(std::string_view row) {
  std::string marked;
  bool bold = false;
  bool open = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row.compare(i, 2, "\x1b[") == 0) {
      const std::size_t end = row.find('m', i);
      std::string parameters(row.substr(i + 2, end - i - 2));
      std::size_t start = 0;
      // Each ;-separated number: 1 sets bold, 0 (or nothing) and 22 clear it.
      for (std::size_t next; start <= parameters.size(); start = next + 1) {
        next = parameters.find(';', start);
        if (next == std::string::npos) next = parameters.size();
        const std::string number = parameters.substr(start, next - start);
        if (number == "1") bold = true;
        if (number.empty() || number == "0" || number == "22") bold = false;
        if (number == "38" || number == "48") break;  // colours carry no intensity here
      }
      i = end;
      continue;
    }
    if (bold != open) marked += bold ? '[' : ']';
    open = bold;
    marked += row[i];
  }
  if (open) marked += ']';
  return marked;
}

TEST_F(StartScreens, TheLettersOfTheDestinationQuestionAreBold) {
  tmux_.Press("F1");
  ASSERT_TRUE(tmux_.WaitForText(DestinationQuestion)) << tmux_.Screen();
  const std::string screen = tmux_.ScreenWithAttributes();
  EXPECT_EQ(MarkBold(screen.substr(0, screen.find('\n'))),
            "Direct output to [(M)]onitor, [(P)]rinter or [(F)]ile. Press [M, P ]or [F ]:");
}

}  // namespace
}  // namespace zok::terminal_test
