/*
 * Draws the title box on a cleared screen, with the version set into one of its rows, then waits
 * for a key, keeps it in LastKey and clears the screen again.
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
// The version row is 27 characters, this field and 42 more, 79 in all like Stars, so another width
// would move the right border.
constexpr int VersionWidth = 10;

}  // namespace

void ShowTitle(Context& context) {
  Io& io = context.io;
  TextChannel& monitor = context.state.Monitor;
  context.console.screen().ClearScreen();
  io.WriteLine(monitor, Stars);
  // Rows 2 to 20 lie between the two rows of stars, which makes a box of 21.
  for (int row = 2; row <= 20; ++row) {
    if (row == 5) {
      io.WriteText(monitor, "*               ZOK SEARCH ");
      io.WriteText(monitor, TitleVersion, VersionWidth);
      io.WriteText(monitor, "                                         *");
      io.EndLine(monitor);
      io.CheckIO();
    } else {
      io.WriteLine(monitor, row == 7 ? DescriptionRow : BlankRow);
    }
  }
  io.WriteLine(monitor, Stars);
  io.WriteLine(monitor, "");
  io.WriteLine(monitor, "");
  io.WritePrompt(monitor, "Press Any Key to Continue:");
  context.state.LastKey = context.console.ReadKeystroke();
  context.console.screen().ClearScreen();
}

}  // namespace zok
