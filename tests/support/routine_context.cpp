/*
 * Sets up a context over scripted keys and real system calls, writes the given files to its
 * folder, clears the break flag and binds three devices.
 */
#include "support/routine_context.h"

#include "system/break_flag.h"

namespace zok::testing {

RoutineContext::RoutineContext(const std::map<std::string, std::string>& files)
    : context(keys, host, Settings{}) {
  for (const auto& [name, bytes] : files) folder.Write(name, bytes);
  ClearBreak();
  ProgramState& s = context.state;
  context.io.BindDevice(s.Keyboard, "CON", TargetKind::Keyboard);
  context.io.BindDevice(s.Monitor, "CON", TargetKind::Monitor);
  context.io.BindDevice(s.Printer, "LPT1", TargetKind::Printer);
}

}  // namespace zok::testing
