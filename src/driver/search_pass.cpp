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

// The search of one block, with the lines that stand before it.
void SearchBlock(Context& context, TextChannel& channel) {
  ProgramState& s = context.state;
  Io& io = context.io;
  io.WriteLine(channel, HeaderLine(s));
  OpenIndex(context, s.CurrentIndexName);
  io.WriteLine(channel, JoinText("Searching in the index for ", IndexYear(s)));
  io.WriteLine(channel, "");
  RunSearch(context);
}

void CloseIndex(Context& context) {
  context.io.CloseChannel(context.state.IndexFile);
  context.io.CheckIO();
}

void PrinterBlock(Context& context) {
  ProgramState& s = context.state;
  SearchBlock(context, s.Printer);
  context.io.WriteLine(s.Printer, "");
  context.io.WriteLine(s.Printer, JoinText("Completed search of ", IndexYear(s)));
  context.io.WriteLine(s.Printer, "");
  CloseIndex(context);
}

void MonitorBlock(Context& context) {
  ProgramState& s = context.state;
  SearchBlock(context, s.Monitor);
  context.io.WriteLine(s.Monitor, "");
  if (Completed(s)) context.io.WriteLine(s.Monitor, JoinText("Completed search of ", IndexYear(s)));
  CloseIndex(context);
  FlushKeyboard(context);
  context.io.WriteLine(s.Monitor, "");
  context.io.WritePrompt(s.Monitor, "Press any key to continue: ");
  context.console.ReadKeystroke();
  context.console.screen().ClearScreen();
}

void YearLines(Context& context) {
  ProgramState& s = context.state;
  Io& io = context.io;
  SearchBlock(context, s.ReportFile);
  if (Completed(s)) io.WriteLine(s.ReportFile, JoinText("Completed search of ", IndexYear(s)));
  io.WriteLine(s.ReportFile, "");
  io.CloseChannel(s.ReportFile);
  io.CheckIO();
}

void FileBlock(Context& context) {
  ProgramState& s = context.state;
  Io& io = context.io;
  io.BindChannel(s.ReportFile, s.Destination);
  io.OpenForAppending(s.ReportFile);
  io.CheckIO();
  // A stop in the middle of a year takes that year's lines back, so that the
  // report holds whole years only.
  const WriteMark start = io.MarkEnd(s.ReportFile);
  io.CheckIO();
  try {
    YearLines(context);
  } catch (const ProgramStop&) {
    io.TakeBackSince(s.ReportFile, start);
    throw;
  }
  CloseIndex(context);
}

}  // namespace

bool Completed(const ProgramState& s) { return TopicPass(s) || s.HitCount <= FoundListSize; }

void PopYear(Context& context) {
  ProgramState& s = context.state;
  const auto n = static_cast<std::int16_t>(s.YearQueue.Length());
  s.CurrentIndexName = JoinText("ZOK", SubText(s.YearQueue, static_cast<std::int16_t>(n - 3), 4));
  s.YearQueue = SubText(s.YearQueue, 1, static_cast<std::int16_t>(n - 5));
}

void OpenIndex(Context& context, std::string_view name) {
  context.io.BindChannel(context.state.IndexFile, name);
  context.io.OpenForReading(context.state.IndexFile);
  context.io.CheckIO();
}

void SearchPass(Context& context) {
  ProgramState& s = context.state;
  while (!s.YearQueue.Empty()) {
    PopYear(context);
    if (PrinterSelected(s)) PrinterBlock(context);
    if (MonitorSelected(s)) MonitorBlock(context);
    if (s.ToFile) FileBlock(context);
  }
  // The printer gets one job per pass.
  context.io.EndPrinterJob(s.Printer);
  context.io.CheckIO();
}

}  // namespace zok
