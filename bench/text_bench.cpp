/*
 * Measures the tests a search applies to index lines, apart from file reading. Three benchmarks
 * handle one sample per iteration and report what share of them matched; the look-ahead scans a
 * whole block per iteration and reports candidates per pass. Registration checks the sample sizes
 * that the loops rely on, then binds each loop to its samples and its query or finder.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <stdexcept>
#include <string_view>

#include "benchmarks.h"
#include "index_lines.h"
#include "program/program_state.h"
#include "scan/look_ahead.h"
#include "text/text_ops.h"

namespace zok::bench {
namespace {

constexpr std::string_view Topic = "07";

// Walks the texts in turn; their count is a power of two.
std::size_t NextIndex(std::size_t i, std::size_t count) { return (i + 1) & (count - 1); }

// An average per iteration, so it stays within 0 to 1 for yes-or-no tests but can exceed 1 for the
// look-ahead, which counts many candidates in a pass.
double Share(std::int64_t count, const benchmark::State& state) {
  return static_cast<double>(count) / static_cast<double>(state.iterations());
}

void FindQuery(benchmark::State& state, const Samples& samples, std::string_view query) {
  std::size_t i = 0;
  std::int64_t hits = 0;
  for (auto _ : state) {
    const int at = FindText(query, samples.references[i]);
    benchmark::DoNotOptimize(at);
    hits += at > 0;
    i = NextIndex(i, samples.references.size());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_share"] = Share(hits, state);
}

// One selected reference against a full list of 150 earlier ones, none of
// which holds it: the repeat check's longest case, done with FindText as
// the string search does it.
void RepeatCheck(benchmark::State& state, const Samples& samples) {
  std::array<Text255, FoundListSize> foundList;
  for (std::size_t k = 0; k < foundList.size(); ++k) foundList[k] = std::string_view(samples.found[k]);
  // Candidates start behind the references copied into the list, so none is compared with its own
  // entry.
  const std::size_t firstCandidate = foundList.size();
  std::size_t i = firstCandidate;
  std::int64_t repeats = 0;
  for (auto _ : state) {
    const std::string_view candidate = samples.found[i];
    bool repeat = false;
    for (const Text255& entry : foundList) {
      if (FindText(candidate, entry) > 0) {
        repeat = true;
        break;
      }
    }
    benchmark::DoNotOptimize(repeat);
    repeats += repeat;
    // Wraps to the first candidate, not to 0, which would bring listed references back and end the
    // inner loop early.
    i = i + 1 < samples.found.size() ? i + 1 : firstCandidate;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["repeat_share"] = Share(repeats, state);
}

void TopicTest(benchmark::State& state, const Samples& samples) {
  std::size_t i = 0;
  std::int64_t hits = 0;
  for (auto _ : state) {
    // Position 1 is the start of the line, so a 07 further along, as in a page number, does not
    // select it.
    const bool selected = FindText(Topic, samples.lines[i]) == 1;
    benchmark::DoNotOptimize(selected);
    hits += selected;
    i = NextIndex(i, samples.lines.size());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_share"] = Share(hits, state);
}

using Finder = std::size_t (*)(std::string_view block);
std::size_t NextRare(std::string_view block) { return FirstOccurrence(block, RareWord); }
std::size_t NextCommon(std::string_view block) { return FirstOccurrence(block, CommonWord); }
std::size_t NextTopicLine(std::string_view block) { return FirstLineStartingWith(block, Topic); }

// The look-ahead over one buffer of index bytes as a search uses it: to the
// next candidate, past that line, on to the next.
void LookAhead(benchmark::State& state, const Samples& samples, Finder find) {
  const std::string_view block = std::string_view(samples.block).substr(0, ChannelBufferSize);
  std::int64_t candidates = 0;
  for (auto _ : state) {
    for (std::size_t at = 0; at < block.size();) {
      // The finder's result counts from the start of the part it was given, so adding it makes at
      // a position in the whole block.
      at += find(block.substr(at));
      if (at >= block.size()) break;
      ++candidates;
      const std::size_t lineEnd = block.find('\n', at);
      // Resuming behind the LF counts a line once even if it holds the word twice. A last line cut
      // off by the block's end has no LF and ends the pass.
      at = lineEnd == std::string_view::npos ? block.size() : lineEnd + 1;
    }
    benchmark::DoNotOptimize(candidates);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(block.size()) * state.iterations());
  state.counters["candidates"] = Share(candidates, state);
}

}  // namespace

void RegisterTextBenchmarks(const Samples& samples) {
  // Exactly FoundListSize references would fill the list and leave no candidate, so one more is
  // required.
  if (samples.found.size() <= FoundListSize) throw std::runtime_error("too few sample references");
  if (samples.block.size() < ChannelBufferSize) throw std::runtime_error("sample block too small");
  // The reference wrapper avoids copying the samples, which must therefore outlive the benchmark
  // run.
  benchmark::RegisterBenchmark("FindText/common-query", FindQuery, std::cref(samples), CommonWord);
  benchmark::RegisterBenchmark("FindText/rare-query", FindQuery, std::cref(samples), RareWord);
  benchmark::RegisterBenchmark("RepeatCheck/150-entries", RepeatCheck, std::cref(samples));
  benchmark::RegisterBenchmark("TopicTest/FindText==1", TopicTest, std::cref(samples));
  benchmark::RegisterBenchmark("LookAhead/rare-query/64KiB", LookAhead, std::cref(samples), NextRare);
  benchmark::RegisterBenchmark("LookAhead/common-query/64KiB", LookAhead, std::cref(samples), NextCommon);
  benchmark::RegisterBenchmark("LookAhead/topic-07/64KiB", LookAhead, std::cref(samples), NextTopicLine);
}

}  // namespace zok::bench
