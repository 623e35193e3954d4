#include "scan/scan_year.h"

#include <algorithm>

#include "scan/look_ahead.h"
#include "text/text_ops.h"

namespace zok {
namespace {

// One scan: the reader, what it looks for, the sink, and what it has met.
class Scan {
 public:
  Scan(ChannelReader& reader, const ScanQuery& query, FoundReferences& found, ScanSink& sink)
      : reader_(reader), query_(query), found_(found), sink_(sink) {}

  ScanResult Topic();
  ScanResult String();

 private:
  // A step that read the file: false when it failed or was stopped, which
  // ends the scan as end_ says.
  bool Fine(ReadStep step) {
    if (reader_.Error() != 0) {
      end_ = ScanEnd::Failed;
      sink_.ReadFailed(step, reader_.Error());
      return false;
    }
    if (!reader_.Stopped()) return true;
    end_ = ScanEnd::Stopped;
    return false;
  }
  // The end test as a step: true while a line is left.
  bool MoreLines(bool& more) {
    more = !reader_.AtEnd();
    return Fine(ReadStep::EndTest);
  }
  bool ReadLine() {
    line_.Resize(reader_.ReadLine(line_.Data(), Text255::Capacity));
    return Fine(ReadStep::Line);
  }
  ScanResult Ended() const { return {end_, hits_}; }
  bool Selected(std::string_view code);
  bool Selects(std::string_view reference) const;
  std::size_t NextCandidate(std::string_view block) const;

  ChannelReader& reader_;
  const ScanQuery& query_;
  FoundReferences& found_;
  ScanSink& sink_;
  Text255 line_;
  std::int16_t hits_ = 0;
  bool any_ = false;
  ScanEnd end_ = ScanEnd::Whole;
};

// Lines of other topics are passed over together with the line read after
// them, under one NextLines.
ScanResult Scan::Topic() {
  for (bool more = false; MoreLines(more) && more;) {
    sink_.NextLines();
    if (reader_.SkipLinesBefore(FirstLineStartingWith(reader_.BlockInHand(), query_.text)) &&
        (!MoreLines(more) || !more))
      break;
    if (!ReadLine()) break;
    if (FindText(query_.text, line_) != 1) continue;
    any_ = true;
    DeleteChars(line_, 1, 3);
    if (!sink_.Found({query_.text, line_})) {
      end_ = ScanEnd::Stopped;
      break;
    }
  }
  if (end_ == ScanEnd::Whole) sink_.End(any_);
  return Ended();
}

// Lines before the next occurrence of the string cannot be selected: they
// are passed over together, under one NextLines and LinesDone. With the
// rest of the block in hand, the line after them is read under the same
// NextLines: no wait, and no failed read, can fall between.
ScanResult Scan::String() {
  found_.Clear();
  for (bool more = false; MoreLines(more) && more;) {
    sink_.NextLines();
    if (reader_.SkipLinesBefore(NextCandidate(reader_.BlockInHand())) &&
        (reader_.BlockInHand().empty() || !MoreLines(more) || !more)) {
      if (end_ != ScanEnd::Whole) break;
      sink_.LinesDone();
      continue;
    }
    if (!ReadLine()) break;
    const Text6 code(line_.View().substr(0, 2));
    DeleteChars(line_, 1, 3);
    if (Selects(line_) && !Selected(code)) break;
    sink_.LinesDone();
  }
  if (end_ == ScanEnd::Whole) sink_.End(any_);
  return Ended();
}

bool Scan::Selects(std::string_view reference) const {
  if (query_.kind == ScanQuery::Kind::Boolean) return query_.boolean->Selects(reference);
  return FindText(query_.text, reference) > 0;
}

// Where in the block the first line that may be selected can lie: at the
// string's next occurrence, or at the nearest occurrence of one of the
// pieces a Boolean query needs one of (each looked for only as far as the
// nearest so far); at the start where it needs none.
std::size_t Scan::NextCandidate(std::string_view block) const {
  if (query_.kind != ScanQuery::Kind::Boolean) return FirstOccurrence(block, query_.text);
  const std::vector<std::string>& pieces = query_.boolean->RequiredAlternatives();
  if (pieces.empty()) return 0;
  std::size_t nearest = block.size();
  for (const std::string& piece : pieces) {
    const std::size_t reach = std::min(block.size(), nearest + piece.size());
    nearest = std::min(nearest, FirstOccurrence(block.substr(0, reach), piece));
  }
  return nearest;
}

// A line whose reference holds the string: counted, held, and reported
// unless it repeats one; false when the scan ends with it.
bool Scan::Selected(std::string_view code) {
  any_ = true;
  const bool again = found_.HoldsThenAdds(line_);
  if (++hits_ > FoundListSize) {
    end_ = ScanEnd::Limit;
    sink_.Limit();
    return false;
  }
  const Find find{code, line_};
  if (again) {
    sink_.FoundAgain(find);
  } else if (!sink_.Found(find)) {
    end_ = ScanEnd::Stopped;
    return false;
  }
  return true;
}

}  // namespace

ScanResult ScanYear(ChannelReader& reader, const ScanQuery& query, FoundReferences& found, ScanSink& sink) {
  Scan scan(reader, query, found, sink);
  return query.kind == ScanQuery::Kind::Topic ? scan.Topic() : scan.String();
}

}  // namespace zok
