// The searches and lists of the command line. The index files are found as
// the screens find them, on a console whose terminal shows nothing; each
// year is scanned into the bytes of the form asked for, and standard output
// takes them through the guard that keeps the index files.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "channel/channel_reader.h"
#include "channel/dos_path.h"
#include "command_line/command_line.h"
#include "command_line/years_side_by_side.h"
#include "console/null_terminal.h"
#include "driver/driver.h"
#include "driver/steps.h"
#include "program/checked_output.h"
#include "query/query.h"
#include "query/topic_table.h"
#include "scan/boolean_query.h"
#include "search/search.h"
#include "system/break_flag.h"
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

// The topic as the menu takes it, or the search string as the prompt does,
// read as a Boolean query where asked; what is wrong when the menu refuses
// the topic or the query cannot be read.
std::string TakeQuery(ProgramState& s, const CommandLine& line, std::optional<BooleanQuery>& boolean) {
  if (line.kind == RunKind::StringSearch) {
    StoreText(s.Query, line.query);
    UpperText(s.Query);
    if (!line.boolean) return {};
    auto compiled = BooleanQuery::Compile(line.query);
    if (const auto* wrong = std::get_if<BooleanQueryError>(&compiled))
      return "bad query " + Quoted(line.query, false) + ": " + wrong->Message();
    boolean = std::move(std::get<BooleanQuery>(compiled));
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
// An index file that is there, a plain file, but does not open for reading:
// its year, its name on disk and what the system said.
struct Unreadable {
  int year;
  std::string path;
  int error;
};

// The index files the catalogue found there but not opening that are plain
// files the system refuses to read: a search tells them as grep tells a file
// it cannot read, where the screens leave them out as if missing. Only those
// years are looked at again, for what the system says.
std::vector<Unreadable> UnreadableYears(System& system, const ProgramState& s) {
  std::vector<Unreadable> unreadable;
  for (int year = FirstIndexYear; year <= LastIndexYear; ++year) {
    if (!s.IndexRefused[static_cast<std::size_t>(year - FirstIndexYear)]) continue;
    const std::string path = HostPath(system, "ZOK" + std::to_string(year), NameForm::Bytes, LookUp::PlainFile);
    struct stat info;
    if (system.PathStatus(path.c_str(), info) != 0 || !S_ISREG(info.st_mode)) continue;
    const ReadOpening opened = OpenToRead(system, path);
    if (opened.fd >= 0) {
      system.Close(opened.fd);
      continue;
    }
    unreadable.push_back({year, path, opened.error});
  }
  return unreadable;
}

// The years of the list as YearQueue holds them, the last to search first;
// what is missing when a year has no index file. The chosen years that
// cannot be read are left out of the queue and kept in unreadable.
std::string TakeYears(ProgramState& s, const CommandLine& line, std::vector<Unreadable>& unreadable) {
  std::vector<int> available;
  for (int k = 1; k <= YearCount(s.YearCatalogue); ++k)
    available.push_back(std::stoi(std::string(CatalogueYear(s.YearCatalogue, k).View())));
  for (const Unreadable& year : unreadable) available.push_back(year.year);
  std::sort(available.begin(), available.end());
  const auto chosen = ChosenYears(line.years, available);
  if (const auto* missing = std::get_if<std::string>(&chosen)) return *missing;
  std::vector<int> readable;
  std::vector<Unreadable> told;
  for (const int year : std::get<std::vector<int>>(chosen)) {
    const auto found = std::find_if(unreadable.begin(), unreadable.end(), [&](const Unreadable& u) { return u.year == year; });
    if (found == unreadable.end()) {
      readable.push_back(year);
    } else {
      told.push_back(*found);
    }
  }
  unreadable = std::move(told);
  StoreText(s.YearQueue, YearsText(readable, " "));
  return {};
}

// Tells the chosen years that cannot be read, after the search of the
// others and in its order; gives the status the search then has: a
// failure, unless --quiet found something.
int TellUnreadable(const std::vector<Unreadable>& unreadable, const CommandLine& line, int status, std::FILE* err) {
  if (unreadable.empty()) return status;
  for (auto year = unreadable.rbegin(); year != unreadable.rend(); ++year)
    Tell(err, year->path + ": " + std::strerror(year->error));
  return line.form == OutputForm::Quiet && status == Found ? Found : FailureStatus;
}

// The limit message goes to standard error as one line: its lines, each
// without the blanks at its end, joined by one blank.
void TellLimit(int year, std::FILE* err) {
  std::string message;
  for (const Text255& line : LimitMessage(std::to_string(year))) {
    const std::string_view text = line.View();
    if (!message.empty()) message += ' ';
    message += text.substr(0, text.find_last_not_of(' ') + 1);
  }
  Tell(err, message);
}

// The locale's glyphs show the codes above 127 where its character set is
// the encoding, and on a terminal unless UTF-8 is chosen.
const CharsetGlyphs* LocaleGlyphs(const CommandLine& line, bool terminal) {
  if (!line.localeGlyphs || line.utf8 || !(line.inLocaleCharset || terminal)) return nullptr;
  return &*line.localeGlyphs;
}

// How a search writes its finds to standard output. A terminal gets no code
// that would act there (the glyphs where the locale shows them, the codes
// escaped elsewhere), and so does coloured output, which is made for one:
// only the marks of the found text act. Files and pipes get the codes in
// the encoding: as a report file holds them, in UTF-8 or in the locale's set.
FormStyle StyleFor(const ProgramState& s, const CommandLine& line, const BooleanQuery* boolean, int fd) {
  const bool terminal = ::isatty(fd) == 1;
  FormStyle style;
  style.form = line.form;
  if (line.kind == RunKind::TopicSearch) {
    style.query = {ScanQuery::Kind::Topic, s.TopicCode.View()};
  } else {
    style.query = {boolean != nullptr ? ScanQuery::Kind::Boolean : ScanQuery::Kind::String, s.Query.View(), boolean};
  }
  style.queryName = s.Query.View();
  style.end = line.crlf ? "\r\n" : "\n";
  if (line.directory) style.folder = *line.directory;
  style.color = line.form != OutputForm::Json && line.kind == RunKind::StringSearch &&
                ColorWanted(line.color, terminal, std::getenv("NO_COLOR"), std::getenv("TERM"));
  style.codes = {line.utf8 || (terminal && line.localeUtf8), terminal || style.color, LocaleGlyphs(line, terminal)};
  return style;
}

// Why standard output was not opened: the stream opens with no system
// call, so no error number is behind it; the index file it is on is named,
// as the shell may have found it by another name.
std::string StandardOutputRefused(Io& io, std::uint16_t code) {
  const std::string index = io.KeptFileOf(io.StreamDescriptor());
  const std::string file = std::string(StandardOutput) + (index.empty() ? "" : " is the index file " + index);
  return RunTimeErrorExplanation(code, 0, file);
}

// Standard output is attached as the report file and opened as one before
// any mode writes to it, so that it is never an index file; the result code.
std::uint16_t OpenStandardOutput(Context& context, std::FILE* out) {
  TextChannel& report = context.state.ReportFile;
  std::fflush(out);
  context.io.AttachStream(StandardOutput, ::fileno(out));
  context.io.BindChannel(report, StandardOutput);
  context.io.OpenForWriting(report);
  if (report.mode == ChannelMode::Writing) context.io.CloseChannel(report);
  return context.io.LastIOResult();
}

// The years' bytes into standard output, opened through the guard for
// each year before its first byte, and what each year tells on standard
// error after its bytes.
class StandardOutputYears final : public YearWriter {
 public:
  StandardOutputYears(Io& io, TextChannel& channel, std::FILE* err) : io_(io), channel_(channel), err_(err) {}

  bool Write(std::string_view bytes) override {
    if (!open_) {
      io_.BindChannel(channel_, StandardOutput);
      io_.OpenForAppending(channel_);
      open_ = true;
      if (!Checked()) return false;
    }
    io_.WriteText(channel_, bytes);
    return Checked();
  }

  bool Over(int year, const YearOutcome& outcome) override {
    if (open_) {
      open_ = false;
      if (channel_.mode == ChannelMode::Writing) io_.CloseChannel(channel_);
      if (!Checked()) return false;
    }
    if (outcome.fault) std::rethrow_exception(outcome.fault);
    if (outcome.failure.code != 0) return Failed(FailureText(outcome.failure, year));
    if (outcome.stopRequested) return Failed("stopped by a stop request");
    if (outcome.limit) TellLimit(year, err_);
    found_ = found_ || outcome.found;
    return !outcome.last;
  }

  int Status() const { return status_ != 0 ? status_ : found_ ? Found : NothingFound; }

 private:
  // Whether the last step on standard output went well; told when not.
  bool Checked() {
    const std::uint16_t code = io_.LastIOResult();
    if (code == 0) return true;
    if (io_.StreamError() != 0) {
      status_ = TellWriteError(err_, Program, io_.StreamError());
      return false;
    }
    return Failed(StandardOutputRefused(io_, code));
  }
  bool Failed(const std::string& what) {
    Tell(err_, what);
    status_ = FailureStatus;
    return false;
  }

  Io& io_;
  TextChannel& channel_;
  std::FILE* err_;
  bool open_ = false;
  bool found_ = false;
  int status_ = 0;
};

// The years of YearQueue in the order the pass searches them: from its end.
std::vector<int> YearsInOrder(const ProgramState& s) {
  std::vector<int> years;
  const std::string_view queue = s.YearQueue.View();
  for (std::size_t end = queue.size(); end >= 4; end = end >= 5 ? end - 5 : 0)
    years.push_back(std::stoi(std::string(queue.substr(end - 4, 4))));
  return years;
}

// The threads asked for, or as many as the years are worth.
unsigned ThreadsFor(const ProgramState& s, const CommandLine& line, const std::vector<int>& years) {
  if (line.threads != 0) return std::min<unsigned>(line.threads, static_cast<unsigned>(years.size()));
  std::vector<std::uint64_t> sizes;
  for (const int year : years) sizes.push_back(s.IndexBytes[static_cast<std::size_t>(year - FirstIndexYear)]);
  return ThreadsForYears(sizes, Processors());
}

// One search over the years, into standard output. A stop request is taken
// down once every thread has ended.
int Search(Context& context, System& system, OpenedYears& opened, const CommandLine& line, const BooleanQuery* boolean,
           std::FILE* out, std::FILE* err) {
  const ProgramState& s = context.state;
  const FormStyle style = StyleFor(s, line, boolean, ::fileno(out));
  const std::vector<int> years = YearsInOrder(s);
  StandardOutputYears writer(context.io, context.state.ReportFile, err);
  SearchSideBySide({system, style, &opened}, years, ThreadsFor(s, line, years), writer);
  if (BreakRequested()) ClearBreak();
  return writer.Status();
}

// The catalogue's openings of the index files, held for the search, which
// then opens none of them again. The guard looks the kept names up once for
// the first check of standard output, and each year opens the plain file
// its name found there; a name that finds none is a missing year, as the
// year's search would find it.
CatalogueOpening HoldingOpenings(Io& io, OpenedYears& opened, std::FILE* out) {
  return [&io, &opened, out, found = std::vector<KeptFiles::PlainFile>()](int year, std::string_view name,
                                                                           std::uint64_t& bytes) mutable {
    if (found.empty()) found = io.KeptPlainFiles(::fileno(out));
    const auto file =
        std::find_if(found.begin(), found.end(), [&](const KeptFiles::PlainFile& kept) { return kept.name == name; });
    return opened.Open(year, file == found.end() ? std::string() : file->path, bytes);
  };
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
  Tell(err, NoIndexFilesLine(line.directory ? Quoted(*line.directory, line.localeUtf8)
                                            : std::string("the current directory")));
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
  std::optional<BooleanQuery> boolean;
  if (Searches(line)) {
    if (const std::string wrong = TakeQuery(s, line, boolean); !wrong.empty()) return TellUsageError(err, wrong);
  }
  if (!EnterDirectory(system, line, err)) return FailureStatus;
  StartConsole(context);
  OpenedYears opened(system);
  BuildCatalogue(context, HoldingOpenings(context.io, opened, out));
  if (const std::uint16_t refused = OpenStandardOutput(context, out); refused != 0) {
    Tell(err, StandardOutputRefused(context.io, refused));
    return FailureStatus;
  }
  if (const std::optional<int> answered = AnswerAtOnce(line, out, err)) return *answered;
  if (line.kind == RunKind::ListTopics) return ListTopics(out, err);
  std::vector<Unreadable> unreadable = UnreadableYears(system, s);
  if (YearCount(s.YearCatalogue) == 0 && (unreadable.empty() || line.kind == RunKind::ListYears))
    return TellNoIndexFiles(line, err);
  if (line.kind == RunKind::ListYears) return ListYears(s, out, err);
  if (const std::string missing = TakeYears(s, line, unreadable); !missing.empty()) {
    Tell(err, missing);
    return FailureStatus;
  }
  const int status = s.YearQueue.Empty() ? NothingFound
                                         : Search(context, system, opened, line, boolean ? &*boolean : nullptr, out,
                                                  err);
  return status == FailureStatus ? status : TellUnreadable(unreadable, line, status, err);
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
                                     std::string_view localeCharset) {
  const CommandLine line = ParseCommandLine(argc, argv, localeCharset);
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
