/*
 * Takes one year of a search from opening its index file to an outcome, and keeps the files opened
 * ahead for it. SearchYear gets its file from OpenedYears or opens it by name, scans it through a
 * ChannelReader into the form's sink, closes it and flushes the sink. A failing step yields a
 * YearFailure with a code other than 0, and the year keeps the first one. OpenedYears has no lock:
 * it is filled before the searches start, and each year then touches only its own entry.
 */
#include "command_line/year_search.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "channel/channel_reader.h"
#include "channel/dos_path.h"
#include "channel/io_result.h"

namespace zok {
namespace {

std::string IndexName(int year) { return "ZOK" + std::to_string(year); }

// The year's index file, found through system at the host path it gives.
ReadOpening OpenIndexFile(System& system, int year, std::string& path) {
  path = HostPath(system, IndexName(year), NameForm::Bytes, LookUp::PlainFile);
  return OpenToRead(system, path);
}

// The year's index file on the searcher's channel, as held or opened here;
// the failure when it did not open.
YearFailure OpenYear(System& system, int year, OpenedYears* held, std::string& path, TextChannel& file,
                     bool mayMap) {
  ReadOpening opened;
  if (held == nullptr || !held->Take(year, path, opened)) opened = OpenIndexFile(system, year, path);
  if (opened.fd < 0) return {opened.code, opened.error, false};
  // No real file reaches the largest 64-bit size, so without mayMap the threshold keeps every file
  // on plain reads.
  StartReading(file, opened, mayMap ? system.SmallestFileToMap() : std::numeric_limits<std::uint64_t>::max());
  return {};
}

YearFailure CloseYear(System& system, TextChannel& file) {
  ReleaseWindow(system, file);
  const int closed = system.Close(file.fd);
  // Reset even when the close failed, so the channel keeps no number that the system may give to
  // another file.
  file.fd = -1;
  file.mode = ChannelMode::Closed;
  if (closed == 0) return {};
  // Close returns the negated error number: -5 is kept as error 5.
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

// Out of descriptors, the files are given back and this one opened again:
// the years are then opened one at a time, as the searches open them.
std::uint16_t OpenedYears::Open(int year, const std::string& path, std::uint64_t& bytes) {
  if (path.empty()) return Code::FileNotFound;
  ReadOpening opened = OpenToRead(system_, path);
  // Tried again once at most: GiveBack clears holding_, and later years are then opened only for
  // their size and closed.
  if ((opened.error == EMFILE || opened.error == ENFILE) && holding_) {
    GiveBack();
    opened = OpenToRead(system_, path);
  }
  if (opened.fd < 0) return opened.code;
  bytes = static_cast<std::uint64_t>(opened.info.st_size);
  if (holding_) {
    held_[static_cast<std::size_t>(year - FirstIndexYear)] = {path, opened};
  } else {
    system_.Close(opened.fd);
  }
  return 0;
}

void OpenedYears::GiveBack() {
  for (Held& year : held_) {
    // The exchange leaves a negative descriptor, so the destructor's call after an earlier one
    // closes nothing twice.
    if (year.opened.fd >= 0) system_.Close(std::exchange(year.opened, {}).fd);
  }
  holding_ = false;
}

bool OpenedYears::Take(int year, std::string& path, ReadOpening& opened) {
  Held& held = held_[static_cast<std::size_t>(year - FirstIndexYear)];
  if (held.opened.fd < 0) return false;
  path = std::move(held.path);
  // The caller owns the descriptor from here; neither a second Take nor GiveBack finds it again.
  opened = std::exchange(held.opened, {});
  return true;
}

YearOutcome SearchYear(System& system, const FormStyle& style, int year, Searcher& searcher, YearBytes& bytes,
                       bool mayMap, OpenedYears* opened) {
  YearOutcome outcome;
  const std::unique_ptr<FormSink> sink = MakeFormSink(style, year, bytes);
  sink->Begin();
  std::string path;
  outcome.failure = OpenYear(system, year, opened, path, searcher.file, mayMap);
  if (outcome.failure.code == 0) {
    sink->Opened(path);
    const ScanResult result = Scan(system, style, searcher, *sink, outcome.failure);
    outcome.limit = result.end == ScanEnd::Limit;
    // A scan cut short by a stop request or a failed read is none of these, so Finish is not
    // called for it.
    const bool searched = result.end == ScanEnd::Whole || outcome.limit || sink->Settled();
    if (outcome.failure.code == 0 && searched) sink->Finish(!outcome.limit);
    const YearFailure closed = CloseYear(system, searcher.file);
    if (outcome.failure.code == 0) outcome.failure = closed;
  }
  // Also runs after a failed open or read, so finds made before a read error still go out.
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
