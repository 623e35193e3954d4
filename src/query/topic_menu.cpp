/*
 * Shows the topic menu in two pages and turns the identifier typed into the topic's name in Query.
 * ChooseTopic loops over showing, reading and judging until TakeTopicCode accepts. That judgement
 * uses only ProgramState and writes nothing to the screen, so it also serves callers without a
 * menu.
 */
#include <cstdio>

#include "query/query.h"
#include "query/topic_menu.h"
#include "query/topic_table.h"
#include "text/text_ops.h"

namespace zok {
namespace {

constexpr std::string_view Heading = "        THE FOLLOWING TOPICS ARE AVAILABLE IN MOST YEARS:";
constexpr std::string_view Prompt =
    " Type the Two Digit Identifier for the Desired Topic and Press Enter:";

// Two entries on one row, the right one starting after the given width.
Text255 TwoColumns(const Text255& left, const Text255& right, std::size_t width) {
  // Pads with blanks up to the width; a left entry that is already as long is not cut and pushes
  // the right one along.
  Text255 row = left;
  while (row.Length() < width) row.Append(' ');
  return JoinText(row, right);
}

void WritePage(Context& context, bool first) {
  Io& io = context.io;
  TextChannel& monitor = context.state.Monitor;
  context.console.screen().ClearScreen();
  io.WriteLine(monitor, Heading, first ? Step::FirstTopicPageHeading : Step::SecondTopicPageHeading);
  if (first) {
    // Row k pairs topic k with k + 21, so the page holds 1 to 42, read down the columns.
    for (int k = 1; k <= 21; ++k)
      io.WriteLine(monitor,
                   TwoColumns(TopicEntry(k, TopicMenuText(k)), TopicEntry(k + 21, TopicMenuText(k + 21)), 39),
                   Step::FirstTopicPageRow);
  } else {
    // The right column runs from 64 to 70 and names no topics.
    for (int k = 43; k <= 49; ++k)
      io.WriteLine(monitor, TwoColumns(TopicEntry(k, TopicMenuText(k)), TopicEntry(k + 21, "Not Used"), 38),
                   Step::SecondTopicPageTwoColumnRow);
    for (int k = 50; k <= TopicCount; ++k)
      io.WriteLine(monitor, TopicEntry(k, TopicMenuText(k)), Step::SecondTopicPageOneColumnRow);
  }
  io.WriteLine(monitor, "", first ? Step::FirstTopicPageBlankLine : Step::SecondTopicPageBlankLine);
  io.WriteLine(monitor, first ? " Press ENTER to go to Next Page or -" : " Press ENTER to return to Previous Page or -",
               first ? Step::FirstTopicPageHint : Step::SecondTopicPageHint);
  io.WritePrompt(monitor, Prompt, first ? Step::FirstTopicPagePrompt : Step::SecondTopicPagePrompt);
}

// The topic number of an identifier: its low 16 bits.
IntConversion TopicNumber(const Text6& code) {
  const IntConversion converted = TextToInt(code);
  return {static_cast<std::int16_t>(converted.value), converted.errorPosition};
}

// The code stays in TopicCode for TakeTopicCode to judge; the number returned serves only to
// decide on turning the page.
IntConversion ReadTopicCode(Context& context, Step step) {
  context.io.ReadLine(context.state.Keyboard, context.state.TopicCode);
  context.io.CheckIO(step);
  return TopicNumber(context.state.TopicCode);
}

}  // namespace

void ChooseTopic(Context& context) {
  ProgramState& s = context.state;
  for (;;) {
    WritePage(context, true);
    // Enter alone counts as 0 and turns the page, and so does "00". On the second page Enter
    // leaves the code empty, which is refused, and the loop returns to the first page.
    if (ReadTopicCode(context, Step::FirstTopicPageRead).value == 0) {
      WritePage(context, false);
      ReadTopicCode(context, Step::SecondTopicPageRead);
    }
    const TopicVerdict verdict = TakeTopicCode(s);
    if (verdict == TopicVerdict::Accepted) return;
    if (verdict == TopicVerdict::NotTwoDigits)
      context.io.WritePrompt(s.Monitor, " Must Be Two Digits: ", Step::TopicMustBeTwoDigits);
  }
}

TopicVerdict TakeTopicCode(ProgramState& s) {
  const IntConversion topic = TopicNumber(s.TopicCode);
  // The length is tested as well as the number, so "7" is refused where "07" passes. "-5" has two
  // characters and converts, and falls to the range check.
  if (s.TopicCode.Length() != 2 || topic.errorPosition != 0) return TopicVerdict::NotTwoDigits;
  if (topic.value < 1 || topic.value > TopicCount) return TopicVerdict::OutOfRange;
  // Topics count from 1 and the table from 0: "07" takes entry 6. The range check above keeps the
  // index inside the table.
  StoreText(s.Query, TopicTable[static_cast<std::size_t>(topic.value - 1)].name);
  return TopicVerdict::Accepted;
}

}  // namespace zok
