/*
 * Builds the context, console first because the channels take it, and turns the ProgramStop that
 * ends Main into a return value once the terminal is finished.
 */
#include "driver/context.h"

#include "driver/driver.h"

namespace zok {

Context::Context(Terminal& terminal, System& system, const Settings& settings)
    : console(terminal, settings.startAttribute), io(console, system, settings.printerPath) {}

ProgramStop RunProgram(Context& context) {
  ProgramStop stop;
  try {
    Main(context);
  } catch (const ProgramStop& ended) {
    stop = ended;
  }
  context.console.terminal().Finish(context.console.screen());
  return stop;
}

}  // namespace zok
