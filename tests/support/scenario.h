// Shared pieces of the dialogue scenarios: a small set of index files, the
// keys that pass the start-up screens, a run that ends where the key script
// ends, and readers for the report file.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "support/session.h"

namespace zok::testing {

// The title and the list of available years each wait for one key.
inline constexpr std::string_view StartUp = "  ";
inline constexpr std::string_view ReportName = "report.txt";
// The destination answer for a report file in the scratch folder.
std::string ToReport();

// Index files for 1990, 1991 and 1995. Each year files "A DIPOLE FOR <year>"
// under 01, "A KEYER HINT <year>" under 07 and "PROFILE <year>" under 44.
std::map<std::string, std::string> ThreeYears();

// The sample index files of the source tree, by name.
std::map<std::string, std::string> SampleIndexes();

// Runs until the program waits for a key that the script does not have, so
// that the screen and the state show that wait. Fails when the program
// stopped instead.
::testing::AssertionResult RunsToEndOfScript(Session& session);

// Same cells, attributes and cursor.
bool SameScreen(const Screen& a, const Screen& b);

// Empty rows as ScreenText shows them.
std::string BlankRows(int count);

// One year in the report file: no empty line before the trailer, and no
// trailer after a string search that stopped at its limit.
std::string FileBlock(std::string_view query, std::string_view year, const std::vector<std::string>& results,
                      bool completed = true);

// One year at the printer: an empty line before the trailer, which always comes.
std::string PrinterBlock(std::string_view query, std::string_view year, const std::vector<std::string>& results);

// The line that stands for the results when a year has none.
std::string NotFound(std::string_view query, std::string_view year);

// The query and the year of every block of a report, in the order searched.
using Blocks = std::vector<std::pair<std::string, std::string>>;
Blocks SearchedBlocks(std::string_view report);

}  // namespace zok::testing
