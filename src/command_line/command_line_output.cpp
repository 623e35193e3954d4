/*
 * Turns the finds of a search into the output form asked for. The search hands each find to Take
 * and closes each year with EndYear; some forms write at once, others keep a count or a flag until
 * the year ends. Line forms write through a CheckedOutput and throw OutputRefused when it refuses,
 * while the quiet form throws FirstFind, so the caller must catch both. The objects keep
 * references to the output or the context, which must outlive them.
 */
#include "command_line/command_line_output.h"

#include <cstdio>

#include "query/topic_table.h"
#include "text/cp437.h"
#include "text/escaped.h"
#include "text/text_ops.h"

namespace zok {
namespace {

// The codes of the index file as standard output shows them.
std::string Shown(std::string_view codes, StreamForm form) {
  std::string text;
  for (const char c : codes) {
    // Plain char may be signed, and a code above 127 would then turn negative.
    const auto code = static_cast<unsigned char>(c);
    if (!Converted(code, form)) {
      text += c;
      continue;
    }
    char shown[MaxShownCode];
    // ShownCode gives the length it wrote, so the buffer needs no terminating null.
    text.append(shown, ShownCode(code, form, shown));
  }
  return text;
}

// The reference with every occurrence of the found text between the marks.
std::string Marked(std::string_view reference, std::string_view highlight, StreamForm form) {
  // An empty text is found at every position without moving on, so the loop below would never end.
  if (highlight.empty()) return Shown(reference, form);
  std::string text;
  for (std::size_t at = 0;;) {
    const std::size_t found = reference.find(highlight, at);
    // The search runs on the raw codes and each piece is converted apart, so the marks themselves
    // are never escaped. For AB in ABCAB the pieces are empty, C and empty. After the last find
    // the length is huge, and substr cuts it to the end.
    text += Shown(reference.substr(at, found - at), form);
    if (found == std::string_view::npos) return text;
    text.append(MatchStart).append(Shown(highlight, form)).append(MatchEnd);
    // Resumes after the whole find, so finds never overlap: AA in AAA is marked once.
    at = found + highlight.size();
  }
}

// The name the topic table gives a code, empty for a code that is no topic.
std::string_view TopicName(std::string_view code) {
  if (code.size() != 2 || code[0] < '0' || code[0] > '9' || code[1] < '0' || code[1] > '9') return {};
  // "07" gives 7 and so entry 6 of the table; "00" passes the digit test but is refused below.
  const int number = (code[0] - '0') * 10 + (code[1] - '0');
  return number >= 1 && number <= TopicCount ? TopicTable[static_cast<std::size_t>(number - 1)].name
                                             : std::string_view();
}

// A JSON string of the codes: UTF-8, with the quote, the backslash and the
// control codes escaped.
std::string JsonString(std::string_view codes) {
  std::string text = "\"";
  for (const char c : codes) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text.append(1, '\\').append(1, c);
    } else if (code < 32 || code == 127) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
      text += escaped;
    } else if (code >= 128) {
      // Always UTF-8, whatever encoding the style asks for, as JSON requires.
      AppendGlyphUtf8(text, code);
    } else {
      text += c;
    }
  }
  return text + "\"";
}

// The forms that write lines of their own, each line checked.
class LineForm : public FoundOutput {
 public:
  LineForm(CheckedOutput& out, const LineStyle& style) : out_(out), style_(style) {}

 protected:
  void PutLine(const std::string& line) {
    // The line and its end are two writes, and a refusal of either stops the search.
    if (!out_.Put(line) || !out_.Put(style_.end)) throw OutputRefused{};
  }
  std::string Year(const ProgramState& s) const { return std::string(IndexYear(s).View()); }
  const LineStyle& style() const { return style_; }

 private:
  CheckedOutput& out_;
  // A copy, but its end is only a view, so the characters behind that must outlive this object.
  LineStyle style_;
};

class Lines : public LineForm {
 public:
  using LineForm::LineForm;
  void Take(const ProgramState& s, std::string_view code, std::string_view reference) override {
    const StreamForm form = style().shown;
    PutLine(Year(s) + '\t' + Shown(code, form) + '\t' + Marked(reference, style().highlight, form));
  }
  void EndYear(const ProgramState&) override {}
};

class Count : public LineForm {
 public:
  using LineForm::LineForm;
  void Take(const ProgramState&, std::string_view, std::string_view) override { ++finds_; }
  void EndYear(const ProgramState& s) override {
    // A year without finds is written too, with 0; the reset keeps its finds out of the next
    // year's count.
    PutLine(Year(s) + '\t' + std::to_string(finds_));
    finds_ = 0;
  }

 private:
  long finds_ = 0;
};

class FilesWithMatches : public LineForm {
 public:
  using LineForm::LineForm;
  void Take(const ProgramState&, std::string_view, std::string_view) override { found_ = true; }
  void EndYear(const ProgramState& s) override {
    // Written at the end of the year, so a file with many finds is named once.
    if (found_) PutLine(std::string(s.CurrentIndexName.View()));
    found_ = false;
  }

 private:
  bool found_ = false;
};

class Quiet : public FoundOutput {
 public:
  // The exception is the whole answer: nothing is written, and no later find or year is looked at.
  void Take(const ProgramState&, std::string_view, std::string_view) override { throw FirstFind{}; }
  void EndYear(const ProgramState&) override {}
};

class Json : public LineForm {
 public:
  using LineForm::LineForm;
  void Take(const ProgramState& s, std::string_view code, std::string_view reference) override {
    const std::string_view name = TopicName(code);
    // An unknown topic gives a bare null, not the string "null". The highlight is ignored, so no
    // marks get into the JSON.
    PutLine("{\"year\":" + Year(s) + ",\"topic\":" + JsonString(code) +
            ",\"topic_name\":" + (name.empty() ? std::string("null") : JsonString(name)) +
            ",\"reference\":" + JsonString(reference) + "}");
  }
  void EndYear(const ProgramState&) override {}
};

// The report, each reference marked before the report file takes it.
class HighlightedReport : public FoundOutput {
 public:
  HighlightedReport(Context& context, std::string_view highlight) : context_(context), highlight_(highlight) {}
  // Marked in the codes: the stream that plays the report file shows them
  // and lets the marks pass.
  void Take(const ProgramState&, std::string_view, std::string_view reference) override {
    context_.io.WriteLine(context_.state.ReportFile, Marked(reference, highlight_, StreamForm{}));
  }
  void EndYear(const ProgramState&) override {}

 private:
  Context& context_;
  std::string highlight_;
};

}  // namespace

std::unique_ptr<FoundOutput> MakeFoundOutput(OutputForm form, CheckedOutput& out, const LineStyle& style) {
  switch (form) {
    case OutputForm::Lines: return std::make_unique<Lines>(out, style);
    case OutputForm::Count: return std::make_unique<Count>(out, style);
    case OutputForm::FilesWithMatches: return std::make_unique<FilesWithMatches>(out, style);
    case OutputForm::Quiet: return std::make_unique<Quiet>();
    case OutputForm::Json: return std::make_unique<Json>(out, style);
    case OutputForm::Report: break;
  }
  // Null tells the caller that the report has no line form: the channels write it, or
  // MakeHighlightedReport does.
  return nullptr;
}

std::unique_ptr<FoundOutput> MakeHighlightedReport(Context& context, const LineStyle& style) {
  return std::make_unique<HighlightedReport>(context, style.highlight);
}

}  // namespace zok
