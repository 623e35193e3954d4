#include <array>
#include <cstdint>

#include "console/screen.h"
#include "search/look_ahead.h"
#include "search/report.h"
#include "search/search.h"
#include "text/text_ops.h"

namespace zok {
namespace {

// The pairs of neighbouring characters a text holds, hashed to the 64 bits
// of one word. A text can stand in another only if all its pairs are among
// the other's, so most earlier entries are ruled out without a search: a
// reference of 60 characters sets about 38 of the bits, which another
// reference of its length holds all of about once in 10^8.
struct PairSet {
  std::uint64_t bits = 0;

  explicit PairSet(std::string_view text) {
    for (std::size_t i = 1; i < text.size(); ++i) {
      const unsigned hash = static_cast<unsigned char>(text[i - 1]) * 31u + static_cast<unsigned char>(text[i]);
      bits |= std::uint64_t{1} << (hash & 63);
    }
  }
  PairSet() = default;
  bool Within(const PairSet& other) const { return (bits & ~other.bits) == 0; }
};

using FoundPairs = std::array<PairSet, FoundListSize>;

bool AlreadyFound(const ProgramState& s, const FoundPairs& found, const PairSet& line) {
  const auto entries = static_cast<std::size_t>(s.HitCount);
  for (std::size_t entry = 0; entry < entries; ++entry) {
    if (line.Within(found[entry]) && FindText(s.CurrentLine, s.FoundList[entry]) > 0) return true;
  }
  return false;
}

// The message stands alone on the cleared screen, from row 8 on.
void ShowLimit(Context& context) {
  ProgramState& s = context.state;
  Screen& screen = context.console.screen();
  screen.ClearScreen();
  int row = 8;
  for (const Text255& line : LimitMessage(s)) {
    screen.MoveCursor(12, row++);
    context.io.WriteLine(s.Monitor, line);
  }
}

}  // namespace

std::array<Text255, 3> LimitMessage(const ProgramState& s) {
  return {Text255("Your SEARCHSTRING results in more than 150 articles found in the "),
          JoinText(IndexYear(s), " index."), Text255("Please modify your SEARCHSTRING to narrow your search.")};
}

void StringSearch(Context& context) {
  ProgramState& s = context.state;
  Io& io = context.io;
  for (Text255& entry : s.FoundList) entry.Assign(" ");
  s.HitCount = 0;
  bool anyMatch = false;
  FoundPairs foundPairs;
  while (MoreLines(context)) {
    ShowSearching(context);
    // Lines before the next occurrence of the query cannot be selected: they
    // are passed over together, the indicator shown and erased once for them.
    // With the rest of the block in hand, the line after them is read under
    // the same indicator: no wait, and no failed read, can fall between.
    if (io.SkipLinesBefore(s.IndexFile, FirstOccurrence(io.BlockInHand(s.IndexFile), s.Query)) &&
        (io.BlockInHand(s.IndexFile).empty() || !MoreLines(context))) {
      EraseSearching(context, 11);
      continue;
    }
    io.ReadLine(s.IndexFile, s.CurrentLine);
    io.CheckIO();
    const Text6 code(s.CurrentLine.View().substr(0, 2));
    DeleteChars(s.CurrentLine, 1, 3);
    if (FindText(s.Query, s.CurrentLine) > 0) {
      anyMatch = true;
      const PairSet linePairs(s.CurrentLine);
      const bool duplicate = AlreadyFound(s, foundPairs, linePairs);
      if (s.HitCount < FoundListSize) {
        s.FoundList[static_cast<std::size_t>(s.HitCount)] = s.CurrentLine;
        foundPairs[static_cast<std::size_t>(s.HitCount)] = linePairs;
      }
      ++s.HitCount;
      if (s.HitCount > FoundListSize) {
        ShowLimit(context);
        return;
      }
      if (!duplicate) ReportLine(context, code, s.CurrentLine, "Press any key to continue: ");
    }
    EraseSearching(context, 11);
  }
  if (!anyMatch) ReportNotFound(context);
}

}  // namespace zok
