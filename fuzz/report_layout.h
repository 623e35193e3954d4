// The layout of a report file or print job, for the targets' checks: whole
// years of search passes, each with its header, results taken from that
// year's index lines, and its end.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zok::fuzz {

// The article references of each year's index lines, by year.
using References = std::map<std::string, std::vector<std::string>>;

// Adds the references of an index file's lines to those of its year.
void AddReferences(References& references, const std::string& year, std::string_view bytes);

// The printer's year has an empty line before its "Completed" line, always.
enum class Output : std::uint8_t { ReportFile, Printer };

// Whether the query of a header line selects a reference: a search string
// does where the reference holds it.
using Selects = std::function<bool(const std::string& query, const std::string& reference)>;
bool HoldsString(const std::string& query, const std::string& reference);

// True when the lines (without their line ends) are whole years.
bool WholeYears(const std::vector<std::string>& lines, const References& references, Output output,
                const Selects& selects = HoldsString);

}  // namespace zok::fuzz
