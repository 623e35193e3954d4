// The one program context: the console, the channel steps and the state.
#pragma once

#include <memory>
#include <string>

#include "console/console.h"
#include "console/io.h"
#include "console/program_stop.h"
#include "console/system.h"
#include "console/terminal.h"
#include "driver/program_state.h"

namespace zok {

struct Settings {
  std::string printerPath;  // ZOK_PRINTER; empty for the print spooler
  std::uint8_t startAttribute = 7;
};

struct Context {
  Context(Terminal& terminal, System& system, const Settings& settings);

  Console console;
  Io io;
  ProgramState state;
};

// Runs the program to its stop and gives the terminal back; the stop carries
// the exit code and the run-time error line, if any.
ProgramStop RunProgram(Context& context);

}  // namespace zok
