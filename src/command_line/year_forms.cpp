#include "command_line/year_forms.h"

#include <cstdio>

#include "query/topic_table.h"
#include "system/break_flag.h"
#include "text/cp437.h"
#include "text/escaped.h"
#include "text/text_ops.h"

namespace zok {
namespace {

// A year's bytes are handed on in pieces of about this size: large enough
// that a hand-over costs little, small enough that a thread holds little.
constexpr std::size_t PieceSize = 64 * 1024;

// The name the topic table gives a code, empty for a code that is no topic.
std::string_view TopicName(std::string_view code) {
  if (code.size() != 2 || code[0] < '0' || code[0] > '9' || code[1] < '0' || code[1] > '9') return {};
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
      AppendGlyphUtf8(text, code);
    } else {
      text += c;
    }
  }
  return text + "\"";
}

// The report, byte for byte what a report file of the search holds.
class ReportForm final : public FormSink {
 public:
  using FormSink::FormSink;
  void Begin() override { Line(JoinText(JoinText("Searching for \"", style().queryName), "\"")); }
  void Opened(std::string_view) override {
    Line("Searching in the index for " + Year());
    EndLine();
  }
  void End(bool anySelected) override {
    if (!anySelected) Line(std::string(style().queryName) + " not found in " + Year());
  }
  void Finish(bool completed) override {
    if (completed) Line("Completed search of " + Year());
    EndLine();
  }

 private:
  bool Take(const Find& find) override {
    PutMarked(find.reference);
    EndLine();
    return true;
  }
};

// --lines: YEAR, CODE and REFERENCE, a find a line.
class LinesForm final : public FormSink {
 public:
  using FormSink::FormSink;

 private:
  bool Take(const Find& find) override {
    Put(Year() + '\t');
    PutShown(find.code);
    Put("\t");
    PutMarked(find.reference);
    EndLine();
    return true;
  }
};

// --count: YEAR and the number of finds, a line a year.
class CountForm final : public FormSink {
 public:
  using FormSink::FormSink;
  void Finish(bool) override {
    Put(Year() + '\t' + std::to_string(finds_));
    EndLine();
  }

 private:
  bool Take(const Find&) override {
    ++finds_;
    return true;
  }
  long finds_ = 0;
};

// --files-with-matches: the index file of a year with a find, as grep
// names a file: a path that opens it from where the command ran, by its
// name on disk, in the folder the command line named. The first find
// settles the year.
class FilesForm final : public FormSink {
 public:
  using FormSink::FormSink;
  void Opened(std::string_view path) override {
    const std::string_view folder = style().folder;
    path_ = folder.empty() ? std::string(path) : std::string(folder) + (folder.ends_with('/') ? "" : "/") + std::string(path);
  }
  void Finish(bool) override {
    if (AnyFound()) Line(path_);
  }

 private:
  bool Take(const Find&) override { return false; }
  std::string path_;
};

// --quiet: nothing; the first find settles the search.
class QuietForm final : public FormSink {
 public:
  using FormSink::FormSink;

 private:
  bool Take(const Find&) override { return false; }
};

// --json: a JSON object a find, always UTF-8, never coloured.
class JsonForm final : public FormSink {
 public:
  using FormSink::FormSink;

 private:
  bool Take(const Find& find) override {
    const std::string_view name = TopicName(find.code);
    Put("{\"year\":" + Year() + ",\"topic\":" + JsonString(find.code) +
        ",\"topic_name\":" + (name.empty() ? std::string("null") : JsonString(name)) +
        ",\"reference\":" + JsonString(find.reference) + "}");
    EndLine();
    return true;
  }
};

}  // namespace

bool FormSink::BeforeBlock() {
  if (BreakRequested()) stopRequested_ = true;
  return !stopRequested_ && wanted_ && bytes_.Wanted();
}

bool FormSink::Found(const Find& find) {
  found_ = true;
  const bool goOn = Take(find);
  settled_ = !goOn;
  return goOn;
}

void FormSink::Put(std::string_view bytes) {
  held_ += bytes;
  if (held_.size() >= PieceSize) Flush();
}

bool FormSink::Flush() {
  if (wanted_ && !held_.empty()) wanted_ = bytes_.Take(held_);
  held_.clear();
  return wanted_;
}

void FormSink::PutMarked(std::string_view reference) {
  if (!style_.color) {
    PutShown(reference);
    return;
  }
  std::size_t shown = 0;
  ForEachMatch(style_.query, reference, [&](std::size_t at, std::size_t length) {
    PutShown(reference.substr(shown, at - shown));
    Put(MatchStart);
    PutShown(reference.substr(at, length));
    Put(MatchEnd);
    shown = at + length;
  });
  PutShown(reference.substr(shown));
}

std::unique_ptr<FormSink> MakeFormSink(const FormStyle& style, int year, YearBytes& bytes) {
  switch (style.form) {
    case OutputForm::Lines: return std::make_unique<LinesForm>(style, year, bytes);
    case OutputForm::Count: return std::make_unique<CountForm>(style, year, bytes);
    case OutputForm::FilesWithMatches: return std::make_unique<FilesForm>(style, year, bytes);
    case OutputForm::Quiet: return std::make_unique<QuietForm>(style, year, bytes);
    case OutputForm::Json: return std::make_unique<JsonForm>(style, year, bytes);
    case OutputForm::Report: break;
  }
  return std::make_unique<ReportForm>(style, year, bytes);
}

}  // namespace zok
