#include "report_layout.h"

#include <algorithm>

#include "program/program_state.h"
#include "support/line_model.h"

namespace zok::fuzz {
namespace {

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A report year may end without its "Completed" line only where the string
// search stopped at its limit: the query selects more lines than it takes.
bool LimitReached(const std::vector<std::string>& references, const std::string& query, const Selects& selects) {
  std::size_t holding = 0;
  for (const std::string& reference : references) holding += selects(query, reference) ? 1 : 0;
  return holding > static_cast<std::size_t>(FoundListSize);
}

// The ways a year can end after its results.
std::vector<std::vector<std::string>> Endings(Output output, bool limit, const std::string& year) {
  const std::string completed = "Completed search of " + year;
  if (output == Output::Printer) return {{"", completed, ""}};
  if (limit) return {{completed, ""}, {""}};
  return {{completed, ""}};
}

bool EndsAt(const std::vector<std::string>& lines, std::size_t j, const std::vector<std::string>& ending) {
  return j + ending.size() <= lines.size() && std::equal(ending.begin(), ending.end(), lines.begin() + j);
}

// True when the lines from the k-th on are whole years: a header, the
// year's line and an empty line, results of that year, and the year's end.
// The results are checked against the year's index lines only; where an
// index line looks like a header or an end, each way of reading is tried.
bool WholeYearsFrom(const std::vector<std::string>& lines, std::size_t k, const References& references, Output output,
                    const Selects& selects) {
  if (k == lines.size()) return true;
  constexpr std::string_view Header = "Searching for \"";
  constexpr std::string_view YearLine = "Searching in the index for ";
  if (k + 3 > lines.size() || !lines[k].starts_with(Header) || !lines[k].ends_with("\"") ||
      lines[k].size() < Header.size() + 1 || !lines[k + 1].starts_with(YearLine) || !lines[k + 2].empty())
    return false;
  const std::string query = lines[k].substr(Header.size(), lines[k].size() - Header.size() - 1);
  const std::string year = lines[k + 1].substr(YearLine.size());
  const auto found = references.find(year);
  if (found == references.end()) return false;
  const std::vector<std::string>& yearReferences = found->second;
  const auto endings = Endings(output, LimitReached(yearReferences, query, selects), year);
  for (std::size_t j = k + 3; j < lines.size(); ++j) {
    for (const std::vector<std::string>& ending : endings) {
      if (EndsAt(lines, j, ending) && WholeYearsFrom(lines, j + ending.size(), references, output, selects)) return true;
    }
    if (!Holds(yearReferences, lines[j]) && lines[j] != query + " not found in " + year) return false;
  }
  return false;
}

}  // namespace

void AddReferences(References& references, const std::string& year, std::string_view bytes) {
  std::vector<std::string>& lines = references[year];
  for (const std::string& line : testing::Lines(bytes)) lines.push_back(testing::Reference(line));
}

bool HoldsString(const std::string& query, const std::string& reference) {
  return reference.find(query) != std::string::npos;
}

bool WholeYears(const std::vector<std::string>& lines, const References& references, Output output,
                const Selects& selects) {
  return WholeYearsFrom(lines, 0, references, output, selects);
}

}  // namespace zok::fuzz
