// The driver's routines that its files call from one another.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

#include "program/context.h"

namespace zok {

// Runs the whole program; ends only through a stop.
[[noreturn]] void Main(Context& context);
// Binds the console channels and the printer, as before the first step.
void StartConsole(Context& context);
void ShowTitle(Context& context);

// How the catalogue opens a year's index file, named as the program names
// it: the result code, and the file's size where it opened.
using CatalogueOpening = std::function<std::uint16_t(int year, std::string_view name, std::uint64_t& bytes)>;
// The years whose index files open, each opened by open; by default on the
// index channel and closed again.
void BuildCatalogue(Context& context, const CatalogueOpening& open);
void BuildCatalogue(Context& context);
// With no index file: the message and the stop with exit code 0, whose
// explanation says where the program looked and where the samples are.
void StopWithoutIndexes(Context& context);
void ListAvailableYears(Context& context);

// Takes the last year off YearQueue and names its index file.
void PopYear(Context& context);
// False after a string search that stopped at its limit: the year then has
// no "Completed search of" line.
bool Completed(const ProgramState& s);

// Runs a part of the program and gives its exit status; a failure that is
// no stop is told on err as one line and gives failureStatus.
int ReportingInternalFailures(std::FILE* err, int failureStatus, const std::function<int()>& run);

}  // namespace zok
