// Synthetic index files for the benchmarks: amateur-radio article references
// of 40 to 120 characters under topics 01 to 63, CR LF line ends, the same
// bytes for the same seed on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zok::bench {

// Found in about one line of a million: a search that reads every file.
inline constexpr std::string_view RareWord = "MOONBOUNCE";
// Found in about one line of six: the 150-line limit comes early in a year.
inline constexpr std::string_view CommonWord = "ANTENNA";
inline constexpr std::uint64_t RarePeriod = 1000000;
inline constexpr int FirstYear = 1977;
inline constexpr int LastYear = 2000;

// splitmix64: fixed output for a seed, unlike the standard distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // A number from 0 to n - 1.
  std::size_t Below(std::size_t n);

 private:
  std::uint64_t state_;
};

// The lines of one year's index, one after another.
class IndexLines {
 public:
  IndexLines(std::uint64_t seed, int year);
  // Appends one line with its CR LF; rare puts the rare word in it.
  void Append(std::string& out, bool rare);

 private:
  void AppendReference(std::string& out, bool rare);
  void AppendCallSign(std::string& out);
  void AppendPages(std::string& out);

  Random random_;
  // The previous reference, for the articles filed under two topics.
  std::string last_;
};

// One year's file: lines until it holds at least minBytes bytes and
// minLines lines. The line numbers go on from firstLine, across years, so
// that the rare word keeps its rate over a whole set.
struct YearFile {
  std::string bytes;
  std::uint64_t lines = 0;
};
YearFile MakeYearFile(std::uint64_t seed, int year, std::size_t minBytes, std::uint64_t minLines,
                      std::uint64_t firstLine);

}  // namespace zok::bench
