// The program driver: start-up, the main loop, the catalogue of index files,
// the title, the search pass and the after-search menu.
#pragma once

#include <string_view>

#include "driver/context.h"

namespace zok {

// Runs the whole program; ends only through a stop.
[[noreturn]] void Main(Context& context);
void FlushKeyboard(Context& context);
void AnnounceDestination(Context& context);
// Creates or empties the report file (or opens it for appending), and closes it.
void TouchReportFile(Context& context, bool append);

void ShowTitle(Context& context);

void BuildCatalogue(Context& context);
// With no index file: the message and the stop with exit code 0.
void StopWithoutIndexes(Context& context);
void ListAvailableYears(Context& context);

void SearchPass(Context& context);
void PopYear(Context& context);
void OpenIndex(Context& context, std::string_view name);

void AfterSearchMenu(Context& context);

}  // namespace zok
