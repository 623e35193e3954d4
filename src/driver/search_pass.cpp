/*
 * Works through YearQueue from its last year to its first and runs the query afresh for each
 * selected channel: printer, then monitor, then report file. PopYear names the index, and each
 * block opens it, writes its heading lines, searches, writes its trailer and closes it again.
 * HitCount, left by the search, decides through Completed whether the monitor and the report get
 * their completion line. A failed step leaves as a ProgramStop, which only FileBlock catches on
 * the way, to undo a partly written year.
 */
#include "console/program_stop.h"
#include "driver/driver.h"
#include "driver/steps.h"
#include "search/search.h"
#include "text/text_ops.h"

namespace zok {
namespace {

Text255 HeaderLine(const ProgramState& s) {
  return JoinText(JoinText("Searching for \"", s.Query), "\"");
}

void RunSearch(Context& context) {
  if (TopicPass(context.state)) {
    TopicSearch(context);
  } else {
    StringSearch(context);
  }
}

// The steps of the lines that stand before the search of a block, and of
// the opening of its index, on one channel.
struct BlockSteps {
  // Stands in the order in which SearchBlock uses the steps: the index is opened between the
  // header and the year line, so a failed open comes after the header is written.
  Step header;
  Step indexOpened;
  Step yearLine;
  Step blankLine;
};

constexpr BlockSteps PrinterSteps{Step::PrinterHeader, Step::PrinterIndexOpened, Step::PrinterYearLine,
                                  Step::PrinterBlankLine};
constexpr BlockSteps MonitorSteps{Step::MonitorHeader, Step::MonitorIndexOpened, Step::MonitorYearLine,
                                  Step::MonitorBlankLine};
constexpr BlockSteps ReportSteps{Step::ReportHeader, Step::ReportIndexOpened, Step::ReportYearLine,
                                 Step::ReportBlankLine};

// The search of one block, with the lines that stand before it.
void SearchBlock(Context& context, TextChannel& channel, const BlockSteps& steps) {
  ProgramState& s = context.state;
  Io& io = context.io;
  io.WriteLine(channel, HeaderLine(s), steps.header);
  OpenIndex(context, s.CurrentIndexName, steps.indexOpened);
  io.WriteLine(channel, JoinText("Searching in the index for ", IndexYear(s)), steps.yearLine);
  io.WriteLine(channel, "", steps.blankLine);
  RunSearch(context);
}

// Every block closes the index it opened, because the next block or year binds the same IndexFile
// channel again.
void CloseIndex(Context& context, Step step) {
  context.io.CloseChannel(context.state.IndexFile);
  context.io.CheckIO(step);
}

void PrinterBlock(Context& context) {
  ProgramState& s = context.state;
  SearchBlock(context, s.Printer, PrinterSteps);
  context.io.WriteLine(s.Printer, "", Step::PrinterTrailerBlankBefore);
  context.io.WriteLine(s.Printer, JoinText("Completed search of ", IndexYear(s)), Step::PrinterTrailer);
  context.io.WriteLine(s.Printer, "", Step::PrinterTrailerBlankAfter);
  CloseIndex(context, Step::PrinterIndexClosed);
}

void MonitorBlock(Context& context) {
  ProgramState& s = context.state;
  SearchBlock(context, s.Monitor, MonitorSteps);
  context.io.WriteLine(s.Monitor, "", Step::MonitorTrailerBlankBefore);
  if (Completed(s))
    context.io.WriteLine(s.Monitor, JoinText("Completed search of ", IndexYear(s)), Step::MonitorTrailer);
  CloseIndex(context, Step::MonitorIndexClosed);
  // Without this, a key pressed during the search could answer the prompt below at once and the
  // results would be wiped unread.
  FlushKeyboard(context);
  context.io.WriteLine(s.Monitor, "", Step::MonitorTrailerBlankAfter);
  context.io.WritePrompt(s.Monitor, "Press any key to continue: ", Step::MonitorPrompt);
  context.console.ReadKeystroke();
  context.console.screen().ClearScreen();
}

void YearLines(Context& context) {
  ProgramState& s = context.state;
  Io& io = context.io;
  SearchBlock(context, s.ReportFile, ReportSteps);
  if (Completed(s)) io.WriteLine(s.ReportFile, JoinText("Completed search of ", IndexYear(s)), Step::ReportTrailer);
  io.WriteLine(s.ReportFile, "", Step::ReportTrailerBlank);
  // Closed and checked while FileBlock's try still holds, so a failure to close also takes the
  // year's lines back.
  io.CloseChannel(s.ReportFile);
  io.CheckIO(Step::ReportClosed);
}

void FileBlock(Context& context) {
  ProgramState& s = context.state;
  Io& io = context.io;
  io.BindChannel(s.ReportFile, s.Destination);
  io.OpenForAppending(s.ReportFile);
  io.CheckIO(Step::ReportOpened);
  // A stop in the middle of a year takes that year's lines back, so that the
  // report holds whole years only.
  const WriteMark start = io.MarkEnd(s.ReportFile);
  io.CheckIO(Step::ReportEndMarked);
  try {
    YearLines(context);
  } catch (const ProgramStop&) {
    io.TakeBackSince(s.ReportFile, start);
    throw;
  }
  // Outside the try on purpose of order: the year's lines are complete and the report is closed by
  // now, so a failure here leaves them in place.
  CloseIndex(context, Step::ReportIndexClosed);
}

}  // namespace

// A count equal to FoundListSize is still complete; only a higher one marks a search cut short.
// Ask after the search, since HitCount belongs to the latest one.
bool Completed(const ProgramState& s) { return TopicPass(s) || s.HitCount <= FoundListSize; }

// Needs a queue that is not empty, of four-digit years with one character between them. From "1977
// 1985", n is 9: the 4 characters from position 6 give ZOK1985, and the first 4 stay as "1977".
// For the last year n is 4 and the count is -1, which must give an empty text or SearchPass would
// not end.
void PopYear(Context& context) {
  ProgramState& s = context.state;
  const auto n = static_cast<std::int16_t>(s.YearQueue.Length());
  s.CurrentIndexName = JoinText("ZOK", SubText(s.YearQueue, static_cast<std::int16_t>(n - 3), 4));
  s.YearQueue = SubText(s.YearQueue, 1, static_cast<std::int16_t>(n - 5));
}

void OpenIndex(Context& context, std::string_view name, Step step) {
  context.io.BindChannel(context.state.IndexFile, name);
  context.io.OpenForReading(context.state.IndexFile);
  context.io.CheckIO(step);
}

void SearchPass(Context& context) {
  ProgramState& s = context.state;
  // The year is off the queue before its blocks run, so only CurrentIndexName still tells which
  // year is being searched.
  while (!s.YearQueue.Empty()) {
    PopYear(context);
    if (PrinterSelected(s)) PrinterBlock(context);
    if (MonitorSelected(s)) MonitorBlock(context);
    if (s.ToFile) FileBlock(context);
  }
  // The printer gets one job per pass.
  context.io.EndPrinterJob(s.Printer);
  context.io.CheckIO(Step::PrinterJobEnded);
}

}  // namespace zok
