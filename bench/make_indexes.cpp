// Writes a synthetic index set ZOK1977 ... ZOK2000 into a folder.
//   make_indexes FOLDER --megabytes M [--seed S]   about M megabytes in all
//   make_indexes FOLDER --lines N [--seed S]       N lines a year
// Prints one line per year: name, lines, bytes, lines with the rare and with
// the common word.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "index_lines.h"

namespace {

using zok::bench::YearFile;

// A yearly limit of 0 means that it is not set. When both are set, MakeYearFile goes on until both
// are met.
struct Request {
  std::filesystem::path folder;
  std::size_t bytesPerYear = 0;
  std::uint64_t linesPerYear = 0;
  std::uint64_t seed = 1;
};

constexpr int YearCount = zok::bench::LastYear - zok::bench::FirstYear + 1;

[[noreturn]] void Usage() {
  std::fputs("usage: make_indexes FOLDER (--megabytes M | --lines N) [--seed S]\n", stderr);
  std::exit(2);
}

std::uint64_t Number(const char* text) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  // end == text means that there were no digits, and a nonzero *end that something follows them,
  // so "" and "12x" both end in Usage.
  if (end == text || *end != 0) Usage();
  return value;
}

Request ParseArguments(int argc, char** argv) {
  // The folder, then options that each take a value.
  if (argc < 2 || argc % 2 != 0) Usage();
  Request request;
  request.folder = argv[1];
  for (int i = 2; i < argc; i += 2) {
    const std::string_view option = argv[i];
    const std::uint64_t value = Number(argv[i + 1]);
    if (option == "--megabytes") {
      // 240 megabytes over 24 years make 10000000 bytes a year.
      request.bytesPerYear = static_cast<std::size_t>(value * 1000000 / YearCount);
    } else if (option == "--lines") {
      request.linesPerYear = value;
    } else if (option == "--seed") {
      request.seed = value;
    } else {
      Usage();
    }
  }
  if (request.bytesPerYear == 0 && request.linesPerYear == 0) Usage();
  return request;
}

// Counts a line once however often it holds the word, as the search goes on from the line's end
// after a hit. If no line end follows, the loop stops, since find from npos finds nothing.
std::size_t CountLinesWith(const std::string& bytes, std::string_view word) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find(word); at != std::string::npos; at = bytes.find(word, at)) {
    ++count;
    at = bytes.find('\n', at);
  }
  return count;
}

bool WriteYear(const Request& request, int year, const YearFile& file) {
  const std::string name = "ZOK" + std::to_string(year);
  std::ofstream out(request.folder / name, std::ios::binary | std::ios::trunc);
  out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
  // Closed before the test, because a write may fail only when the buffered bytes go out.
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_indexes: cannot write %s\n", (request.folder / name).c_str());
    return false;
  }
  std::printf("%s %llu lines %zu bytes %zu rare %zu common\n", name.c_str(),
              static_cast<unsigned long long>(file.lines), file.bytes.size(),
              CountLinesWith(file.bytes, zok::bench::RareWord), CountLinesWith(file.bytes, zok::bench::CommonWord));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const Request request = ParseArguments(argc, argv);
  std::error_code error;
  std::filesystem::create_directories(request.folder, error);
  if (error) {
    std::fprintf(stderr, "make_indexes: cannot create %s: %s\n", request.folder.c_str(), error.message().c_str());
    return 1;
  }
  // Runs on across the years: at 1000 lines a year, 1978 starts at 1000, so only 1977 has the line
  // numbered 777.
  std::uint64_t line = 0;
  for (int year = zok::bench::FirstYear; year <= zok::bench::LastYear; ++year) {
    const YearFile file = zok::bench::MakeYearFile(request.seed, year, request.bytesPerYear, request.linesPerYear, line);
    if (!WriteYear(request, year, file)) return 1;
    line += file.lines;
  }
  return 0;
}
