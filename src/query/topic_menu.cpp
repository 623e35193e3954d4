#include <cstdio>

#include "query/topic_menu.h"
#include "query/topic_table.h"
#include "text/text_ops.h"

namespace zok {
namespace {

constexpr std::string_view Heading = "        THE FOLLOWING TOPICS ARE AVAILABLE IN MOST YEARS:";
constexpr std::string_view Prompt =
    " Type the Two Digit Identifier for the Desired Topic and Press Enter:";

// "07 Hints and Kinks": the number with a leading zero, a blank, the text.
Text255 Entry(int number, std::string_view text) {
  const char digits[3] = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10), 0};
  return JoinText(JoinText(std::string_view(digits, 2), " "), text);
}

// Two entries on one row, the right one starting after the given width.
Text255 TwoColumns(const Text255& left, const Text255& right, std::size_t width) {
  Text255 row = left;
  while (row.Length() < width) row.Append(' ');
  return JoinText(row, right);
}

void WritePage(Context& context, bool first) {
  Io& io = context.io;
  TextChannel& monitor = context.state.Monitor;
  context.console.screen().ClearScreen();
  io.WriteLine(monitor, Heading);
  if (first) {
    for (int k = 1; k <= 21; ++k)
      io.WriteLine(monitor, TwoColumns(Entry(k, TopicMenuText(k)), Entry(k + 21, TopicMenuText(k + 21)), 39));
  } else {
    for (int k = 43; k <= 49; ++k)
      io.WriteLine(monitor, TwoColumns(Entry(k, TopicMenuText(k)), Entry(k + 21, "Not Used"), 38));
    for (int k = 50; k <= TopicCount; ++k) io.WriteLine(monitor, Entry(k, TopicMenuText(k)));
  }
  io.WriteLine(monitor, "");
  io.WriteLine(monitor, first ? " Press ENTER to go to Next Page or -" : " Press ENTER to return to Previous Page or -");
  io.WritePrompt(monitor, Prompt);
}

// Reads the identifier; the topic number is its low 16 bits.
IntConversion ReadTopicCode(Context& context) {
  context.io.ReadLine(context.state.Keyboard, context.state.TopicCode);
  context.io.CheckIO();
  const IntConversion converted = TextToInt(context.state.TopicCode);
  return {static_cast<std::int16_t>(converted.value), converted.errorPosition};
}

}  // namespace

void ChooseTopic(Context& context) {
  ProgramState& s = context.state;
  for (;;) {
    WritePage(context, true);
    IntConversion topic = ReadTopicCode(context);
    if (topic.value == 0) {
      WritePage(context, false);
      topic = ReadTopicCode(context);
    }
    const bool twoCharacters = s.TopicCode.Length() == 2;
    if (!twoCharacters || topic.errorPosition != 0) {
      context.io.WritePrompt(s.Monitor, " Must Be Two Digits: ");
    } else if (topic.value >= 1 && topic.value <= TopicCount) {
      StoreText(s.Query, TopicTable[static_cast<std::size_t>(topic.value - 1)].name);
      return;
    }
  }
}

}  // namespace zok
