// A terminal smaller than 80 x 25 shows a request to enlarge it instead of
// the screen; the program goes on meanwhile and shows all once it fits.
// Nothing typed while the request stands acts: not even once the terminal
// fits, when the key is read only then.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "screens.h"

namespace zok::terminal_test {
namespace {

bool Fits(const std::string& screen) { return screen.find("Please enlarge") == std::string::npos; }

// The program as a child of the session's shell, noting its process id: a
// stopped pane command tmux would let go on at once.
std::string ProgramAsChild() {
  return "trap : INT; sh -c 'echo $$ > program-pid; exec \"$0\"' " + ShellQuote(ProgramPath()) + "; exit";
}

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
}

// Started at 80 x 24, the most common default size.
class SmallTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmux_.WaitForText("Please enlarge the terminal to 80 x 25 (now 80 x 24).")) << tmux_.Screen();
  }

  // The keys that would answer the title, the listing, the destination
  // question and the path prompt, and so write the default report file.
  void TypeAnswers() {
    tmux_.Type("xxf");
    tmux_.Press("Enter");
    tmux_.Type("x");
  }

  // Once the terminal fits, the title is shown in full and still waits; keys
  // typed from then on act, the one typed ahead of the listing included.
  void ExpectTitleStillWaitingOnceItFits() {
    tmux_.Resize(80, 25);
    ASSERT_TRUE(tmux_.WaitForScreen(Fits)) << tmux_.Screen();
    EXPECT_EQ(tmux_.Rows(), TitleRows());
    tmux_.Type("xx");
    ASSERT_TRUE(tmux_.WaitForText(DestinationQuestion)) << tmux_.Screen();
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "zokzok.sch"));
  }

  ProgramDir dir_{IndexFiles};
  TmuxSession tmux_{ProgramAsChild(), dir_.path().string(), 80, 24};
};

TEST_F(SmallTerminal, KeysTypedWhileTheRequestStandsAreDropped) {
  TypeAnswers();
  ExpectTitleStillWaitingOnceItFits();
}

TEST_F(SmallTerminal, KeysTypedWhileItIsSmallButReadOnceItFitsAreDropped) {
  // Stopped, the program reads nothing until after the resize.
  const pid_t program = std::stoi(dir_.Read("program-pid"));
  ASSERT_EQ(kill(program, SIGSTOP), 0);
  TypeAnswers();
  tmux_.Resize(80, 25);
  ASSERT_EQ(kill(program, SIGCONT), 0);
  ExpectTitleStillWaitingOnceItFits();
}

TEST_F(SmallTerminal, TheInterruptKeyStillEndsTheProgram) {
  tmux_.Press("C-c");
  EXPECT_EQ(tmux_.WaitForExit(), 255);
}

}  // namespace
}  // namespace zok::terminal_test
