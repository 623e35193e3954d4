// The reporting steps that only the searches use.
#pragma once

#include <string_view>

#include "program/context.h"

namespace zok {

// Writes a reference to every selected channel, the monitor pausing when
// full, or hands it with the line's topic code to the found lines.
void ReportLine(Context& context, std::string_view code, std::string_view text, std::string_view pauseMessage);
// Tests for the end of the index file; true while a line is left.
bool MoreLines(Context& context);

}  // namespace zok
