/*
 * Sets up what the benchmarks read and run on. A BenchFolder writes one generated index file into
 * a scratch folder and stays there, so that the file opens by its bare name. MakeSamples cuts up
 * lines of the same generator in memory, and a NullRig joins a terminal, a system and a context.
 */
#include "bench_support.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "index_lines.h"

namespace zok::bench {

// previous_ is read before the directory changes, because the destructor goes back to it.
BenchFolder::BenchFolder() : previous_(std::filesystem::current_path()) {
  path_ = std::filesystem::temp_directory_path() / ("zok-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  std::filesystem::current_path(path_);
  const YearFile file = MakeYearFile(1, BenchYear, BenchFileBytes, 0, 0);
  std::ofstream out(IndexName(), std::ios::binary);
  out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
  if (!out) throw std::runtime_error("cannot write the benchmark index file");
  indexBytes_ = file.bytes.size();
  indexLines_ = file.lines;
}

BenchFolder::~BenchFolder() {
  // The error_code overloads keep a failed clean-up from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string BenchFolder::IndexName() const { return "ZOK" + std::to_string(BenchYear); }

Samples MakeSamples(std::size_t count) {
  Samples samples;
  samples.block = MakeYearFile(1, BenchYear, 0, count, 0).bytes;
  for (std::size_t at = 0; at < samples.block.size();) {
    const std::size_t end = samples.block.find("\r\n", at);
    const std::string line = samples.block.substr(at, end - at);
    samples.lines.push_back(line);
    // Drops the topic code and its space: "07 A KEYER" becomes "A KEYER".
    samples.references.push_back(line.substr(3));
    if (line.find(CommonWord) != std::string::npos) samples.found.push_back(line.substr(3));
    at = end + 2;
  }
  return samples;
}

NullRig::NullRig() : context_(std::make_unique<Context>(terminal_, system_, Settings{})) {
  context_->io.BindDevice(context_->state.Monitor, "CON", TargetKind::Monitor);
}

}  // namespace zok::bench
