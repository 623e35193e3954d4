/*
 * Reads a list of years in two steps: ParseYearList cuts the text into pieces and has SpanOf turn
 * each into a span, then ChosenYears matches the spans against the years that have an index file.
 * Both return either their result or a message for the user, so a caller must test which of the
 * two it holds. Parsing ends at the first fault, while single years without a file are gathered
 * into one message.
 */
#include "program/year_list.h"

#include <algorithm>

#include "text/escaped.h"

namespace zok {
namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view Grammar =
    ": years are 1977 to 2000, a range as 1990-1995, or ALL, separated by commas or blanks";

bool IsBlank(char c) { return Blanks.find(c) != std::string_view::npos; }

// A year of four digits, or 0.
int YearOf(std::string_view text) {
  // The four-digit test keeps std::stoi from throwing. "0000" passes it and still gives 0, so it
  // is refused as a bad year too.
  if (text.size() != 4 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::stoi(std::string(text));
}

bool EqualsIgnoringCase(std::string_view text, std::string_view capitals) {
  return text.size() == capitals.size() && std::equal(text.begin(), text.end(), capitals.begin(), [](char a, char b) {
           return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
         });
}

// One piece: ALL, a year or a range of years.
std::variant<YearSpan, std::string> SpanOf(std::string_view piece, bool utf8) {
  if (EqualsIgnoringCase(piece, "ALL")) return YearSpan{};
  // Without a dash, find gives npos and the first substr takes the whole piece. "1990-" leaves an
  // empty second year and "1990-95" a short one; both give 0 and are refused.
  const std::size_t dash = piece.find('-');
  const int first = YearOf(piece.substr(0, dash));
  const int last = dash == std::string_view::npos ? first : YearOf(piece.substr(dash + 1));
  if (first == 0 || last == 0) return "bad year " + Quoted(piece, utf8) + std::string(Grammar);
  for (const int year : {first, last}) {
    if (year < FirstIndexYear || year > LastIndexYear)
      return "year " + std::to_string(year) + " is out of range: the index files are of 1977 to 2000";
  }
  if (first > last) return "bad range " + Quoted(piece, utf8) + ": the earlier year comes first";
  // "1990-1990" stays a range although it covers one year; ChosenYears words its message by this
  // flag.
  return YearSpan{first, last, dash != std::string_view::npos};
}

}  // namespace

std::string YearsText(const std::vector<int>& years, std::string_view between) {
  std::string text;
  for (const int year : years) text.append(text.empty() ? "" : between).append(std::to_string(year));
  return text;
}

std::variant<std::vector<YearSpan>, std::string> ParseYearList(std::string_view list, bool utf8) {
  std::vector<YearSpan> spans;
  std::size_t at = 0;
  const auto skipBlanks = [&] {
    while (at < list.size() && IsBlank(list[at])) ++at;
  };
  skipBlanks();
  while (at < list.size()) {
    // A blank ends a piece as a comma does, so "1990 - 1995" is three pieces, and the lone dash is
    // refused.
    std::size_t end = at;
    while (end < list.size() && list[end] != ',' && !IsBlank(list[end])) ++end;
    // Blanks are already skipped, so an empty piece means a comma stands here, as in ",1990" or
    // "1990,,1991".
    if (end == at) return "bad year list " + Quoted(list, utf8) + ": a comma without a year before it";
    std::variant<YearSpan, std::string> span = SpanOf(list.substr(at, end - at), utf8);
    if (auto* wrong = std::get_if<std::string>(&span)) return std::move(*wrong);
    spans.push_back(std::get<YearSpan>(span));
    at = end;
    skipBlanks();
    if (at < list.size() && list[at] == ',') {
      ++at;
      skipBlanks();
      if (at == list.size()) return "bad year list " + Quoted(list, utf8) + ": a comma without a year after it";
    }
  }
  if (spans.empty()) spans.push_back(YearSpan{});
  return spans;
}

std::variant<std::vector<int>, std::string> ChosenYears(const std::vector<YearSpan>& spans,
                                                       const std::vector<int>& available) {
  std::vector<int> years;
  std::vector<int> missing;
  for (const YearSpan& span : spans) {
    // The half-open stretch from..to holds the available years inside the span. With files of
    // 1989, 1991 and 1996, the range 1990-1995 gives 1991 alone, and the gaps in it are not
    // reported.
    const auto from = std::lower_bound(available.begin(), available.end(), span.first);
    const auto to = std::upper_bound(available.begin(), available.end(), span.last);
    if (from == to && span.range)
      return "no index file of " + std::to_string(span.first) + " to " + std::to_string(span.last) +
             " (available years: " + YearsText(available, " ") + ")";
    if (from == to) missing.push_back(span.first);
    // A year written again moves to where it was written last.
    for (auto year = from; year != to; ++year) {
      std::erase(years, *year);
      years.push_back(*year);
    }
  }
  if (!missing.empty()) {
    // std::unique drops only equal neighbours, so the years are sorted first.
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    return "no index file for " + YearsText(missing, ", ") + " (available years: " + YearsText(available, " ") + ")";
  }
  return years;
}

}  // namespace zok
