// The dialogues that settle the destination, the search kind and query, and
// the years of the next search pass.
#pragma once

#include "program/context.h"

namespace zok {

// Asks for the monitor, the printer or a report file, and proves that the
// report file can be created.
void ChooseDestination(Context& context);
// Creates or empties the report file (or opens it for appending), and closes it.
void TouchReportFile(Context& context, bool append);
// Asks for the search kind unless it is settled, then the topic or the string.
void ChooseQuery(Context& context);
// Reuses the saved years or asks for them until every one is available.
void ChooseYears(Context& context);

}  // namespace zok
