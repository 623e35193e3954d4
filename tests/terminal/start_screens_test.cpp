// The first screens on a real terminal: the title box, the listing of the
// index files, and how keys end the waits in between.
#include <gtest/gtest.h>

#include "bold_marks.h"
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

TEST_F(StartScreens, TheLettersOfTheDestinationQuestionAreBold) {
  tmux_.Press("F1");
  ASSERT_TRUE(tmux_.WaitForText(DestinationQuestion)) << tmux_.Screen();
  const std::string screen = tmux_.ScreenWithAttributes();
  EXPECT_EQ(MarkBold(screen.substr(0, screen.find('\n'))),
            "Direct output to [(M)]onitor, [(P)]rinter or [(F)]ile. Press [M, P ]or [F ]:");
}

}  // namespace
}  // namespace zok::terminal_test
