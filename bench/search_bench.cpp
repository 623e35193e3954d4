#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "benchmarks.h"
#include "driver/driver.h"
#include "index_lines.h"
#include "search/search.h"

namespace zok::bench {
namespace {

constexpr std::string_view ReportName = "BENCH.SCH";

enum class Kind { String, Topic };

struct Request {
  Kind kind;
  std::string_view query;  // the search string, or the topic's name
  std::string_view topicCode;
};

void Prepare(ProgramState& s, const BenchFolder& folder, const Request& request) {
  s.Destination = ReportName;
  s.ToFile = true;
  s.CurrentIndexName = std::string_view(folder.IndexName());
  s.Query = request.query;
  s.TopicCode = request.topicCode;
  s.TopicMode = request.kind == Kind::Topic;
}

// One year's file block, the report file emptied first: open, search, close.
void SearchYear(Context& context, const Request& request) {
  ProgramState& s = context.state;
  Io& io = context.io;
  io.BindChannel(s.ReportFile, s.Destination);
  io.OpenForWriting(s.ReportFile);
  io.CheckIO(Step::ReportOpened);
  OpenIndex(context, s.CurrentIndexName, Step::ReportIndexOpened);
  if (request.kind == Kind::Topic) {
    TopicSearch(context);
  } else {
    StringSearch(context);
  }
  io.CloseChannel(s.IndexFile);
  io.CloseChannel(s.ReportFile);
  io.CheckIO(Step::ReportClosed);
}

void WholeSearch(benchmark::State& state, const BenchFolder& folder, Request request) {
  NullRig rig;
  Prepare(rig.state(), folder, request);
  for (auto _ : state) SearchYear(rig.context(), request);
  // A search that stops at its limit reads only the start of the file.
  if (request.kind == Kind::Topic || rig.state().HitCount <= FoundListSize)
    state.SetBytesProcessed(static_cast<std::int64_t>(folder.IndexBytes() * state.iterations()));
  if (request.kind == Kind::String) state.counters["HitCount"] = rig.state().HitCount;
  state.counters["report_bytes"] = static_cast<double>(std::filesystem::file_size(ReportName));
}

// A whole pass over 24 years, each year's file a link to the generated one,
// the report file emptied before each: the cost of every year's opens and closes
// with its search. The common string stops at its limit early in each file.
void WholePass(benchmark::State& state, const BenchFolder& folder, Request request) {
  NullRig rig;
  ProgramState& s = rig.state();
  Prepare(s, folder, request);
  std::string years;
  for (int year = 1977; year <= 2000; ++year) {
    const std::string name = "ZOK" + std::to_string(year);
    if (name != folder.IndexName()) std::filesystem::create_hard_link(folder.IndexName(), name);
    rig.io().KeepFromWriting(name);
    if (!years.empty()) years += ' ';
    years += std::to_string(year);
  }
  std::ofstream(std::string(ReportName)).flush();
  for (auto _ : state) {
    std::filesystem::resize_file(ReportName, 0);
    s.YearQueue = std::string_view(years);
    SearchPass(rig.context());
  }
  for (int year = 1977; year <= 2000; ++year) {
    const std::string name = "ZOK" + std::to_string(year);
    if (name != folder.IndexName()) std::filesystem::remove(name);
  }
  state.counters["report_bytes"] = static_cast<double>(std::filesystem::file_size(ReportName));
}

}  // namespace

void RegisterSearchBenchmarks(const BenchFolder& folder) {
  benchmark::RegisterBenchmark("StringSearch/rare/10MB", WholeSearch, std::cref(folder),
                               Request{Kind::String, RareWord, {}})
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("StringSearch/common-to-limit/10MB", WholeSearch, std::cref(folder),
                               Request{Kind::String, CommonWord, {}})
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("TopicSearch/07/10MB", WholeSearch, std::cref(folder),
                               Request{Kind::Topic, "Hints and Kinks", "07"})
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("SearchPass/common-to-limit/24-years", WholePass, std::cref(folder),
                               Request{Kind::String, CommonWord, {}})
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace zok::bench
