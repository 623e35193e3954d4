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

// Takes each line a search reports, instead of the channels: the output
// forms of the command line other than the report.
class FoundLines {
 public:
  virtual ~FoundLines() = default;
  // A find of the year being searched: the line's topic code and its
  // reference as the report holds it.
  virtual void Take(const ProgramState& s, std::string_view code, std::string_view reference) = 0;
};

struct Context {
  Context(Terminal& terminal, System& system, const Settings& settings);

  Console console;
  Io io;
  ProgramState state;
  FoundLines* foundLines = nullptr;  // when set, the searches report to it alone
};

// Discards every keystroke that is waiting, both codes of an extended key.
void FlushKeyboard(Context& context);

}  // namespace zok
