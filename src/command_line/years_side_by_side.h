// The years of a command-line search searched side by side: each year by
// SearchYear into bytes of its own, on a searching thread or on the calling
// one, and handed to the caller in the order of the search, so that the
// bytes, the outcomes and where a failing year stops are those of one
// thread.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "command_line/year_search.h"

namespace zok {

// Below this many bytes of index files a search is over before threads
// would have started paying for themselves: at 8 MB two threads took as
// long as one, at 12 MB three took a quarter less.
inline constexpr std::uint64_t SideBySideBytes = 8ull * 1024 * 1024;
// Each thread gets at least this much to scan: a thread more costs about a
// tenth of a millisecond to start and feed, and at 12 MB four threads took
// longer than three.
inline constexpr std::uint64_t BytesPerThread = 3ull * 1024 * 1024;

// How many threads the years are worth, from the sizes of their index
// files and the processors there are: 1 means the calling thread alone.
unsigned ThreadsForYears(const std::vector<std::uint64_t>& yearBytes, unsigned processors);
// The processors this process may run on.
unsigned Processors();

// Takes the years' bytes and outcomes, year by year in order, on the
// calling thread alone.
class YearWriter {
 public:
  virtual ~YearWriter() = default;
  // Bytes of the year being written; false when they could not be written,
  // which ends the search.
  virtual bool Write(std::string_view bytes) = 0;
  // After the year's bytes; false ends the search with the year.
  virtual bool Over(int year, const YearOutcome& outcome) = 0;
};

// What every year of a search shares, and so every searching thread: the
// system must take calls from several threads at once (the host's does), the
// style is only read, a held file is taken by its year's search alone.
struct YearsSearch {
  System& system;
  const FormStyle& style;
  OpenedYears* opened = nullptr;  // none: each year's file is opened by its search
};

// Searches the years on the calling thread alone (threads 1), or on up to
// `threads` searching threads while the calling one writes; a thread that
// cannot be started means one fewer, none the calling thread alone. Every
// thread has ended when it returns; a stop request is left for the caller
// to take down.
void SearchSideBySide(const YearsSearch& search, const std::vector<int>& years, unsigned threads,
                      YearWriter& writer);

}  // namespace zok
