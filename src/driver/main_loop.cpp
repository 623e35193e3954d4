/*
 * Carries the program from start-up to its stop. The channels are bound first because every later
 * step writes to Monitor; the title and the catalogue of years follow, then a loop of destination,
 * query, years, search and menu. The steps pass their results on through ProgramState, and the
 * menu ends the loop by clearing Running.
 */
#include "driver/driver.h"
#include "driver/steps.h"
#include "query/query.h"
#include "text/text_ops.h"

namespace zok {
namespace {

void SetInitialValues(ProgramState& s) {
  s.Running = true;
  s.AskYears = true;
  ClearModes(s);
  s.YearQueue.Clear();
  s.Query.Clear();
  s.Destination.Clear();
}

void AnnounceDestination(Context& context) {
  ProgramState& s = context.state;
  Io& io = context.io;
  if (MonitorSelected(s))
    io.WriteLine(s.Monitor, "The output will be directed to the monitor screen.", Step::MonitorAnnounced);
  if (PrinterSelected(s))
    io.WriteLine(s.Monitor, "The output will be directed to the printer.", Step::PrinterAnnounced);
  if (s.ToFile) {
    io.WriteLine(s.Monitor, JoinText("The output will be directed to a file named ", s.Destination),
                 Step::ReportAnnounced);
    // Done on each turn before the query is asked; FileBlock later opens the report only for
    // appending.
    TouchReportFile(context, s.AppendReport, Step::AnnouncedReportOpened, Step::AnnouncedReportClosed);
  }
}

}  // namespace

void StartConsole(Context& context) {
  ProgramState& s = context.state;
  context.io.BindDevice(s.Keyboard, "CON", TargetKind::Keyboard);
  context.io.BindDevice(s.Monitor, "CON", TargetKind::Monitor);
  context.io.BindDevice(s.Printer, "LPT1", TargetKind::Printer);
}

void Main(Context& context) {
  ProgramState& s = context.state;
  StartConsole(context);
  context.console.screen().ClearScreen();
  ShowTitle(context);
  BuildCatalogue(context);
  // One year alone makes a catalogue of 4 characters, such as "1977", so a length under 3 means
  // that no index opened.
  if (s.YearCatalogue.Length() < 3) StopWithoutIndexes(context);
  ListAvailableYears(context);
  SetInitialValues(s);
  ChooseDestination(context);
  while (s.Running) {
    context.console.screen().ClearScreen();
    AnnounceDestination(context);
    ChooseQuery(context);
    context.console.screen().ClearScreen();
    ChooseYears(context);
    SearchPass(context);
    AfterSearchMenu(context);
  }
  context.console.screen().ClearScreen();
  // Main is declared noreturn, so the run has to end in this call.
  context.io.StopProgram(0);
}

}  // namespace zok
