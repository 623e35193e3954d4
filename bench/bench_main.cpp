// The inner loops of the searches, measured one by one and whole.
#include <benchmark/benchmark.h>

#include "benchmarks.h"
#include "system/bus_error_guard.h"

namespace {
// Enough lines for the per-line tests to leave the first cache level.
constexpr std::size_t SampleCount = 4096;
}  // namespace

int main(int argc, char** argv) {
  // Index files are mapped as the program maps them.
  const zok::BusErrorGuard busErrors;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const zok::bench::BenchFolder folder;
  const zok::bench::Samples samples = zok::bench::MakeSamples(SampleCount);
  zok::bench::RegisterIoBenchmarks(folder);
  zok::bench::RegisterTextBenchmarks(samples);
  zok::bench::RegisterSearchBenchmarks(folder);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
