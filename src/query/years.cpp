/*
 * Settles which years are searched, leaving them in YearQueue as four-character years with one
 * character between. ChooseYears takes the saved list when AskYears is off; as long as the queue
 * is empty it prompts, normalises the answer and checks each year against YearCatalogue. A year
 * not found there empties the queue, which brings the prompt back.
 */
#include "query/query.h"
#include "text/text_ops.h"

namespace zok {
namespace {

void AskForYears(Context& context) {
  ProgramState& s = context.state;
  Io& io = context.io;
  io.WriteLine(s.Monitor, "Enter the years you wish to search, or ALL, or press RETURN for ALL the years.",
               Step::YearsRequest);
  io.WriteLine(s.Monitor, "Separate the years by a space or comma, ", Step::YearsSeparators);
  io.WriteLine(s.Monitor, "Example:", Step::YearsExample);
  io.WriteText(s.Monitor, "         ");
  const int count = YearCount(s.YearCatalogue);
  for (int i = 1; i <= count; ++i) {
    io.WriteText(s.Monitor, CatalogueYear(s.YearCatalogue, i));
    if (i < count) io.WriteChar(s.Monitor, ',');
  }
  io.EndLine(s.Monitor);
  io.CheckIO(Step::YearsExampleList);
  io.WritePrompt(s.Monitor, "Enter years or press RETURN for ALL : ", Step::YearsPrompt);
  io.ReadLine(s.Keyboard, s.YearQueue);
  io.CheckIO(Step::YearsRead);
}

bool Available(const Text255& catalogue, const Text255& piece) {
  const int count = YearCount(catalogue);
  for (int i = 1; i <= count; ++i) {
    if (TextEquals(piece, CatalogueYear(catalogue, i))) return true;
  }
  return false;
}

void RejectYears(Context& context) {
  ProgramState& s = context.state;
  context.console.screen().ClearScreen();
  context.io.WriteLine(s.Monitor, "YOU HAVE ENTERED A YEAR WHICH IS NOT AVAILABLE IN THIS PROGRAM VERSION.",
                       Step::UnavailableYearWarning);
  context.io.WriteLine(s.Monitor, "", Step::UnavailableYearBlankLine);
  context.io.WriteLine(s.Monitor, JoinText("Available years are:", s.YearCatalogue), Step::UnavailableYearCatalogue);
  // The empty queue is what makes the loop in ChooseYears ask again.
  s.YearQueue.Clear();
}

}  // namespace

void ChooseYears(Context& context) {
  ProgramState& s = context.state;
  if (!s.AskYears) s.YearQueue = s.SavedYears;
  while (s.YearQueue.Empty()) {
    AskForYears(context);
    TakeYearList(s);
    ForEachUnavailableYear(s.YearQueue, s.YearCatalogue, [&](const Text255&) { RejectYears(context); });
  }
  context.console.screen().ClearScreen();
}

void TakeYearList(ProgramState& s) {
  UpperText(s.YearQueue);
  // This must come before the check: the word ALL would otherwise be cut up as if it were years.
  if (TextEquals(s.YearQueue, "ALL") || s.YearQueue.Empty()) s.YearQueue = s.YearCatalogue;
  s.SavedYears = s.YearQueue;
}

// Walks a copy of the list from its end, four characters a year and one
// between, so that each may empty the list itself.
void ForEachUnavailableYear(const Text255& list, const Text255& catalogue,
                            const std::function<void(const Text255& piece)>& each) {
  Text255 rest = list;
  while (!rest.Empty()) {
    // With "1990,1991" n is 9: the piece starts at 6, and the first 4 characters remain for the
    // next round.
    const auto n = static_cast<std::int16_t>(rest.Length());
    const Text255 piece = SubText(rest, static_cast<std::int16_t>(n - 3), 4);
    rest = SubText(rest, 1, static_cast<std::int16_t>(n - 5));
    if (!Available(catalogue, piece)) each(piece);
  }
}

// The last year has no separator after it, hence the + 1: 9 characters give 10 / 5 = 2 years, and
// an empty catalogue gives 0.
int YearCount(const Text255& catalogue) { return (static_cast<int>(catalogue.Length()) + 1) / 5; }

// Counts i from 1, so year 2 starts at character 6.
Text255 CatalogueYear(const Text255& catalogue, int i) {
  return SubText(catalogue, static_cast<std::int16_t>(5 * i - 4), 4);
}

}  // namespace zok
