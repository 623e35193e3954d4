// The forms in which a command-line search writes its finds to standard
// output, beside the report that the channels write.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "command_line/grammar.h"
#include "program/checked_output.h"
#include "program/context.h"

namespace zok {

// What a form writes, as the search hands it the finds.
class FoundOutput : public FoundLines {
 public:
  // After each year searched.
  virtual void EndYear(const ProgramState& s) = 0;
};

// --quiet at the first find: the search ends there.
struct FirstFind {};
// Standard output refused a write; the CheckedOutput keeps why.
struct OutputRefused {};

// How the lines go out: their end, how the codes of a reference are shown
// (as standard output's stream shows them), and the found text to
// highlight in them (empty for none).
struct LineStyle {
  std::string_view end = "\n";
  StreamForm shown;
  std::string highlight;
};

// The form the line asks for; the report form only with a highlight, which
// writes each reference to the report file itself.
std::unique_ptr<FoundOutput> MakeFoundOutput(OutputForm form, CheckedOutput& out, const LineStyle& style);
std::unique_ptr<FoundOutput> MakeHighlightedReport(Context& context, const LineStyle& style);

}  // namespace zok
