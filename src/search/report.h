// The reporting steps that only the searches use.
#pragma once

#include <string_view>

#include "program/context.h"

namespace zok {

// Writes a reference to every selected channel, the monitor pausing when
// full.
void ReportLine(Context& context, std::string_view text, std::string_view pauseMessage);
// The string search's limit message on the cleared screen.
void ShowLimit(Context& context);

}  // namespace zok
