// A terminal smaller than 80 x 25 shows a request to enlarge it instead of
// the screen; the program goes on meanwhile and shows all once it fits.
#include <gtest/gtest.h>

#include "screens.h"

namespace zok::terminal_test {
namespace {

bool Fits(const std::string& screen) { return screen.find("Please enlarge") == std::string::npos; }

TEST(ScreenSize, ASmallTerminalAsksToBeEnlargedAndTheProgramGoesOn) {
  ProgramDir dir{IndexFiles};
  TmuxSession tmux{ProgramCommand(), dir.path().string()};
  ASSERT_TRUE(tmux.WaitForText(TitlePrompt)) << tmux.Screen();

  tmux.Resize(70, 20);
  ASSERT_TRUE(tmux.WaitForText("Please enlarge the terminal to 80 x 25 (now 70 x 20).")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find('*'), std::string::npos) << tmux.Screen();

  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForScreen(Fits)) << tmux.Screen();
  EXPECT_EQ(tmux.Rows(), TitleRows());

  // A key typed while the terminal is too small is read all the same.
  tmux.Resize(80, 24);
  ASSERT_TRUE(tmux.WaitForText("(now 80 x 24)")) << tmux.Screen();
  tmux.Type("x");
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForText(ListingHeading)) << tmux.Screen();
  EXPECT_EQ(tmux.Rows(), ListingRows());
}

}  // namespace
}  // namespace zok::terminal_test
