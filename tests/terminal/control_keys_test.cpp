// Control keys that a terminal normally keeps for itself (flow control,
// suspend, quit) reach the program as keys.
#include <gtest/gtest.h>

#include "screens.h"

namespace zok::terminal_test {
namespace {

class ControlKey : public ::testing::TestWithParam<const char*> {};

TEST_P(ControlKey, EndsTheTitleWaitLikeAnyKey) {
  ProgramDir dir{IndexFiles};
  TmuxSession tmux{ProgramCommand(), dir.path().string()};
  ASSERT_TRUE(tmux.WaitForText(TitlePrompt)) << tmux.Screen();
  tmux.Press(GetParam());
  ASSERT_TRUE(tmux.WaitForText(ListingHeading)) << tmux.Screen();
  EXPECT_EQ(tmux.Rows(), ListingRows());
  EXPECT_TRUE(tmux.Running());
}

INSTANTIATE_TEST_SUITE_P(TerminalKeys, ControlKey, ::testing::Values("C-s", "C-q", "C-z", "C-\\", "C-v", "C-o"));

}  // namespace
}  // namespace zok::terminal_test
