#include "search/look_ahead.h"
#include "search/report.h"
#include "search/search.h"
#include "text/text_ops.h"

namespace zok {

void TopicSearch(Context& context) {
  ProgramState& s = context.state;
  Io& io = context.io;
  bool anyMatch = false;
  while (MoreLines(context)) {
    ShowSearching(context);
    // Lines of other topics are passed over together with the line read
    // after them; the indicator they would each show again is already there.
    if (io.SkipLinesBefore(s.IndexFile, FirstLineStartingWith(io.BlockInHand(s.IndexFile), s.TopicCode)) &&
        !MoreLines(context))
      break;
    io.ReadLine(s.IndexFile, s.CurrentLine);
    io.CheckIO();
    if (FindText(s.TopicCode, s.CurrentLine) == 1) {
      anyMatch = true;
      DeleteChars(s.CurrentLine, 1, 3);
      ReportLine(context, s.TopicCode, s.CurrentLine, "Press any Key to Continue");
    }
  }
  EraseSearching(context, 10);
  if (!anyMatch) ReportNotFound(context);
}

}  // namespace zok
