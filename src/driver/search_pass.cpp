#include <fcntl.h>

#include <string>

#include "console/dos_path.h"
#include "console/program_stop.h"
#include "driver/driver.h"
#include "search/search.h"
#include "text/text_ops.h"

namespace zok {
namespace {

Text255 Year(const ProgramState& s) { return SubText(s.CurrentIndexName, 4, 4); }

Text255 HeaderLine(const ProgramState& s) {
  return JoinText(JoinText("Searching for \"", s.Query), "\"");
}

bool TopicPass(const ProgramState& s) { return s.TopicMode || s.RepeatTopic; }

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
  io.WriteLine(channel, JoinText("Searching in the index for ", Year(s)));
  io.WriteLine(channel, "");
  RunSearch(context);
}

// "Completed search of" is left out where the string search hit its limit.
bool Completed(const ProgramState& s) { return TopicPass(s) || s.HitCount <= FoundListSize; }

void CloseIndex(Context& context) {
  context.io.CloseChannel(context.state.IndexFile);
  context.io.CheckIO();
}

void PrinterBlock(Context& context) {
  ProgramState& s = context.state;
  SearchBlock(context, s.Printer);
  context.io.WriteLine(s.Printer, "");
  context.io.WriteLine(s.Printer, JoinText("Completed search of ", Year(s)));
  context.io.WriteLine(s.Printer, "");
  CloseIndex(context);
}

void MonitorBlock(Context& context) {
  ProgramState& s = context.state;
  SearchBlock(context, s.Monitor);
  context.io.WriteLine(s.Monitor, "");
  if (Completed(s)) context.io.WriteLine(s.Monitor, JoinText("Completed search of ", Year(s)));
  CloseIndex(context);
  FlushKeyboard(context);
  context.io.WriteLine(s.Monitor, "");
  context.io.WritePrompt(s.Monitor, "Press any key to continue: ");
  context.console.ReadKeystroke();
  context.console.screen().ClearScreen();
}

// Where this year's lines begin in the report file; -1 for a device, whose
// lines cannot be taken back.
long YearStart(Context& context) {
  const TextChannel& report = context.state.ReportFile;
  if (report.kind != TargetKind::DiskFile) return -1;
  const long start = context.io.system().SeekEnd(report.fd);
  if (start < 0) context.io.Fail(ResultCodeFor(static_cast<int>(-start), Operation::Read));
  context.io.CheckIO();
  return start;
}

// A stop in the middle of a year takes that year's lines back, so that the
// report holds whole years only. What the channel still holds is dropped.
void TakeBackYear(Context& context, long start) {
  System& system = context.io.system();
  TextChannel& report = context.state.ReportFile;
  if (report.fd >= 0) system.Close(report.fd);
  report.fd = -1;
  report.mode = ChannelMode::Closed;
  if (start < 0) return;
  const std::string path = HostPath(report.name);
  const int fd = system.Open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY, 0);
  if (fd < 0) return;
  system.Truncate(fd, start);
  system.Close(fd);
}

void YearLines(Context& context) {
  ProgramState& s = context.state;
  Io& io = context.io;
  SearchBlock(context, s.ReportFile);
  if (Completed(s)) io.WriteLine(s.ReportFile, JoinText("Completed search of ", Year(s)));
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
  const long start = YearStart(context);
  try {
    YearLines(context);
  } catch (const ProgramStop&) {
    TakeBackYear(context, start);
    throw;
  }
  CloseIndex(context);
}

}  // namespace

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
