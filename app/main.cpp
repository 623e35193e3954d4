// Connects the program to a real terminal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "console/curses_terminal.h"
#include "console/host_system.h"
#include "driver/command_line.h"
#include "driver/context.h"

int main(int argc, char** argv) {
  if (const std::optional<int> answered = zok::AnswerCommandLine(argc, argv, stdout, stderr))
    return *answered;
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs("zoksearch: needs a terminal (standard input and output)\n", stderr);
    return 1;
  }
  zok::CursesTerminal terminal;
  zok::HostSystem system;
  const char* printer = std::getenv("ZOK_PRINTER");
  const zok::Settings settings{printer != nullptr ? printer : "", terminal.StartAttribute()};
  auto context = std::make_unique<zok::Context>(terminal, system, settings);
  const zok::ProgramStop stop = zok::RunProgram(*context);
  std::fputs(stop.message.c_str(), stdout);
  return stop.exitCode;
}
