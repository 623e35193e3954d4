// The two scans over one index file and the reporting of what they find.
#pragma once

#include <string_view>

#include "driver/context.h"

namespace zok {

void TopicSearch(Context& context);
// Tests for the end of the index file; true while a line is left.
bool MoreLines(Context& context);
void StringSearch(Context& context);

void ReportLine(Context& context, std::string_view text, std::string_view pauseMessage);
void ReportNotFound(Context& context);
void ShowSearching(Context& context);
void EraseSearching(Context& context, int blanks);

}  // namespace zok
