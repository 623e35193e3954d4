// The searches from the command line: the same routines as the screens, on a
// console whose terminal shows nothing, with standard output playing the
// report file of one search pass.
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "channel/host_system.h"
#include "console/null_terminal.h"
#include "driver/driver.h"
#include "driver/steps.h"
#include "query/query.h"
#include "query/topic_table.h"
#include "search/search.h"
#include "text/text_ops.h"

namespace zok {
namespace {

constexpr int Found = 0;
constexpr int NothingFound = 1;
constexpr int Failure = 2;

// The report file's name while standard output plays it. Only a
// command-line search attaches a stream to it, so no path typed at the
// screens can reach standard output.
constexpr std::string_view StandardOutput = "standard output";

void Tell(std::FILE* err, std::string_view what) { PutText(err, "zoksearch: " + std::string(what) + "\n"); }

// The status of a list once it is written; a list that standard output did
// not take is a failure.
int Listed(std::FILE* out, std::FILE* err) {
  if (std::fflush(out) == 0 && std::ferror(out) == 0) return Found;
  Tell(err, RunTimeErrorExplanation(ResultCodeFor(errno, Operation::Write), StandardOutput));
  return Failure;
}

int ListTopics(std::FILE* out, std::FILE* err) {
  for (int k = 1; k <= TopicCount; ++k)
    PutText(out, std::string(TopicEntry(k, TopicTable[static_cast<std::size_t>(k - 1)].name).View()) + "\n");
  return Listed(out, err);
}

// The years in the order of the listing screen, one a line.
int ListYears(const ProgramState& s, std::FILE* out, std::FILE* err) {
  for (int k = 1; k <= YearCount(s.YearCatalogue); ++k)
    PutText(out, std::string(CatalogueYear(s.YearCatalogue, k).View()) + "\n");
  return Listed(out, err);
}

bool FourDigits(std::string_view piece) {
  return piece.size() == 4 && piece.find_first_not_of("0123456789") == std::string_view::npos;
}

// The characters of the user's locale are UTF-8.
bool Utf8Locale() {
  const locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return false;
  const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, user), "UTF-8") == 0;
  ::freelocale(user);
  return utf8;
}

// A terminal gets no code that would act there: the glyphs in UTF-8 where
// the locale takes them, the codes escaped elsewhere. Files and pipes get
// the bytes as a report file holds them.
StreamForm OutputForm(const CommandLine& line, int fd) {
  const bool terminal = ::isatty(fd) == 1;
  return {line.crlf, line.utf8 || (terminal && Utf8Locale()), terminal};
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
  return "bad topic '" + line.query + "': a topic is two digits 01 to 63 (see --list-topics)";
}

// The years as the years prompt takes them; what is wrong when it would
// refuse them.
std::string TakeYears(ProgramState& s, const CommandLine& line) {
  StoreText(s.YearQueue, line.years);
  TakeYearList(s);
  std::vector<std::string> unavailable;
  bool malformed = false;
  ForEachUnavailableYear(s.YearQueue, s.YearCatalogue, [&](const Text255& piece) {
    malformed = malformed || !FourDigits(piece);
    unavailable.insert(unavailable.begin(), std::string(piece.View()));
  });
  if (malformed)
    return "bad year list '" + line.years + "': years of four digits, one blank or comma between them, or ALL";
  if (unavailable.empty()) return {};
  std::string years;
  for (const std::string& year : unavailable) years += (years.empty() ? "" : ", ") + year;
  return "no index file for " + years + " (available years: " + std::string(s.YearCatalogue.View()) + ")";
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

// One search pass over the years, into standard output.
int Search(Context& context, const CommandLine& line, std::FILE* out, std::FILE* err) {
  ProgramState& s = context.state;
  std::fflush(out);
  context.io.AttachStream(StandardOutput, ::fileno(out), OutputForm(line, ::fileno(out)));
  StoreText(s.Destination, StandardOutput);
  s.ToFile = true;
  try {
    SearchPass(context, [&] {
      if (!Completed(s)) TellLimit(s, err);
    });
  } catch (const ProgramStop& stop) {
    Tell(err, stop.explanation.empty() ? "stopped with exit code " + std::to_string(stop.exitCode)
                                       : stop.explanation);
    return Failure;
  }
  return s.AnyReported ? Found : NothingFound;
}

int Run(Context& context, System& system, const CommandLine& line, std::FILE* out, std::FILE* err) {
  ProgramState& s = context.state;
  if (line.kind == RunKind::ListTopics) return ListTopics(out, err);
  if (line.kind != RunKind::ListYears) {
    if (const std::string wrong = TakeQuery(s, line); !wrong.empty()) return TellUsageError(err, wrong);
  }
  if (const int changed = line.directory ? system.ChangeDirectory(line.directory->c_str()) : 0; changed < 0) {
    const std::uint16_t code = ResultCodeFor(-changed, Operation::Open, -changed == ENOENT);
    Tell(err, RunTimeErrorExplanation(code, *line.directory));
    return Failure;
  }
  StartConsole(context);
  BuildCatalogue(context);
  if (YearCount(s.YearCatalogue) == 0) {
    Tell(err, "no index files ZOK1977 to ZOK2000 in " +
                  (line.directory ? "'" + *line.directory + "'" : std::string("the current directory")));
    return line.kind == RunKind::ListYears ? NothingFound : Failure;
  }
  if (line.kind == RunKind::ListYears) return ListYears(s, out, err);
  if (const std::string wrong = TakeYears(s, line); !wrong.empty()) return TellUsageError(err, wrong);
  return Search(context, line, out, err);
}

}  // namespace

int RunCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err, System& system) {
  return ReportingInternalFailures(err, Failure, [&] {
    NullTerminal terminal;
    const auto context = std::make_unique<Context>(terminal, system, Settings{});
    return Run(*context, system, line, out, err);
  });
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  const CommandLine line = ParseCommandLine(argc, argv);
  if (out == nullptr && line.error.empty() && line.kind != RunKind::Screens) {
    Tell(err, "standard output is closed");
    return Failure;
  }
  if (const std::optional<int> answered = AnswerAtOnce(line, out, err)) return answered;
  if (line.kind == RunKind::Screens) return std::nullopt;
  // Standard output past the file size limit fails as a write, told and
  // exit 2, rather than ending the search by the signal unexplained.
  std::signal(SIGXFSZ, SIG_IGN);
  HostSystem system;
  return RunCommandLine(line, out, err, system);
}

}  // namespace zok
