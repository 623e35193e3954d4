// The program driver: start-up over the index files of the current
// directory, the main loop with its search pass and after-search menu, and
// the end of the program.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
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

// The line that tells a user there are no index files in the folder, with
// the advice when given, and where the sample index files are when they
// are there.
std::string NoIndexFilesLine(std::string_view folder, std::string_view advice = {});
// The first of the folders that is a directory; empty when none is.
std::string FirstFolderThere(std::initializer_list<std::string_view> folders);

// Searches every year of YearQueue for the query, on the selected channels.
void SearchPass(Context& context);
// Binds IndexFile to the name and opens it; a failure stops the program at
// the step.
void OpenIndex(Context& context, std::string_view name, Step step);
// Asks what to do next and sets the flags the next pass reads.
void AfterSearchMenu(Context& context);

}  // namespace zok
