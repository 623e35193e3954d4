/*
 * Asks whether to search by string or by topic and then gets the query itself. The answer lives in
 * flags of ProgramState: while KindChosen is set the question is skipped, and TopicMode and
 * StringMode decide which dialogue follows.
 */
#include "query/highlight.h"
#include "query/query.h"
#include "query/topic_menu.h"
#include "text/char_set.h"
#include "text/text_ops.h"

namespace zok {
namespace {

const CharSet Answers("STst");
const CharSet TopicAnswers("Tt");
const CharSet StringAnswers("Ss");

void AskSearchKind(Context& context) {
  ProgramState& s = context.state;
  while (!s.KindChosen) {
    WriteHighlighted(context, {{"Do you want Searchstring or Topic search ? Press ", false},
                               {"S ", true},
                               {"or ", false},
                               {"T", true}},
                     Step::SearchKindQuestion);
    // The last piece, "T", is high, and WriteHighlighted does not go back to low after it.
    context.console.screen().LowIntensity();
    s.LastKey = context.console.ReadKeystroke();
    if (InCharSet(s.LastKey, Answers)) s.KindChosen = true;
    if (InCharSet(s.LastKey, TopicAnswers)) s.TopicMode = true;
    if (InCharSet(s.LastKey, StringAnswers)) s.StringMode = true;
    context.console.screen().ClearScreen();
  }
}

void ReadSearchString(Context& context) {
  ProgramState& s = context.state;
  context.io.WriteLine(s.Monitor, "Type the word or string for which you wish to search.", Step::SearchStringRequest);
  context.io.WritePrompt(s.Monitor, "Search String: ", Step::SearchStringPrompt);
  // An empty line is read again without a new prompt, so Query is not empty afterwards.
  do {
    context.io.ReadLine(s.Keyboard, s.Query);
    context.io.CheckIO(Step::SearchStringRead);
  } while (s.Query.Empty());
  // Makes capitals of the letters, as the usage text promises for --string too.
  UpperText(s.Query);
}

}  // namespace

void ChooseQuery(Context& context) {
  AskSearchKind(context);
  if (context.state.TopicMode) ChooseTopic(context);
  if (context.state.StringMode) ReadSearchString(context);
}

}  // namespace zok
