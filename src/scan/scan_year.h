// The scan of one year's index file, apart from what is done with its
// finds: it reads the file through a reader that holds its position, selects
// lines by the index-file rules, and tells a sink what it meets; the sink
// shows or writes the finds and says whether the scan goes on. The screens
// are one sink, each output form of the command line another.
#pragma once

#include <cstdint>
#include <string_view>

#include "channel/channel_reader.h"
#include "scan/boolean_query.h"
#include "scan/found_references.h"

namespace zok {

// What a scan selects: the lines that begin with a topic code as typed, the
// lines whose reference holds a search string (already upper-cased), or
// those a Boolean query selects; the last two by the rules of a string
// search (a reference once a year, the limit).
struct ScanQuery {
  enum class Kind : std::uint8_t { Topic, String, Boolean };
  Kind kind;
  std::string_view text;
  const BooleanQuery* boolean = nullptr;  // of a Boolean scan
};

// A selected line: its topic code field (its first two characters, fewer on
// a shorter line) and its article reference.
struct Find {
  std::string_view code;
  std::string_view reference;
};

// Where reading the file failed: at the test for its end, or in a line.
enum class ReadStep : std::uint8_t { EndTest, Line };

// What a scan tells, in the order it meets it. A sink is asked before each
// block of the file (BeforeBlock) and at each find whether the scan goes on.
class ScanSink : public BlockWatch {
 public:
  // The scan comes to the next line, or to a run of lines that cannot be
  // selected together with the line after them.
  virtual void NextLines() = 0;
  // A string scan is done with that line, or with the run.
  virtual void LinesDone() = 0;
  // A line to report; false ends the scan.
  virtual bool Found(const Find& find) = 0;
  // A line a string scan selected whose reference stands in one selected
  // before in the year: it counts toward the limit, and is not reported.
  virtual void FoundAgain(const Find& find) = 0;
  // The 151st line a string scan selected in the year: it gives the year up.
  virtual void Limit() = 0;
  // The file was read to its end; whether any line was selected.
  virtual void End(bool anySelected) = 0;
  // Reading the file failed with the error number; the scan ends there.
  virtual void ReadFailed(ReadStep step, int error) = 0;
};

// How a scan ended: the file read to its end, given up at the limit, ended
// by the sink (at a block or a find), or by a failed read.
enum class ScanEnd : std::uint8_t { Whole, Limit, Stopped, Failed };

struct ScanResult {
  ScanEnd end;
  // The lines a string scan selected, repeats among them: 151 at the limit.
  std::int16_t hits;
};

// Scans the file the reader reads from its position on; the sink must be
// the reader's watch. found holds a string scan's references.
ScanResult ScanYear(ChannelReader& reader, const ScanQuery& query, FoundReferences& found, ScanSink& sink);

// Calls each(offset, length) for every span of the reference the query
// matched, left to right, none overlapping the one before: every
// occurrence of a search string, every piece of a Boolean query that
// holds; the spans a sink may mark. A topic query has none.
template <typename Each>
void ForEachMatch(const ScanQuery& query, std::string_view reference, Each each) {
  if (query.kind == ScanQuery::Kind::Boolean) {
    query.boolean->ForEachMatch(reference, each);
    return;
  }
  if (query.kind != ScanQuery::Kind::String || query.text.empty()) return;
  for (std::size_t at = reference.find(query.text); at != std::string_view::npos;
       at = reference.find(query.text, at + query.text.size()))
    each(at, query.text.size());
}

}  // namespace zok
