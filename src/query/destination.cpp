/*
 * Settles where the results go and leaves the answer in ProgramState. One key picks the way: the
 * monitor and the printer are stored in Destination as the fixed words "output" and "LST", a
 * report file as its path with ToFile set. The printer is reached, and the report file created,
 * reopened and deleted, right at the choice, so that a bad destination shows before the search is
 * typed. Each of these steps is followed by CheckIO with a Step of its own.
 */
#include "query/highlight.h"
#include "query/query.h"
#include "text/char_set.h"
#include "text/text_ops.h"

namespace zok {
namespace {

// The key is tested as typed, so both cases are listed. A key in this set but in neither of the
// next two means the report file.
const CharSet Answers("FMPfmp");
const CharSet MonitorAnswers("Mm");
const CharSet PrinterAnswers("Pp");

// ExplainDefaultPath describes this file and drive in words, so the two must change together.
constexpr std::string_view DefaultPath = "a:\\zokzok.sch";

void AskQuestion(Context& context) {
  WriteHighlighted(context, {{"Direct output to ", false},
                             {"(M)", true},
                             {"onitor, ", false},
                             {"(P)", true},
                             {"rinter or ", false},
                             {"(F)", true},
                             {"ile. Press ", false},
                             {"M, P ", true},
                             {"or ", false},
                             {"F ", true},
                             {": ", false}},
                   Step::DestinationQuestion);
}

void ExplainDefaultPath(Context& context) {
  Io& io = context.io;
  TextChannel& monitor = context.state.Monitor;
  io.WriteLine(monitor, "", Step::DefaultPathBlankBefore);
  for (std::string_view line :
       {"The data will be written to a file called ZOKZOK.SCH on the A-Drive.",
        "If you are using the Program Disk in Drive-A, your data  will be written",
        "on the Program Disk. This is an accepted process.",
        "If you are using the Program Disk in a different drive than the A-Drive,",
        "you must have a formatted disk in the A-Drive with sufficient space for", "up to 45 kbytes."})
    io.WriteLine(monitor, line, Step::DefaultPathAdvice);
  io.WriteLine(monitor, "", Step::DefaultPathBlankAfter);
  io.WriteLine(monitor, "Press Any Key when the A-Drive is ready....", Step::DefaultPathPrompt);
  // Overwrites the F that led here; ChooseDestination has done with LastKey by then.
  context.state.LastKey = context.console.ReadKeystroke();
}

// Proves that the file can be created, and appended to as each year of the
// report will be, and leaves nothing behind: a file made without write
// permission (umask 0777) opens for writing once, when it is made.
void TestCreation(Context& context) {
  TouchReportFile(context, false, Step::CreationTestCreated, Step::CreationTestCreatedClosed);
  TouchReportFile(context, true, Step::CreationTestAppended, Step::CreationTestAppendedClosed);
  // A file that already stood under this name is gone after this, as the first opening emptied it.
  context.io.DeleteChannelFile(context.state.ReportFile);
  context.io.CheckIO(Step::CreationTestDeleted);
}

// A typed path longer than the destination holds would name another file
// once cut: it fails as a path that cannot be created, and nothing is
// created, emptied or deleted.
void RefuseCutPath(Context& context) {
  ProgramState& s = context.state;
  context.io.BindChannel(s.ReportFile, s.Destination);
  context.io.Fail(s.ReportFile, Code::PathNotFound);
  context.io.CheckIO(Step::CutReportPathRefused);
}

void ChooseReportFile(Context& context) {
  ProgramState& s = context.state;
  Io& io = context.io;
  for (std::string_view line : {"Enter a Path and a File Name.",
                                "The file name that you select will be overwritten if it currently exists.",
                                "DO NOT select a file name of a file that you do not want to lose."})
    io.WriteLine(s.Monitor, line, Step::ReportPathAdvice);
  io.WriteLine(s.Monitor, JoinText(JoinText("Press ENTER for default File Name \"", DefaultPath), "\"."),
               Step::ReportPathDefault);
  io.WritePrompt(s.Monitor, "Path:\\File Name: ", Step::ReportPathPrompt);
  io.ReadLine(s.Keyboard, s.Destination);
  io.CheckIO(Step::ReportPathRead);
  // Must come before TestCreation, which would empty and delete whatever file the shortened path
  // names.
  if (s.Keyboard.passedOver > 0) RefuseCutPath(context);
  // Enter alone leaves Destination empty, and the default path is filled in before the file is
  // tested.
  if (s.Destination.Empty()) {
    StoreText(s.Destination, DefaultPath);
    ExplainDefaultPath(context);
  }
  s.ToFile = true;
  TestCreation(context);
}

}  // namespace

void ChooseDestination(Context& context) {
  ProgramState& s = context.state;
  context.console.screen().ClearScreen();
  for (;;) {
    AskQuestion(context);
    s.LastKey = context.console.ReadKeystroke();
    context.io.WriteLine(s.Monitor, "", Step::DestinationAnswered);
    if (InCharSet(s.LastKey, Answers)) break;
  }
  // The monitor and printer branches leave ToFile as it stands, so it must be false on entry: with
  // it set, neither MonitorSelected nor PrinterSelected holds.
  if (InCharSet(s.LastKey, MonitorAnswers)) {
    StoreText(s.Destination, "output");
  } else if (InCharSet(s.LastKey, PrinterAnswers)) {
    StoreText(s.Destination, "LST");
    // Found now rather than after a whole search typed for it.
    context.io.ReachPrinter(s.Printer);
    context.io.CheckIO(Step::PrinterReached);
  } else {
    ChooseReportFile(context);
  }
}

void TouchReportFile(Context& context, bool append, Step opened, Step closed) {
  ProgramState& s = context.state;
  // Binds anew at each call, so the file touched is the one Destination names now.
  context.io.BindChannel(s.ReportFile, s.Destination);
  if (append) {
    context.io.OpenForAppending(s.ReportFile);
  } else {
    context.io.OpenForWriting(s.ReportFile);
  }
  context.io.CheckIO(opened);
  context.io.CloseChannel(s.ReportFile);
  context.io.CheckIO(closed);
}

}  // namespace zok
