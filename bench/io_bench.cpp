/*
 * Times whole passes over the generated index file through the channel calls, one pass per
 * iteration. Each pass binds and opens the channel, alternates end test and line read until the
 * end, then closes it. The lines of all passes are summed, and a total other than the folder's
 * line count times the iterations marks the run as an error.
 */
#include <benchmark/benchmark.h>

#include "benchmarks.h"

namespace zok::bench {
namespace {

// Every line of the file as a search reads it, each step checked.
void ReadAllLines(benchmark::State& state, const BenchFolder& folder) {
  NullRig rig;
  Io& io = rig.io();
  TextChannel& index = rig.state().IndexFile;
  std::uint64_t lines = 0;
  Text255 line;
  for (auto _ : state) {
    io.BindChannel(index, folder.IndexName());
    io.OpenForReading(index);
    io.CheckIO(Step::ReportIndexOpened);
    for (;;) {
      const bool atEnd = io.AtEndOfFile(index);
      io.CheckIO(Step::TopicSearchEndTest);
      if (atEnd) break;
      io.ReadLine(index, line);
      io.CheckIO(Step::TopicSearchLineRead);
      ++lines;
    }
    benchmark::DoNotOptimize(line);
    io.CloseChannel(index);
    io.CheckIO(Step::ReportIndexClosed);
  }
  if (lines != folder.IndexLines() * state.iterations()) state.SkipWithError("line count differs");
  state.SetBytesProcessed(static_cast<std::int64_t>(folder.IndexBytes() * state.iterations()));
  state.SetItemsProcessed(static_cast<std::int64_t>(lines));
  // Inverting the rate gives time per line: 1,000,000 lines in 2 seconds show as 2 microseconds.
  state.counters["s_per_line"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

void RegisterIoBenchmarks(const BenchFolder& folder) {
  benchmark::RegisterBenchmark("Io/ReadLine+AtEndOfFile/10MB", ReadAllLines, std::cref(folder))
      ->Unit(benchmark::kMillisecond);
}

}  // namespace zok::bench
