#include "console/screen.h"
#include "search/look_ahead.h"
#include "search/report.h"
#include "search/search.h"
#include "text/text_ops.h"

namespace zok {
namespace {

bool AlreadyFound(const ProgramState& s) {
  for (int i = 0; i < s.HitCount; ++i) {
    if (FindText(s.CurrentLine, s.FoundList[static_cast<std::size_t>(i)]) > 0) return true;
  }
  return false;
}

void ShowLimit(Context& context) {
  ProgramState& s = context.state;
  Screen& screen = context.console.screen();
  screen.ClearScreen();
  screen.MoveCursor(12, 8);
  context.io.WriteLine(s.Monitor, "Your SEARCHSTRING results in more than 150 articles found in the ");
  screen.MoveCursor(12, 9);
  context.io.WriteLine(s.Monitor, JoinText(SubText(s.CurrentIndexName, 4, 4), " index."));
  screen.MoveCursor(12, 10);
  context.io.WriteLine(s.Monitor, "Please modify your SEARCHSTRING to narrow your search.");
}

}  // namespace

void StringSearch(Context& context) {
  ProgramState& s = context.state;
  Io& io = context.io;
  for (Text255& entry : s.FoundList) entry = Text255(" ");
  s.HitCount = 0;
  bool anyMatch = false;
  while (MoreLines(context)) {
    ShowSearching(context);
    // Lines before the next occurrence of the query cannot be selected: they
    // are passed over together, the indicator shown and erased once for them.
    if (io.SkipLinesBefore(s.IndexFile, FirstOccurrence(io.BlockInHand(s.IndexFile), s.Query))) {
      EraseSearching(context, 11);
      continue;
    }
    io.ReadLine(s.IndexFile, s.CurrentLine);
    io.CheckIO();
    DeleteChars(s.CurrentLine, 1, 3);
    if (FindText(s.Query, s.CurrentLine) > 0) {
      anyMatch = true;
      const bool duplicate = AlreadyFound(s);
      if (s.HitCount < FoundListSize) s.FoundList[static_cast<std::size_t>(s.HitCount)] = s.CurrentLine;
      ++s.HitCount;
      if (s.HitCount > FoundListSize) {
        ShowLimit(context);
        return;
      }
      if (!duplicate) ReportLine(context, s.CurrentLine, "Press any key to continue: ");
    }
    EraseSearching(context, 11);
  }
  if (!anyMatch) ReportNotFound(context);
}

}  // namespace zok
