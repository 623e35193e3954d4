/*
 * Builds a Context without running the program and binds the keyboard, monitor and printer
 * channels itself, so that a test can drive one step at a time.
 */
#include "support/step_rig.h"

#include "system/break_flag.h"

namespace zok::testing {

StepRig::StepRig(const std::string& printerPath) {
  ClearBreak();
  Settings settings;
  settings.printerPath = printerPath;
  context_ = std::make_unique<Context>(keys, faults, settings);
  ProgramState& s = context_->state;
  context_->io.BindDevice(s.Keyboard, "CON", TargetKind::Keyboard);
  context_->io.BindDevice(s.Monitor, "CON", TargetKind::Monitor);
  context_->io.BindDevice(s.Printer, "LPT1", TargetKind::Printer);
}

// Runs before any member is destroyed, so files are let go while the scratch folder still exists.
StepRig::~StepRig() { context_->io.LetGoOfFiles(); }

ProgramStop StopOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const ProgramStop& stop) {
    return stop;
  }
  return ProgramStop{-1, "the step did not stop the program"};
}

}  // namespace zok::testing
