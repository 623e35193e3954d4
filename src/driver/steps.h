// The driver's routines that its files call from one another.
#pragma once

#include "program/context.h"

namespace zok {

// Runs the whole program; ends only through a stop.
[[noreturn]] void Main(Context& context);
void ShowTitle(Context& context);

void BuildCatalogue(Context& context);
// With no index file: the message and the stop with exit code 0.
void StopWithoutIndexes(Context& context);
void ListAvailableYears(Context& context);

// Takes the last year off YearQueue and names its index file.
void PopYear(Context& context);

}  // namespace zok
