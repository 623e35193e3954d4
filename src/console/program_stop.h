// Every way the program ends (normal stop, run-time error, Ctrl-Break) throws
// this; main gives the terminal back and exits with the code.
#pragma once

#include <string>

namespace zok {

struct ProgramStop {
  int exitCode = 0;
  std::string message;  // the run-time error line, empty otherwise
};

}  // namespace zok
