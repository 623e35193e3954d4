/*
 * Builds the program context and empties its keyboard.
 */
#include "program/context.h"

namespace zok {

// io is built on console, so console must stay declared before it.
Context::Context(Terminal& terminal, System& system, const Settings& settings)
    : console(terminal, settings.startAttribute), io(console, system, settings.printerPath, settings.nameForm) {}

void FlushKeyboard(Context& context) {
  while (context.console.KeystrokeWaiting()) context.console.ReadKeystroke();
}

}  // namespace zok
