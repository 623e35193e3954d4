#include "driver/driver.h"
#include "query/query.h"
#include "text/char_set.h"

namespace zok {
namespace {

const CharSet MenuKeys("AENaen");
const CharSet TopicOrYears("TYty");
const CharSet StringOrYears("SYsy");

char ReadAnswer(Context& context, const CharSet& accepted) {
  char key = 0;
  do key = context.console.ReadKeystroke();
  while (!InCharSet(key, accepted));
  context.state.LastKey = key;
  return key;
}

void NewYears(ProgramState& s) {
  s.KindChosen = true;
  s.TopicMode = false;
  s.StringMode = false;
  s.YearQueue.Clear();
  s.AskYears = true;
}

void SameMode(Context& context) {
  ProgramState& s = context.state;
  s.AppendReport = true;
  if (s.TopicMode || s.RepeatTopic) {
    s.RepeatTopic = true;
    context.io.WriteLine(s.Monitor, "Change Topic or Change Year(s) ? Press T or Y ");
    const char key = ReadAnswer(context, TopicOrYears);
    if (key == 'Y' || key == 'y') {
      NewYears(s);
    } else {
      s.KindChosen = true;
      s.TopicMode = true;
      s.StringMode = false;
      s.AskYears = false;
    }
  } else {
    s.RepeatTopic = false;
    context.io.WriteLine(s.Monitor, "New String or New Year(s) ?  Press S or Y ");
    const char key = ReadAnswer(context, StringOrYears);
    if (key == 'Y' || key == 'y') {
      NewYears(s);
    } else {
      s.KindChosen = true;
      s.TopicMode = false;
      s.StringMode = true;
      s.AskYears = false;
    }
  }
}

void NewMode(Context& context) {
  ProgramState& s = context.state;
  s.KindChosen = s.TopicMode = s.StringMode = s.ToFile = s.RepeatTopic = s.AppendReport = false;
  s.YearQueue.Clear();
  ChooseDestination(context);
}

}  // namespace

void AfterSearchMenu(Context& context) {
  ProgramState& s = context.state;
  for (std::string_view line : {"FOR                         PRESS", "**************************  *****",
                                "Another Search Same Mode      A", "New Search Mode               N",
                                "Exit to DOS                   E"})
    context.io.WriteLine(s.Monitor, line);
  const char key = ReadAnswer(context, MenuKeys);
  context.io.WriteLine(s.Monitor, "");
  context.console.screen().ClearScreen();
  if (key == 'A' || key == 'a') {
    SameMode(context);
  } else if (key == 'N' || key == 'n') {
    NewMode(context);
  } else {
    s.Running = false;
  }
}

}  // namespace zok
