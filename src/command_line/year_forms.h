// The output forms of a command-line search, each a sink of the scan that
// makes its own bytes for one year: the report, --lines, --count,
// --files-with-matches, --quiet and --json. Colour is a property of the
// report and --lines: they mark the spans the scan's query matched.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "command_line/grammar.h"
#include "command_line/shown_codes.h"
#include "scan/scan_year.h"

namespace zok {

// What every year of a search shares: what the scan looks for and how the
// finds are written. The texts outlive the search.
struct FormStyle {
  OutputForm form = OutputForm::Report;
  ScanQuery query{ScanQuery::Kind::String, {}};
  // What the report's lines call the query: the search string, or the
  // topic's name.
  std::string_view queryName;
  std::string_view end = "\n";  // the line end
  // The folder of the index files as the command line named it, for the
  // names --files-with-matches gives; empty for the current one.
  std::string_view folder;
  CodeForm codes;
  bool color = false;
};

// Where a year's bytes go as they are made, in pieces; called on the thread
// that searches the year.
class YearBytes {
 public:
  virtual ~YearBytes() = default;
  // Takes the piece, leaving it empty; false once the year's bytes are not
  // wanted any more.
  virtual bool Take(std::string& piece) = 0;
  // Whether the year is still wanted; asked at every block of the file.
  virtual bool Wanted() = 0;
};

// A year in one form: the scan's sink, and the steps of the year around
// the scan.
class FormSink : public ScanSink {
 public:
  FormSink(const FormStyle& style, int year, YearBytes& bytes) : style_(style), year_(year), bytes_(bytes) {}

  // Before the index file is opened, and once it is, by that host path.
  virtual void Begin() {}
  virtual void Opened(std::string_view /*path*/) {}
  // The year was searched to its end, or to the limit (not completed), or
  // to a find that settles it; most forms write nothing then.
  virtual void Finish(bool /*completed*/) {}
  // Hands on what is held; false when the bytes were not wanted.
  bool Flush();

  bool AnyFound() const { return found_; }
  // A find ended the scan because it settles the year (-l) or the search (-q).
  bool Settled() const { return settled_; }
  // A stop request ended the scan.
  bool StopRequested() const { return stopRequested_; }

  // The scan's sink. Only the finds and the year's end write; the rest of
  // what a scan tells is for the screens.
  bool BeforeBlock() override;
  void NextLines() override {}
  void LinesDone() override {}
  bool Found(const Find& find) override;
  void FoundAgain(const Find&) override {}
  void Limit() override {}
  void End(bool) override {}
  void ReadFailed(ReadStep, int) override {}

 protected:
  // The form's own part of a find; false when the find settles the scan.
  virtual bool Take(const Find& find) = 0;

  void Put(std::string_view bytes);
  void PutShown(std::string_view codes) { AppendShown(held_, codes, style_.codes); }
  // The reference, every span the query matched between the colour marks
  // where colour is on.
  void PutMarked(std::string_view reference);
  void EndLine() { Put(style_.end); }
  void Line(std::string_view codes) {
    PutShown(codes);
    EndLine();
  }
  std::string Year() const { return std::to_string(year_); }
  const FormStyle& style() const { return style_; }

 private:
  const FormStyle& style_;
  int year_;
  YearBytes& bytes_;
  std::string held_;
  bool wanted_ = true;
  bool found_ = false;
  bool settled_ = false;
  bool stopRequested_ = false;
};

// The sink of the style's form for the year.
std::unique_ptr<FormSink> MakeFormSink(const FormStyle& style, int year, YearBytes& bytes);

}  // namespace zok
