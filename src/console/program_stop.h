// Every way the program ends (normal stop, run-time error, Ctrl-Break) throws
// this; main gives the terminal back and exits with the code.
#pragma once

#include <string>

namespace zok {

struct ProgramStop {
  int exitCode = 0;
  std::string message;  // the run-time error line, empty otherwise
  // For standard error once the terminal is given back: after a run-time
  // error what its code means and on which file, at the stop without index
  // files where to find some; empty otherwise. Its initializer lets a stop
  // be made of a code and a message alone.
  std::string explanation{};
};

}  // namespace zok
