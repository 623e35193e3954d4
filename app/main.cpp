// Connects the program to a real terminal.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "command_line/command_line.h"
#include "curses/curses_terminal.h"
#include "driver/driver.h"
#include "system/bus_error_guard.h"
#include "system/host_system.h"
#include "system/standard_descriptors.h"

// Runs in stages, each able to end the program: failed descriptor reservation exits with 2, an
// answered command line with the status it gave, a refused terminal with 1. Only then is the
// terminal object made, since its start attribute and character form go into the settings that the
// context is built from.
int main(int argc, char** argv) {
  const zok::StandardDescriptors standard = zok::ReserveStandardDescriptors("zoksearch");
  if (!standard.reserved) return 2;
  const zok::BusErrorGuard busErrors(zok::CursesTerminal::GiveBackAtOnce);
  std::FILE* out = standard.outputWasClosed ? nullptr : stdout;
  if (const std::optional<int> answered = zok::AnswerCommandLine(argc, argv, out, stderr, zok::LocaleCharset()))
    return *answered;
  if (const std::optional<std::string> refusal = zok::TerminalRefusal()) {
    std::fprintf(stderr, "zoksearch: %s\n", refusal->c_str());
    return 1;
  }
  zok::CursesTerminal terminal;
  zok::HostSystem system;
  const char* printer = std::getenv("ZOK_PRINTER");
  const zok::Settings settings{printer != nullptr ? printer : "", terminal.StartAttribute(),
                               terminal.Utf8() ? zok::NameForm::Utf8 : zok::NameForm::Bytes};
  // Declared after terminal and system, so it is destroyed before them.
  auto context = std::make_unique<zok::Context>(terminal, system, settings);
  return zok::RunAndReport(*context, stdout, stderr);
}
