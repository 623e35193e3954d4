#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/run_time_error_check.h"
#include "support/step_rig.h"

namespace zok::testing {
namespace {

// Bytes the printer must get unchanged: raw mode passes every code.
const std::string RawBytes("CODES \x1a\xff\x00\x07 END", 14);

void PrintLines(StepRig& rig, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) rig.io().WriteLine(rig.state().Printer, line);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

TEST(PrinterToAFile, NothingIsOpenedBeforeTheFirstWrite) {
  StepRig rig("printer.out");
  rig.io().EndPrinterJob(rig.state().Printer);
  EXPECT_EQ(rig.io().LastIOResult(), 0);
  EXPECT_FALSE(rig.folder.Exists("printer.out"));
}

TEST(PrinterToAFile, JobsArriveWholeAndInOrder) {
  StepRig rig("printer.out");
  const std::vector<std::string> first = {"ZOK SEARCH 1990", RawBytes, ""};
  const std::vector<std::string> second = {"Completed search of 1991"};
  PrintLines(rig, first);
  rig.io().EndPrinterJob(rig.state().Printer);
  EXPECT_EQ(rig.folder.Read("printer.out"), Joined(first));
  PrintLines(rig, second);
  rig.io().EndPrinterJob(rig.state().Printer);
  rig.io().CheckIO();
  EXPECT_EQ(rig.folder.Read("printer.out"), Joined(first) + Joined(second));
  EXPECT_EQ(rig.faults.Calls(CallKind::TempFile), 0);
  EXPECT_TRUE(rig.spooler.jobs.empty());
}

TEST(PrinterToAFile, UnreachablePrinterFailsTheWriteStepWith160) {
  StepRig rig("nodir/printer.out");
  TextChannel& printer = rig.state().Printer;
  rig.io().WriteText(printer, "HEADER");
  EXPECT_EQ(rig.io().PendingResult(), 0);
  rig.io().EndLine(printer);
  EXPECT_EQ(rig.io().PendingResult(), Code::WriteFault);
  const ProgramStop stop = StopOf([&] { rig.io().CheckIO(); });
  EXPECT_TRUE(StoppedWithRunTimeError(stop, 160));
}

TEST(PrinterToTheSpooler, OneJobPerPassHandedOverAtItsEnd) {
  StepRig rig;
  const std::vector<std::string> first = {"ZOK SEARCH 1990", RawBytes};
  std::vector<std::string> big;
  for (int i = 0; i < 1200; ++i) big.push_back(std::string(70, static_cast<char>('A' + i % 26)));
  PrintLines(rig, first);
  EXPECT_EQ(rig.faults.Calls(CallKind::TempFile), 1);
  EXPECT_TRUE(rig.spooler.jobs.empty());
  rig.io().EndPrinterJob(rig.state().Printer);
  PrintLines(rig, big);  // larger than the channel's buffer
  rig.io().EndPrinterJob(rig.state().Printer);
  rig.io().CheckIO();
  EXPECT_EQ(rig.spooler.jobs, (std::vector<std::string>{Joined(first), Joined(big)}));
  EXPECT_EQ(rig.faults.Calls(CallKind::TempFile), 2);
}

TEST(PrinterToTheSpooler, APassWithoutPrintingMakesNoJob) {
  StepRig rig;
  rig.io().EndPrinterJob(rig.state().Printer);
  EXPECT_EQ(rig.io().LastIOResult(), 0);
  EXPECT_EQ(rig.faults.Calls(CallKind::TempFile), 0);
  EXPECT_TRUE(rig.spooler.jobs.empty());
}

TEST(PrinterToTheSpooler, FailingSpoolerGives160) {
  StepRig rig;
  rig.faults.Arm({.kind = CallKind::Spool});
  PrintLines(rig, {"HEADER"});
  rig.io().EndPrinterJob(rig.state().Printer);
  EXPECT_EQ(rig.io().LastIOResult(), Code::WriteFault);
}

TEST(PrinterToTheSpooler, JobThatCannotBeHeldGives160AtTheWriteStep) {
  const Fault cases[] = {{.kind = CallKind::TempFile, .nth = EveryCall, .error = ENOSPC},
                         {.kind = CallKind::TempFile, .nth = EveryCall, .error = EACCES},
                         {.kind = CallKind::Write, .nth = EveryCall, .error = ENOSPC},
                         {.kind = CallKind::Write, .nth = EveryCall, .error = EFBIG},
                         {.kind = CallKind::Write, .nth = EveryCall, .error = EIO}};
  for (const Fault& fault : cases) {
    StepRig rig;
    rig.faults.Arm(fault);
    rig.io().WriteText(rig.state().Printer, "HEADER");
    rig.io().EndLine(rig.state().Printer);
    EXPECT_EQ(rig.io().LastIOResult(), Code::WriteFault) << static_cast<int>(fault.kind) << " " << fault.error;
  }
}

}  // namespace
}  // namespace zok::testing
