// The dialogues that settle the destination, the search kind and query, and
// the years of the next search pass.
#pragma once

#include <cstdint>
#include <functional>

#include "program/context.h"
#include "text/bounded_text.h"

namespace zok {

// Asks for the monitor, the printer or a report file, and proves that the
// report file can be created.
void ChooseDestination(Context& context);
// Creates or empties the report file (or opens it for appending), and closes
// it. The opening and the closing are the caller's steps: the creation test
// and the announcement are told apart.
void TouchReportFile(Context& context, bool append, Step opened, Step closed);
// Asks for the search kind unless it is settled, then the topic or the string.
void ChooseQuery(Context& context);
// Reuses the saved years or asks for them until every one is available.
void ChooseYears(Context& context);

// How the topic menu judges the identifier typed.
enum class TopicVerdict : std::uint8_t { Accepted, NotTwoDigits, OutOfRange };
// Judges TopicCode as the menu does; an accepted one sets Query to the
// topic's name.
TopicVerdict TakeTopicCode(ProgramState& s);

// Takes YearQueue as typed at the years prompt: upper-cased, and ALL or
// nothing for every year of YearCatalogue; SavedYears keeps the list.
void TakeYearList(ProgramState& s);
// Calls each with every piece of the list, from its end, that is no year of
// the catalogue; the years prompt refuses the list then.
void ForEachUnavailableYear(const Text255& list, const Text255& catalogue,
                            const std::function<void(const Text255& piece)>& each);
// How many years the catalogue lists, and year i of them (1 to the count).
int YearCount(const Text255& catalogue);
Text255 CatalogueYear(const Text255& catalogue, int i);

}  // namespace zok
