// The program driver: start-up over the index files of the current
// directory, the main loop with its search pass and after-search menu, and
// the end of the program.
#pragma once

#include <cstdio>
#include <string_view>

#include "console/program_stop.h"
#include "program/context.h"

namespace zok {

// Runs the program to its stop and gives the terminal back, however it ends;
// a stop comes back, any other exception goes on after the terminal is back.
ProgramStop RunProgram(Context& context);
// Runs the program as its main does: the run-time error line to out and
// what it means to err, any failure that is no stop as one line to err;
// gives the exit status.
int RunAndReport(Context& context, std::FILE* out, std::FILE* err);

// Searches every year of YearQueue for the query, on the selected channels.
void SearchPass(Context& context);
// Binds IndexFile to the name and opens it; a failure stops the program.
void OpenIndex(Context& context, std::string_view name);
// Asks what to do next and sets the flags the next pass reads.
void AfterSearchMenu(Context& context);

}  // namespace zok
