/*
 * Writes the searches' results, their not-found line and the SEARCHING indicator. Result lines go
 * through one helper that picks the selected channels and gives each write the step of its
 * channel, while the indicator goes to the monitor alone and puts the cursor back, so that result
 * lines continue where they were.
 */
#include "search/report.h"
#include "search/search.h"
#include "text/text_ops.h"

namespace zok {
namespace {

constexpr int IndicatorColumn = 50;
constexpr int IndicatorRow = 25;
constexpr int PauseRow = 20;

// The keyboard is flushed first so that a key typed before the message does not answer it.
void PausePage(Context& context, std::string_view pauseMessage) {
  FlushKeyboard(context);
  context.io.WriteLine(context.state.Monitor, pauseMessage, Step::PagePause);
  context.console.ReadKeystroke();
  context.console.screen().ClearScreen();
}

// The steps of one line on each channel.
struct ChannelSteps {
  Step printer;
  Step monitor;
  Step report;
};

constexpr ChannelSteps ResultSteps{Step::ResultOnPrinter, Step::ResultOnMonitor, Step::ResultToReport};
constexpr ChannelSteps NotFoundSteps{Step::NotFoundOnPrinter, Step::NotFoundOnMonitor, Step::NotFoundToReport};

// Writes one line to every selected channel, each at its step.
template <typename WriteTo>
void ToSelectedChannels(Context& context, const ChannelSteps& steps, WriteTo write) {
  ProgramState& s = context.state;
  if (PrinterSelected(s)) write(s.Printer, steps.printer);
  if (MonitorSelected(s)) write(s.Monitor, steps.monitor);
  if (s.ToFile) write(s.ReportFile, steps.report);
}

}  // namespace

void ReportLine(Context& context, std::string_view text, std::string_view pauseMessage) {
  ToSelectedChannels(context, ResultSteps, [&](TextChannel& channel, Step step) {
    context.io.WriteLine(channel, text, step);
    // The channel is told by its address, so only the monitor pauses. The row is tested after the
    // write, and with >=, so a line that takes the cursor from row 19 to 21 still pauses.
    if (&channel == &context.state.Monitor && context.console.screen().CursorRow() >= PauseRow)
      PausePage(context, pauseMessage);
  });
}

void ReportNotFound(Context& context) {
  const ProgramState& s = context.state;
  const Text255 line = JoinText(JoinText(s.Query, " not found in "), IndexYear(s));
  ToSelectedChannels(context, NotFoundSteps,
                     [&](TextChannel& channel, Step step) { context.io.WriteLine(channel, line, step); });
}

namespace {

// Writes the indicator's text at its place, the cursor kept.
void WriteIndicator(Context& context, std::string_view text, Step step) {
  Screen& screen = context.console.screen();
  // Both coordinates must be read before the move, which overwrites them.
  const int column = screen.CursorColumn();
  const int row = screen.CursorRow();
  screen.MoveCursor(IndicatorColumn, IndicatorRow);
  context.io.WritePrompt(context.state.Monitor, text, step);
  screen.MoveCursor(column, row);
}

}  // namespace

void ShowSearching(Context& context) {
  Screen& screen = context.console.screen();
  screen.HighIntensity();
  WriteIndicator(context, "SEARCHING", Step::SearchingShown);
  // Low intensity is set whatever was in force before, so the lines written next are not bright.
  screen.LowIntensity();
}

void EraseSearching(Context& context, int blanks, Step step) {
  // blanks must be from 0 to 11, the length of the literal, since the view takes it unchecked; 10
  // or 11 covers the 9 letters of SEARCHING.
  WriteIndicator(context, std::string_view("           ", static_cast<std::size_t>(blanks)), step);
}

}  // namespace zok
