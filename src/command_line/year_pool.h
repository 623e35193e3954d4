// The years of a command-line search pass scanned side by side, each on a
// thread and into a buffer of its own, and written out in the order of the
// pass as the sequential pass writes them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "program/context.h"
#include "system/system.h"

namespace zok {

// Below this many bytes of index files a pass is over before threads would
// have started paying for themselves: at 8 MB two threads took as long as
// one, at 12 MB three took a quarter less.
inline constexpr std::uint64_t SideBySideBytes = 8ull * 1024 * 1024;
// Each thread gets at least this much to scan: a thread more costs about a
// tenth of a millisecond to start and feed, and at 12 MB four threads took
// longer than three.
inline constexpr std::uint64_t BytesPerThread = 3ull * 1024 * 1024;

// How many threads the years in YearQueue are worth, from the sizes the
// catalogue found and the processors this process may run on; 1 means the
// sequential pass.
unsigned ThreadsForYears(const ProgramState& s);

// Runs after a year with that year's state, and what it tells goes to err
// in the order of the years.
using YearEnd = std::function<void(const ProgramState& year, std::FILE* err)>;

// The search pass over YearQueue into the report file, a stream attached to
// context.io as Destination, on threads: what reaches the stream, what each
// year tells and AnyReported are those of SearchPass with afterEachYear, and
// a stop in a year (a failing step, a stop request) comes after the lines of
// the years before it and what that year wrote, as it would there.
void SideBySidePass(Context& context, System& system, unsigned threads, const YearEnd& afterEachYear,
                    std::FILE* err);

}  // namespace zok
