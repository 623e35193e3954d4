// Single channel steps in-process: a scratch folder as the current
// directory, a scripted console, the real system calls (files read, never
// mapped; printer jobs kept instead of printed; faults on request) and the
// program's channels, the console ones bound as at start.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "console/scripted_terminal.h"
#include "program/context.h"
#include "support/fault_injector.h"
#include "support/job_catcher.h"
#include "support/read_paths.h"
#include "support/session.h"

namespace zok::testing {

class StepRig {
 public:
  explicit StepRig(const std::string& printerPath = {});
  // Closes what a test left open, so no descriptor outlives it.
  ~StepRig();
  StepRig(const StepRig&) = delete;
  StepRig& operator=(const StepRig&) = delete;

  ScratchFolder folder;
  ScriptedTerminal keys;
  HostSystem host;
  ReadingSystem blocks{host};
  JobCatcher spooler{blocks};
  FaultInjector faults{spooler};

  Io& io() { return context_->io; }
  Console& console() { return context_->console; }
  const Screen& screen() const { return context_->console.screen(); }
  ProgramState& state() { return context_->state; }

 private:
  std::unique_ptr<Context> context_;
};

// Runs a step that is expected to stop the program and returns the stop;
// a step that returns gives a stop with exit code -1.
ProgramStop StopOf(const std::function<void()>& step);

}  // namespace zok::testing
