// Every variable of the program, alive for the whole run, fixed in size.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "channel/text_channel.h"
#include "scan/found_references.h"
#include "text/bounded_text.h"

namespace zok {

struct ProgramState {
  Text255 YearCatalogue;
  Text255 YearQueue;
  Text255 SavedYears;
  Text255 CurrentIndexName;
  Text80 Destination;
  Text80 Query;
  Text6 TopicCode;
  FoundReferences FoundList;
  std::int16_t HitCount = 0;
  char LastKey = 0;

  bool StringMode = false;
  bool TopicMode = false;
  bool KindChosen = false;
  bool RepeatTopic = false;
  bool AskYears = true;
  bool Running = true;
  bool ToFile = false;
  bool AppendReport = false;
  // The size of each year's index file, 1977 first, when the catalogue was
  // made: whether a command-line search is worth spreading over cores.
  std::array<std::uint64_t, 24> IndexBytes{};
  // Whether a year's index file was there but did not open when the
  // catalogue was made: a command-line search names such a year.
  std::array<bool, 24> IndexRefused{};

  TextChannel Monitor;
  TextChannel Keyboard;
  TextChannel Printer;
  TextChannel ReportFile;
  TextChannel IndexFile;
};

// The channels a result line goes to. A report file whose path happens to be
// "LST" or "output" is only a file: the blocks stay apart.
inline bool PrinterSelected(const ProgramState& s) {
  return !s.ToFile && s.Destination.View() == std::string_view("LST");
}
inline bool MonitorSelected(const ProgramState& s) {
  return !s.ToFile && s.Destination.View() == std::string_view("output");
}

// The year of the index file named in CurrentIndexName: the four digits
// after "ZOK".
Text255 IndexYear(const ProgramState& s);
// A topic pass runs the topic search, also when only the last topic is
// searched again.
inline bool TopicPass(const ProgramState& s) { return s.TopicMode || s.RepeatTopic; }
// Clears the flags of the search mode, as for a new one: nothing chosen, no
// report file, nothing to append to.
void ClearModes(ProgramState& s);

}  // namespace zok
