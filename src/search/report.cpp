#include "search/report.h"
#include "search/search.h"
#include "text/text_ops.h"

namespace zok {
namespace {

constexpr int IndicatorColumn = 50;
constexpr int IndicatorRow = 25;
constexpr int PauseRow = 20;

void PausePage(Context& context, std::string_view pauseMessage) {
  FlushKeyboard(context);
  context.io.WriteLine(context.state.Monitor, pauseMessage);
  context.console.ReadKeystroke();
  context.console.screen().ClearScreen();
}

// Writes one line to every selected channel; the monitor pauses when full.
template <typename WriteTo>
void ToSelectedChannels(Context& context, WriteTo write) {
  ProgramState& s = context.state;
  if (PrinterSelected(s)) write(s.Printer);
  if (MonitorSelected(s)) write(s.Monitor);
  if (s.ToFile) write(s.ReportFile);
}

}  // namespace

void ReportLine(Context& context, std::string_view text, std::string_view pauseMessage) {
  ToSelectedChannels(context, [&](TextChannel& channel) {
    context.io.WriteLine(channel, text);
    if (&channel == &context.state.Monitor && context.console.screen().CursorRow() >= PauseRow)
      PausePage(context, pauseMessage);
  });
}

void ReportNotFound(Context& context) {
  const ProgramState& s = context.state;
  const Text255 line = JoinText(JoinText(s.Query, " not found in "), IndexYear(s));
  ToSelectedChannels(context, [&](TextChannel& channel) { context.io.WriteLine(channel, line); });
}

namespace {

// Writes the indicator's text at its place, the cursor kept.
void WriteIndicator(Context& context, std::string_view text) {
  Screen& screen = context.console.screen();
  const int column = screen.CursorColumn();
  const int row = screen.CursorRow();
  screen.MoveCursor(IndicatorColumn, IndicatorRow);
  context.io.WritePrompt(context.state.Monitor, text);
  screen.MoveCursor(column, row);
}

}  // namespace

void ShowSearching(Context& context) {
  Screen& screen = context.console.screen();
  screen.HighIntensity();
  WriteIndicator(context, "SEARCHING");
  screen.LowIntensity();
}

void EraseSearching(Context& context, int blanks) {
  WriteIndicator(context, std::string_view("           ", static_cast<std::size_t>(blanks)));
}

}  // namespace zok
