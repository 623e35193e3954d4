#include <gtest/gtest.h>

#include <string>

#include "support/step_rig.h"

namespace zok::testing {
namespace {

const std::string Lines[] = {"Searching for \"DIPOLE\"", "Searching in the index for 1977", ""};

std::string PrintAll(StepRig& rig) {
  std::string bytes;
  for (const std::string& line : Lines) {
    rig.io().WriteLine(rig.state().Printer, line, Step::ResultOnPrinter);
    bytes += line + "\r\n";
  }
  rig.io().EndPrinterJob(rig.state().Printer);
  rig.io().CheckIO(Step::PrinterJobEnded);
  return bytes;
}

// A print job whose file takes a few bytes a write still gets every byte,
// on the spooler's job and on a printer file alike: a byte lost there was a
// line end lost in the printout, with no failure shown.
TEST(PartialWrites, ThePrinterGetsEveryByte) {
  const Fault fewBytes{.kind = CallKind::Write, .nth = EveryCall, .effect = Effect::WriteLimit, .bytes = 5};
  StepRig spooled;
  spooled.faults.Arm(fewBytes);
  const std::string bytes = PrintAll(spooled);
  ASSERT_EQ(spooled.spooler.jobs.size(), 1u);
  EXPECT_EQ(spooled.spooler.jobs.front(), bytes);

  StepRig filed("printer.out");
  filed.faults.Arm(fewBytes);
  PrintAll(filed);
  EXPECT_EQ(filed.folder.Read("printer.out"), bytes);
}

TEST(PartialWrites, APrinterThatTakesNothingFailsTheStepWith160) {
  for (const std::string printer : {"", "printer.out"}) {
    StepRig rig(printer);
    rig.faults.Arm({.kind = CallKind::Write, .nth = EveryCall, .effect = Effect::WriteLimit, .bytes = 0});
    rig.io().WriteText(rig.state().Printer, "HEADER");
    rig.io().EndLine(rig.state().Printer);
    EXPECT_EQ(rig.io().LastIOResult(), Code::WriteFault) << printer;
  }
}

}  // namespace
}  // namespace zok::testing
