/*
 * Runs the string search as a scan on the screens and words the message for giving up. The sink
 * calls ShowLimit from inside the scan, so that screen is drawn before HitCount is stored.
 */
#include "console/screen.h"
#include "search/report.h"
#include "search/screen_scan.h"
#include "search/search.h"
#include "text/text_ops.h"

namespace zok {

std::array<Text255, 3> LimitMessage(std::string_view year) {
  return {Text255("Your SEARCHSTRING results in more than 150 articles found in the "),
          JoinText(year, " index."), Text255("Please modify your SEARCHSTRING to narrow your search.")};
}

// The message stands alone on the cleared screen, from row 8 on.
void ShowLimit(Context& context) {
  Screen& screen = context.console.screen();
  screen.ClearScreen();
  int row = 8;
  for (const Text255& line : LimitMessage(IndexYear(context.state))) {
    screen.MoveCursor(12, row++);
    context.io.WriteLine(context.state.Monitor, line, Step::LimitMessageLine);
  }
}

void StringSearch(Context& context) {
  ProgramState& s = context.state;
  // Repeated references count too, and a scan that gave up leaves FoundListSize + 1 here.
  s.HitCount = ScanOnScreens(context, {ScanQuery::Kind::String, s.Query},
                             {Step::StringSearchEndTest, Step::StringSearchLineRead})
                   .hits;
}

}  // namespace zok
