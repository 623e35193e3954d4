// The year list of the command line: years, ranges and ALL, separated by a
// comma, blanks, or a comma and blanks. The screens' years prompt keeps its
// own rules (query/years.cpp).
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zok {

inline constexpr int FirstIndexYear = 1977;
inline constexpr int LastIndexYear = 2000;

// One piece of the list: a year (first == last, not a range), a range, or
// ALL (the range of every year).
struct YearSpan {
  int first = FirstIndexYear;
  int last = LastIndexYear;
  bool range = true;
  bool operator==(const YearSpan&) const = default;
};

// The pieces as written, or what is wrong (a usage error), quoting the list
// as a UTF-8 text or as bytes. An empty list, or one of blanks alone, is ALL.
std::variant<std::vector<YearSpan>, std::string> ParseYearList(std::string_view list, bool utf8);
// The years as text, with between standing between each two.
std::string YearsText(const std::vector<int>& years, std::string_view between);

// The years to search in the order the list wrote them, each once, where
// the last one written is searched first; or what is missing: a year
// without an index file, or a range without any. available is ascending.
std::variant<std::vector<int>, std::string> ChosenYears(const std::vector<YearSpan>& spans,
                                                       const std::vector<int>& available);

}  // namespace zok
