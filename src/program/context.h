// The one program context: the console, the channel steps and the state,
// which every routine of the program works on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "channel/io.h"
#include "console/console.h"
#include "console/terminal.h"
#include "program/program_state.h"
#include "system/system.h"

namespace zok {

// What the program takes from its environment.
struct Settings {
  std::string printerPath;  // ZOK_PRINTER; empty for the print spooler
  std::uint8_t startAttribute = 7;
  NameForm nameForm = NameForm::Bytes;  // UTF-8 in a UTF-8 locale
};

struct Context {
  Context(Terminal& terminal, System& system, const Settings& settings);

  Console console;
  Io io;
  ProgramState state;
};

// Discards every keystroke that is waiting, both codes of an extended key.
void FlushKeyboard(Context& context);

}  // namespace zok
