// The groups of benchmarks, registered by the benchmark program's main.
#pragma once

#include "bench_support.h"

namespace zok::bench {

// ReadLine and AtEndOfFile over the whole generated file.
void RegisterIoBenchmarks(const BenchFolder& folder);
// The per-line tests: the query in a reference, the repeat check, the topic
// code, and the look-ahead over a block.
void RegisterTextBenchmarks(const Samples& samples);
// Whole string and topic searches of the generated file into a report file.
void RegisterSearchBenchmarks(const BenchFolder& folder);

}  // namespace zok::bench
