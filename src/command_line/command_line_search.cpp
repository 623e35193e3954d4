// The searches from the command line: the same routines as the screens, on a
// console whose terminal shows nothing, with standard output playing the
// report file of one search pass, or taking the finds in another form.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "command_line/command_line_output.h"
#include "command_line/year_pool.h"
#include "console/null_terminal.h"
#include "driver/driver.h"
#include "driver/steps.h"
#include "query/query.h"
#include "query/topic_table.h"
#include "search/search.h"
#include "system/host_system.h"
#include "text/text_ops.h"

namespace zok {
namespace {

constexpr int Found = 0;
constexpr int NothingFound = 1;
constexpr std::string_view Program = "zoksearch";

// The report file's name while standard output plays it. Only a
// command-line search attaches a stream to it, so no path typed at the
// screens can reach standard output.
constexpr std::string_view StandardOutput = "standard output";

void Tell(std::FILE* err, std::string_view what) {
  PutText(err, std::string(Program) + ": " + std::string(what) + "\n");
}

int ListTopics(std::FILE* out, std::FILE* err) {
  CheckedOutput checked(out);
  for (int k = 1; k <= TopicCount && !checked.Failed(); ++k)
    checked.Put(std::string(TopicEntry(k, TopicTable[static_cast<std::size_t>(k - 1)].name).View()) + "\n");
  return Delivered(checked, err, Program, Found);
}

// The years in the order of the listing screen, one a line.
int ListYears(const ProgramState& s, std::FILE* out, std::FILE* err) {
  CheckedOutput checked(out);
  for (int k = 1; k <= YearCount(s.YearCatalogue) && !checked.Failed(); ++k)
    checked.Put(std::string(CatalogueYear(s.YearCatalogue, k).View()) + "\n");
  return Delivered(checked, err, Program, Found);
}

// The topic as the menu takes it, or the search string as the prompt does;
// what is wrong when the menu refuses the topic.
std::string TakeQuery(ProgramState& s, const CommandLine& line) {
  if (line.kind == RunKind::StringSearch) {
    StoreText(s.Query, line.query);
    UpperText(s.Query);
    return {};
  }
  s.TopicMode = true;
  StoreText(s.TopicCode, line.query);
  if (TakeTopicCode(s) == TopicVerdict::Accepted) return {};
  return "bad topic " + Quoted(line.query, line.localeUtf8) +
         ": a topic is two digits 01 to 63 (see --list-topics)";
}

// The years of the list as YearQueue holds them, the last to search first;
// what is missing when a year has no index file.
std::string TakeYears(ProgramState& s, const CommandLine& line) {
  std::vector<int> available;
  for (int k = 1; k <= YearCount(s.YearCatalogue); ++k)
    available.push_back(std::stoi(std::string(CatalogueYear(s.YearCatalogue, k).View())));
  const auto chosen = ChosenYears(line.years, available);
  if (const auto* missing = std::get_if<std::string>(&chosen)) return *missing;
  StoreText(s.YearQueue, YearsText(std::get<std::vector<int>>(chosen), " "));
  return {};
}

// The limit message goes to standard error as one line: its lines, each
// without the blanks at its end, joined by one blank.
void TellLimit(const ProgramState& s, std::FILE* err) {
  std::string message;
  for (const Text255& line : LimitMessage(s)) {
    const std::string_view text = line.View();
    if (!message.empty()) message += ' ';
    message += text.substr(0, text.find_last_not_of(' ') + 1);
  }
  Tell(err, message);
}

// A terminal gets no code that would act there: the glyphs in UTF-8 where
// the locale takes them, the codes escaped elsewhere. Files and pipes get
// the bytes as a report file holds them.
StreamForm StreamFormFor(const CommandLine& line, int fd, bool marked) {
  const bool terminal = ::isatty(fd) == 1;
  return {line.crlf, line.utf8 || (terminal && line.localeUtf8), terminal, marked};
}

// The finds go out as the line asks: the report through the channels, a
// highlighted report or another form through the found lines.
struct Forms {
  std::unique_ptr<FoundOutput> found;
  LineStyle style;
};

Forms FormsFor(Context& context, const CommandLine& line, CheckedOutput& out) {
  Forms forms;
  const int fd = ::fileno(out.stream());
  const bool color = line.form != OutputForm::Json && line.kind == RunKind::StringSearch &&
                     ColorWanted(line.color, ::isatty(fd) == 1, std::getenv("NO_COLOR"), std::getenv("TERM"));
  forms.style.end = line.crlf ? "\r\n" : "\n";
  forms.style.shown = StreamFormFor(line, fd, color);
  if (color) forms.style.highlight = context.state.Query.View();
  if (line.form != OutputForm::Report) {
    forms.found = MakeFoundOutput(line.form, out, forms.style);
  } else if (color) {
    forms.found = MakeHighlightedReport(context, forms.style);
  }
  return forms;
}

// Standard output is attached as the report file and opened as one before
// any mode writes to it, so that it is never an index file; the result code.
// A report search attaches it again in the form it writes.
std::uint16_t OpenStandardOutput(Context& context, std::FILE* out) {
  TextChannel& report = context.state.ReportFile;
  std::fflush(out);
  context.io.AttachStream(StandardOutput, ::fileno(out), {});
  context.io.BindChannel(report, StandardOutput);
  context.io.OpenForWriting(report);
  if (report.mode == ChannelMode::Writing) context.io.CloseChannel(report);
  return context.io.LastIOResult();
}

// The pass over the years: a report that no form rewrites on as many cores
// as the set is worth.
void SearchYears(Context& context, System& system, const Forms& forms, std::FILE* err) {
  ProgramState& s = context.state;
  const YearEnd yearEnd = [&](const ProgramState& year, std::FILE* to) {
    if (!Completed(year)) TellLimit(year, to);
    if (forms.found) forms.found->EndYear(year);
  };
  if (const unsigned threads = forms.found ? 1 : ThreadsForYears(s); threads > 1) {
    SideBySidePass(context, system, threads, yearEnd, err);
  } else {
    SearchPass(context, [&] { yearEnd(s, err); });
  }
}

// One search pass over the years, into standard output.
int Search(Context& context, System& system, const CommandLine& line, std::FILE* out, std::FILE* err) {
  ProgramState& s = context.state;
  CheckedOutput checked(out);
  const Forms forms = FormsFor(context, line, checked);
  context.foundLines = forms.found.get();
  if (line.form == OutputForm::Report) {
    std::fflush(out);
    context.io.AttachStream(StandardOutput, ::fileno(out), forms.style.shown);
    StoreText(s.Destination, StandardOutput);
    s.ToFile = true;
  }
  try {
    SearchYears(context, system, forms, err);
  } catch (const FirstFind&) {
    // The index file of the year the search ended in.
    context.io.LetGoOfFiles();
    return Delivered(checked, err, Program, Found);
  } catch (const OutputRefused&) {
    context.io.LetGoOfFiles();
    return Delivered(checked, err, Program, FailureStatus);
  } catch (const ProgramStop& stop) {
    if (context.io.StreamError() != 0) return TellWriteError(err, Program, context.io.StreamError());
    // A read error is told as grep tells it.
    if (const std::string readFailure = context.io.ReadFailure(); !readFailure.empty()) {
      Tell(err, "read error: " + readFailure);
      return FailureStatus;
    }
    Tell(err, stop.explanation.empty() ? "stopped with exit code " + std::to_string(stop.exitCode)
                                       : stop.explanation);
    return FailureStatus;
  }
  return Delivered(checked, err, Program, s.AnyReported ? Found : NothingFound);
}

// Where the index files are looked for; false, told on err, when the
// directory cannot be entered.
bool EnterDirectory(System& system, const CommandLine& line, std::FILE* err) {
  if (!line.directory) return true;
  const int changed = system.ChangeDirectory(line.directory->c_str());
  if (changed == 0) return true;
  const std::string directory = Quoted(*line.directory, line.localeUtf8);
  Tell(err, "cannot enter the directory " + directory + ": " + std::strerror(-changed));
  return false;
}

// Without an index file a search has nothing to do; where the samples lie
// tells a new user what to try.
int TellNoIndexFiles(const CommandLine& line, std::FILE* err) {
  Tell(err, "no index files ZOK1977 to ZOK2000 in " +
                (line.directory ? Quoted(*line.directory, line.localeUtf8) : std::string("the current directory")) +
                "; sample index files are in " ZOK_SAMPLES_INSTALL_DIR);
  return line.kind == RunKind::ListYears ? NothingFound : FailureStatus;
}

bool Searches(const CommandLine& line) {
  return line.kind == RunKind::StringSearch || line.kind == RunKind::TopicSearch;
}

// Every mode finds the index files first: what it writes to standard
// output must not go into one of them.
int Run(Context& context, System& system, const CommandLine& line, std::FILE* out, std::FILE* err) {
  ProgramState& s = context.state;
  if (!line.error.empty()) return TellUsageError(err, line.error);
  if (Searches(line)) {
    if (const std::string wrong = TakeQuery(s, line); !wrong.empty()) return TellUsageError(err, wrong);
  }
  if (!EnterDirectory(system, line, err)) return FailureStatus;
  StartConsole(context);
  BuildCatalogue(context);
  if (const std::uint16_t refused = OpenStandardOutput(context, out); refused != 0) {
    // The stream opens with no system call, so no error number is behind it.
    Tell(err, RunTimeErrorExplanation(refused, 0, StandardOutput));
    return FailureStatus;
  }
  if (const std::optional<int> answered = AnswerAtOnce(line, out, err)) return *answered;
  if (line.kind == RunKind::ListTopics) return ListTopics(out, err);
  if (YearCount(s.YearCatalogue) == 0) return TellNoIndexFiles(line, err);
  if (line.kind == RunKind::ListYears) return ListYears(s, out, err);
  if (const std::string missing = TakeYears(s, line); !missing.empty()) {
    Tell(err, missing);
    return FailureStatus;
  }
  return Search(context, system, line, out, err);
}

}  // namespace

int RunCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err, System& system) {
  return ReportingInternalFailures(err, FailureStatus, [&] {
    NullTerminal terminal;
    const auto context = std::make_unique<Context>(terminal, system, Settings{});
    return Run(*context, system, line, out, err);
  });
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                                     bool localeUtf8) {
  const CommandLine line = ParseCommandLine(argc, argv, localeUtf8);
  if (out == nullptr && line.error.empty() && line.kind != RunKind::Screens) {
    Tell(err, "standard output is closed");
    return FailureStatus;
  }
  HostSystem system;
  if (line.kind == RunKind::Screens && line.error.empty()) {
    if (!EnterDirectory(system, line, err)) return FailureStatus;
    return std::nullopt;
  }
  // Standard output past the file size limit fails as a write, told and
  // exit 2, rather than ending the search by the signal unexplained.
  std::signal(SIGXFSZ, SIG_IGN);
  return RunCommandLine(line, out, err, system);
}

}  // namespace zok
