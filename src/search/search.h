// The two scans over one index file and the reporting steps they share.
#pragma once

#include <array>

#include "program/context.h"

namespace zok {

// Reports every line of IndexFile that begins with TopicCode.
void TopicSearch(Context& context);
// Reports every line of IndexFile whose reference holds Query, each once,
// and gives up at the 151st; HitCount tells how it ended.
void StringSearch(Context& context);
// The lines of the message on which the string search gives up in the
// year, as the screen shows them one below the other.
std::array<Text255, 3> LimitMessage(std::string_view year);

// The line that says that the query was not found in the year.
void ReportNotFound(Context& context);
// The SEARCHING indicator at the bottom of the screen, and its erasure with
// that many blanks at the step; the cursor stays where it was.
void ShowSearching(Context& context);
void EraseSearching(Context& context, int blanks, Step step);

}  // namespace zok
