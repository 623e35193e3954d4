#include "command_line/year_search.h"

#include <cstring>
#include <limits>

#include "channel/channel_reader.h"
#include "channel/dos_path.h"
#include "channel/io_result.h"

namespace zok {
namespace {

std::string IndexName(int year) { return "ZOK" + std::to_string(year); }

// Opens the year's index file, found at the host path, on the searcher's
// channel; the failure when it cannot.
YearFailure OpenYear(System& system, const std::string& path, TextChannel& file, bool mayMap) {
  const ReadOpening opened = OpenToRead(system, path);
  if (opened.fd < 0) return {opened.code, opened.error, false};
  StartReading(file, opened, mayMap ? system.SmallestFileToMap() : std::numeric_limits<std::uint64_t>::max());
  return {};
}

YearFailure CloseYear(System& system, TextChannel& file) {
  ReleaseWindow(system, file);
  const int closed = system.Close(file.fd);
  file.fd = -1;
  file.mode = ChannelMode::Closed;
  if (closed == 0) return {};
  return {ResultCodeFor(-closed, Operation::Close), -closed, false};
}

// The scan of the open file into the sink; a failed read as the year's.
ScanResult Scan(System& system, const FormStyle& style, Searcher& searcher, FormSink& sink, YearFailure& failure) {
  ChannelReader reader(system, searcher.file, sink);
  const ScanResult result = ScanYear(reader, style.query, searcher.found, sink);
  if (result.end == ScanEnd::Failed)
    failure = {ResultCodeFor(reader.Error(), Operation::Read), reader.Error(), true};
  return result;
}

}  // namespace

YearOutcome SearchYear(System& system, const FormStyle& style, int year, Searcher& searcher, YearBytes& bytes,
                       bool mayMap) {
  YearOutcome outcome;
  const std::unique_ptr<FormSink> sink = MakeFormSink(style, year, bytes);
  sink->Begin();
  const std::string path = HostPath(system, IndexName(year), NameForm::Bytes, LookUp::PlainFile);
  outcome.failure = OpenYear(system, path, searcher.file, mayMap);
  if (outcome.failure.code == 0) {
    sink->Opened(path);
    const ScanResult result = Scan(system, style, searcher, *sink, outcome.failure);
    outcome.limit = result.end == ScanEnd::Limit;
    const bool searched = result.end == ScanEnd::Whole || outcome.limit || sink->Settled();
    if (outcome.failure.code == 0 && searched) sink->Finish(!outcome.limit);
    const YearFailure closed = CloseYear(system, searcher.file);
    if (outcome.failure.code == 0) outcome.failure = closed;
  }
  sink->Flush();
  outcome.found = sink->AnyFound();
  outcome.stopRequested = sink->StopRequested();
  outcome.last = outcome.failure.code != 0 || outcome.stopRequested ||
                 (style.form == OutputForm::Quiet && outcome.found);
  return outcome;
}

std::string FailureText(const YearFailure& failure, int year) {
  if (failure.read) return "read error: " + IndexName(year) + ": " + std::strerror(failure.error);
  return RunTimeErrorExplanation(failure.code, failure.error, IndexName(year));
}

}  // namespace zok
