/*
 * Draws the opening screen on the monitor and holds it until a key is pressed, then clears it for
 * what follows. The frame is 21 rows of 79 characters, with the version and the description set
 * into otherwise blank rows.
 */
#include "driver/driver.h"
#include "driver/steps.h"
#include "program/version.h"

namespace zok {
namespace {

constexpr std::string_view Stars =
    "*******************************************************************************";
constexpr std::string_view BlankRow =
    "*                                                                             *";
constexpr std::string_view DescriptionRow =
    "*                 A program for searching the indexes of ZOK                  *";
// The text before the version has 27 characters and the text after it 42, so the version must fill
// 10 for the row to match the 79 of Stars.
constexpr int VersionWidth = 10;

}  // namespace

void ShowTitle(Context& context) {
  Io& io = context.io;
  TextChannel& monitor = context.state.Monitor;
  context.console.screen().ClearScreen();
  io.WriteLine(monitor, Stars, Step::TitleTopStars);
  for (int row = 2; row <= 20; ++row) {
    if (row == 5) {
      io.WriteText(monitor, "*               ZOK SEARCH ");
      io.WriteText(monitor, TitleVersion, VersionWidth);
      io.WriteText(monitor, "                                         *");
      io.EndLine(monitor);
      io.CheckIO(Step::TitleVersionRow);
    } else {
      io.WriteLine(monitor, row == 7 ? DescriptionRow : BlankRow, Step::TitleFrameRow);
    }
  }
  io.WriteLine(monitor, Stars, Step::TitleBottomStars);
  io.WriteLine(monitor, "", Step::TitleFirstBlankLine);
  io.WriteLine(monitor, "", Step::TitleSecondBlankLine);
  io.WritePrompt(monitor, "Press Any Key to Continue:", Step::TitlePrompt);
  context.state.LastKey = context.console.ReadKeystroke();
  context.console.screen().ClearScreen();
}

}  // namespace zok
