// Connects the program to a real terminal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "channel/host_system.h"
#include "curses/curses_terminal.h"
#include "driver/driver.h"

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
  return zok::RunAndReport(*context, stdout, stderr);
}
