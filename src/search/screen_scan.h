// The screens as the sink of a scan: the SEARCHING indicator, the finds on
// the selected channels with the monitor's page pause, the limit screen,
// the not-found line, Ctrl-Break at each block, and a failed read as the
// run-time error of its step.
#pragma once

#include "program/context.h"
#include "scan/scan_year.h"

namespace zok {

// Where the steps of one search are checked: the end test and a line's read.
struct ScanSteps {
  Step endTest;
  Step line;
};

// Scans IndexFile for the query on the screens; gives how the scan ended.
ScanResult ScanOnScreens(Context& context, const ScanQuery& query, const ScanSteps& steps);

}  // namespace zok
