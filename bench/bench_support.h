// What the benchmark programs share: a scratch folder with a generated index
// file, sample index lines, and a program context on a terminal that shows
// nothing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/scripted_terminal.h"
#include "program/context.h"
#include "system/host_system.h"

namespace zok::bench {

// The generated year the benchmarks read: about 10 MB.
inline constexpr int BenchYear = 1990;
inline constexpr std::size_t BenchFileBytes = 10 * 1000 * 1000;

// A temporary folder that is the current directory while the object lives,
// holding ZOK1990 of about 10 MB.
class BenchFolder {
 public:
  BenchFolder();
  ~BenchFolder();
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  std::string IndexName() const;
  std::size_t IndexBytes() const { return indexBytes_; }
  std::uint64_t IndexLines() const { return indexLines_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
  std::size_t indexBytes_ = 0;
  std::uint64_t indexLines_ = 0;
};

// Index lines from the same generator as the files, in the shapes the
// per-line benchmarks need.
struct Samples {
  std::vector<std::string> lines;       // as read: the topic code, no CR LF
  std::vector<std::string> references;  // the prefix removed
  std::vector<std::string> found;       // references that hold the common word
  std::string block;                    // the lines joined as in a file
};
Samples MakeSamples(std::size_t count);

// A context whose monitor is bound and whose terminal shows nothing.
class NullRig {
 public:
  NullRig();
  Context& context() { return *context_; }
  ProgramState& state() { return context_->state; }
  Io& io() { return context_->io; }

 private:
  ScriptedTerminal terminal_;
  HostSystem system_;
  std::unique_ptr<Context> context_;
};

}  // namespace zok::bench
