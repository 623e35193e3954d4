/*
 * Checks how text written to the printer channel reaches a printer file, or a spooler job when the
 * rig has no printer path. Finished lines go out through the channel, and EndPrinterJob closes off
 * a pass, which is when a spooled job is handed over. Failures are kept as an I/O result that
 * CheckIO turns into a program stop. Injected faults and call counts show at which step a file is
 * made or an error appears. The last test drives a whole session up to the printer question
 * instead of single steps.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/run_time_error_check.h"
#include "support/scenario.h"
#include "support/step_rig.h"

namespace zok::testing {
namespace {

// Bytes the printer must get unchanged: raw mode passes every code.
const std::string RawBytes("CODES \x1a\xff\x00\x07 END", 14);

// Leaves the job open: the caller must call EndPrinterJob, which lets a test look at the state
// between printing and handing over.
void PrintLines(StepRig& rig, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) rig.io().WriteLine(rig.state().Printer, line, Step::ResultOnPrinter);
}

// An empty line still counts as a CR LF, so {"A", ""} gives "A\r\n\r\n".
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

// The file is read after the first job and again after the second, so a second job that truncated
// it would be noticed. A printer file needs neither a temporary file nor the spooler.
TEST(PrinterToAFile, JobsArriveWholeAndInOrder) {
  StepRig rig("printer.out");
  const std::vector<std::string> first = {"ZOK SEARCH 1990", RawBytes, ""};
  const std::vector<std::string> second = {"Completed search of 1991"};
  PrintLines(rig, first);
  rig.io().EndPrinterJob(rig.state().Printer);
  EXPECT_EQ(rig.folder.Read("printer.out"), Joined(first));
  PrintLines(rig, second);
  rig.io().EndPrinterJob(rig.state().Printer);
  rig.io().CheckIO(Step::PrinterJobEnded);
  EXPECT_EQ(rig.folder.Read("printer.out"), Joined(first) + Joined(second));
  EXPECT_EQ(rig.faults.Calls(CallKind::TempFile), 0);
  EXPECT_TRUE(rig.spooler.jobs.empty());
}

TEST(PrinterToAFile, UnreachablePrinterFailsTheWriteStepWith160) {
  StepRig rig("nodir/printer.out");
  TextChannel& printer = rig.state().Printer;
  // Text without a line end stays in the buffer, so the missing directory goes unnoticed until
  // EndLine tries to write. The fault then stays pending until CheckIO stops the program.
  rig.io().WriteText(printer, "HEADER");
  EXPECT_EQ(rig.io().PendingResult(), 0);
  rig.io().EndLine(printer);
  EXPECT_EQ(rig.io().PendingResult(), Code::WriteFault);
  const ProgramStop stop = StopOf([&] { rig.io().CheckIO(Step::PrinterHeader); });
  EXPECT_TRUE(StoppedWithRunTimeError(stop, 160));
}

TEST(PrinterToTheSpooler, OneJobPerPassHandedOverAtItsEnd) {
  StepRig rig;
  const std::vector<std::string> first = {"ZOK SEARCH 1990", RawBytes};
  std::vector<std::string> big;
  // 1200 lines of 70 letters plus CR LF make 86,400 bytes. The letter changes from line to line,
  // so a lost or swapped block shows up in the comparison.
  for (int i = 0; i < 1200; ++i) big.push_back(std::string(70, static_cast<char>('A' + i % 26)));
  PrintLines(rig, first);
  // The first printing makes the temporary file that holds the job; the spooler gets nothing until
  // the pass ends.
  EXPECT_EQ(rig.faults.Calls(CallKind::TempFile), 1);
  EXPECT_TRUE(rig.spooler.jobs.empty());
  rig.io().EndPrinterJob(rig.state().Printer);
  PrintLines(rig, big);  // larger than the channel's buffer
  rig.io().EndPrinterJob(rig.state().Printer);
  rig.io().CheckIO(Step::PrinterJobEnded);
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
  // Something must be printed first, since a pass without printing never reaches the spooler.
  PrintLines(rig, {"HEADER"});
  rig.io().EndPrinterJob(rig.state().Printer);
  EXPECT_EQ(rig.io().LastIOResult(), Code::WriteFault);
}

TEST(PrinterToTheSpooler, JobThatCannotBeHeldGives160AtTheWriteStep) {
  // Whether the temporary file cannot be made or cannot be written, and whatever the system's
  // error, the result is the same 160. EndPrinterJob is not called, so the failure has to come
  // from the line end itself.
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

// Answering P proves that the printer can be reached: an unreachable one
// stops the program with 160 before the search is asked for, and the
// explanation says what to do; a reachable one gets no job and no line yet.
TEST(ChoosingThePrinter, AnUnreachablePrinterStopsAtOnceAndSaysWhatToDo) {
  constexpr std::string_view NoSpooler = "install cups-client, or set ZOK_PRINTER to a file or device";
  constexpr std::string_view BadFile = "set ZOK_PRINTER to a file or device that can be written";
  struct Case {
    std::string name;
    bool spoolerMissing;
    std::string printer;  // in the scratch folder; empty for the spooler
    std::string_view remedy;  // empty when the printer is reached
  };
  // An empty remedy selects the branch where the printer is reached. The printer file case has no
  // spooler on the path, which shows that a file does not depend on one.
  const Case cases[] = {
      {"the spooler on the path", false, "", ""},
      {"no spooler on the path", true, "", NoSpooler},
      {"a printer file", true, "printer.out", ""},
      {"a printer file in a missing directory", false, "nodir/printer.out", BadFile},
      {"a directory as printer file", false, "printer.d", BadFile},
  };
  const std::string search = "sDIPOLE\r\r";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostSystem host;
    JobCatcher spooler(host);
    spooler.onPath = !c.spoolerMissing;
    // The injector wraps the job catcher, which wraps the host. It has no fault armed and serves
    // to count calls. The session uses all three, so they are declared before it and outlive it.
    FaultInjector calls(spooler);
    Session session({{"ZOK1990", IndexFile({"01 A DIPOLE"})}}, &calls);
    std::filesystem::create_directory(session.folder.path() / "printer.d");
    if (!c.printer.empty()) session.settings.printerPath = (session.folder.path() / c.printer).string();
    session.keys.Type(StartUp);
    session.keys.Type("p");
    if (c.remedy.empty()) {
      ASSERT_TRUE(RunsToEndOfScript(session));
      EXPECT_EQ(session.Row(2), "Do you want Searchstring or Topic search ? Press S or T");
      // The printer file is made at once, empty, and kept open for the job.
      if (!c.printer.empty()) {
        EXPECT_TRUE(session.folder.Exists(c.printer));
        EXPECT_EQ(session.folder.Read(c.printer), "");
      }
      // A printer file holds an open descriptor here, while the spooler has none before printing.
      // The script ends with the file still open, so the test closes it and leaves -1, so that the
      // channel does not keep a closed descriptor.
      int& printer = session.context().state.Printer.fd;
      EXPECT_EQ(printer >= 0, !c.printer.empty());
      if (printer >= 0) ::close(std::exchange(printer, -1));
    } else {
      session.keys.Type(search);
      const ProgramStop stop = session.Run();
      EXPECT_TRUE(StoppedWithRunTimeError(stop, 160));
      EXPECT_TRUE(stop.explanation.find(c.remedy) != std::string::npos) << stop.explanation;
      // All 9 keys of the search are still waiting, so the stop came before any of them was read.
      EXPECT_EQ(session.keys.KeysLeft(), search.size());
      EXPECT_FALSE(session.folder.Exists("nodir"));
    }
    EXPECT_EQ(calls.Calls(CallKind::TempFile), 0);
    EXPECT_TRUE(spooler.jobs.empty());
  }
}

}  // namespace
}  // namespace zok::testing
