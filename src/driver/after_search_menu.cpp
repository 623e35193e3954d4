/*
 * Turns key presses after a search into the state that the next turn of the main loop starts from.
 * A keeps the kind of search and asks which half of it to change, N clears the modes and the
 * queued years and has the destination chosen again, and E clears Running, which ends the loop in
 * Main.
 */
#include "driver/driver.h"
#include "driver/steps.h"
#include "query/query.h"
#include "text/char_set.h"

namespace zok {
namespace {

const CharSet MenuKeys("AENaen");
const CharSet TopicOrYears("TYty");
const CharSet StringOrYears("SYsy");

// Keys outside the accepted set are dropped without a word, so LastKey only ever gets a valid
// answer here, in the case it was typed.
char ReadAnswer(Context& context, const CharSet& accepted) {
  char key = 0;
  do key = context.console.ReadKeystroke();
  while (!InCharSet(key, accepted));
  context.state.LastKey = key;
  return key;
}

// One follow-up question: the query or the years change, never both.
void SameMode(Context& context) {
  ProgramState& s = context.state;
  s.AppendReport = true;
  // Taken before the branches below rewrite TopicMode and StringMode; the question, its keys and
  // the new mode must all follow the same answer.
  const bool topicPass = TopicPass(s);
  s.RepeatTopic = topicPass;
  context.io.WriteLine(s.Monitor, topicPass ? "Change Topic or Change Year(s) ? Press T or Y "
                                            : "New String or New Year(s) ?  Press S or Y ",
                       Step::SameModeQuestion);
  const char key = ReadAnswer(context, topicPass ? TopicOrYears : StringOrYears);
  s.KindChosen = true;
  if (key == 'Y' || key == 'y') {
    s.TopicMode = false;
    s.StringMode = false;
    s.YearQueue.Clear();
    s.AskYears = true;
  } else {
    s.TopicMode = topicPass;
    s.StringMode = !topicPass;
    s.AskYears = false;
  }
}

void NewMode(Context& context) {
  ProgramState& s = context.state;
  ClearModes(s);
  s.YearQueue.Clear();
  ChooseDestination(context);
}

}  // namespace

void AfterSearchMenu(Context& context) {
  ProgramState& s = context.state;
  for (std::string_view line : {"FOR                         PRESS", "**************************  *****",
                                "Another Search Same Mode      A", "New Search Mode               N",
                                "Exit to DOS                   E"})
    context.io.WriteLine(s.Monitor, line, Step::AfterSearchMenuLine);
  const char key = ReadAnswer(context, MenuKeys);
  context.io.WriteLine(s.Monitor, "", Step::AfterSearchMenuAnswered);
  context.console.screen().ClearScreen();
  if (key == 'A' || key == 'a') {
    SameMode(context);
  } else if (key == 'N' || key == 'n') {
    NewMode(context);
  } else {
    // MenuKeys lets only six letters through, so this is E or e.
    s.Running = false;
  }
}

}  // namespace zok
