// Typing a line on a real terminal: keys outside ASCII arrive as their code
// page 437 characters, are echoed by their glyphs and handed over as their
// codes; Backspace and Esc edit.
#include <gtest/gtest.h>

#include <filesystem>

#include "screens.h"

namespace zok::terminal_test {
namespace {

constexpr std::string_view FilePrompt = "Path:\\File Name: ";

class LineInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmux_.WaitForText(TitlePrompt)) << tmux_.Screen();
    tmux_.Press("F1");  // past the title and the listing
    ASSERT_TRUE(tmux_.WaitForText(DestinationQuestion)) << tmux_.Screen();
    tmux_.Type("F");
    ASSERT_TRUE(PromptRowIs("")) << tmux_.Screen();
  }

  // Waits for the prompt row to read exactly this.
  bool PromptRowIs(std::string_view text) {
    // A row's trailing blank is not captured.
    const std::string row = text.empty() ? "Path:\\File Name:" : std::string(FilePrompt) + std::string(text);
    return tmux_.WaitForText("\n" + row + "\n");
  }

  ProgramDir dir_{IndexFiles};
  TmuxSession tmux_{ProgramCommand(), dir_.path().string()};
};

TEST_F(LineInput, AccentedLettersAndBlockGraphicsAreEchoedAndBackspaceRemovesOne) {
  tmux_.Type("né░x");
  ASSERT_TRUE(PromptRowIs("né░x")) << tmux_.Screen();
  tmux_.Press("BSpace");
  EXPECT_TRUE(PromptRowIs("né░")) << tmux_.Screen();
}

TEST_F(LineInput, EnterHandsOverTheCodesOfTheTypedCharacters) {
  tmux_.Type("né░");
  ASSERT_TRUE(PromptRowIs("né░")) << tmux_.Screen();
  tmux_.Press("Enter");
  ASSERT_TRUE(tmux_.WaitForText("The output will be directed to a file named né░\n")) << tmux_.Screen();
  // The file is named by the characters shown, in UTF-8, not by their codes.
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "né░"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "n\x82\xB0"));
}

TEST_F(LineInput, EscErasesTheWholeLine) {
  tmux_.Type("abc");
  ASSERT_TRUE(PromptRowIs("abc")) << tmux_.Screen();
  tmux_.Press("Escape");
  ASSERT_TRUE(PromptRowIs("")) << tmux_.Screen();
  tmux_.Type("zz");
  EXPECT_TRUE(PromptRowIs("zz")) << tmux_.Screen();
}

}  // namespace
}  // namespace zok::terminal_test
