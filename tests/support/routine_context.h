// A program context for calling single routines: a scratch folder as the
// current directory, keys from a script, the real system calls, and the
// console channels and the printer bound as at start-up.
#pragma once

#include <map>
#include <string>

#include "console/scripted_terminal.h"
#include "program/context.h"
#include "support/session.h"
#include "system/host_system.h"

namespace zok::testing {

class RoutineContext {
 public:
  explicit RoutineContext(const std::map<std::string, std::string>& files = {});

  ScratchFolder folder;
  ScriptedTerminal keys;
  HostSystem host;
  Context context;

  ProgramState& state() { return context.state; }
  Screen& screen() { return context.console.screen(); }
};

}  // namespace zok::testing
