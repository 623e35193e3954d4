#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channel/dos_path.h"
#include "channel/io_result.h"
#include "channel/kept_files.h"
#include "check/index_check.h"
#include "check/index_names.h"
#include "console/null_terminal.h"
#include "program/checked_output.h"
#include "program/command_words.h"
#include "program/version.h"
#include "system/host_system.h"
#include "text/escaped.h"

namespace zok {
namespace {

constexpr int Clean = 0;
constexpr int ProblemsFound = 1;
constexpr int NotChecked = FailureStatus;
constexpr std::string_view Program = "zokindex-check";

constexpr std::string_view UsageLine = "zokindex-check [--] [FILE | FOLDER | -]...";

constexpr std::string_view Usage =
    "Usage: zokindex-check [--] [FILE | FOLDER | -]...\n"
    "       zokindex-check -q | --quiet [--] [FILE | FOLDER | -]...\n"
    "       zokindex-check -h | --help | -V | --version\n"
    "\n"
    "Reads each ZOK index file as ZOK SEARCH reads it and reports the number of\n"
    "lines and what the searches cannot use: topic codes that are not 01 to 63,\n"
    "a letter or digit in the separator column, lines cut at 255 characters,\n"
    "lower-case letters in article references, a UTF-8 byte order mark, UTF-8\n"
    "or Latin-1 text instead of CP437, lone LF characters, control codes, and\n"
    "bytes after a Ctrl-Z that are never read. Each problem shows the lines and\n"
    "their text, with the command or the way to mend it.\n"
    "\n"
    "A FOLDER (the current one when nothing is named) is looked at as\n"
    "zoksearch looks at it: the years it finds there, every file it does not\n"
    "read though its name comes near an index file's (ZOK1990.TXT, zok_1990,\n"
    "ZOK90, ZOK2001, a directory named ZOK1990), and each index file found.\n"
    "A FILE whose name zoksearch never reads is said so. - reads standard\n"
    "input; -- ends the options, so that a name may begin with -.\n"
    "\n"
    "-q writes nothing to standard output: the exit status alone tells. Long\n"
    "options may be shortened to any unique beginning (--he, --vers, --qu).\n"
    "\n"
    "Exit status: 0 no problem, 1 problems found, 2 something could not be\n"
    "checked (a usage error, a file or folder that cannot be read, a failed\n"
    "write). See zokindex-check(1).\n";

// What the arguments ask for.
enum class Answer : std::uint8_t { Check, Help, Version };

// What the arguments name, or what is wrong with them.
struct Operands {
  Answer answer = Answer::Check;
  bool quiet = false;
  std::vector<std::string> names;  // "-" for standard input
  std::string fault;               // a usage error; empty if none
};

struct OptionName {
  std::string_view name;
  char letter;
};
constexpr OptionName Options[] = {{"help", 'h'}, {"quiet", 'q'}, {"version", 'V'}};

// The letter of an option as written: -h, or --help as far as it is typed;
// 0 for one unknown. A long option takes no value.
char OptionLetter(std::string_view argument) {
  if (argument.size() == 2) {
    for (const OptionName& option : Options) {
      if (argument[1] == option.letter) return option.letter;
    }
    return 0;
  }
  if (!argument.starts_with("--") || argument.find('=') != std::string_view::npos) return 0;
  const std::string_view typed = argument.substr(2);
  char letter = 0;
  for (const OptionName& option : Options) {
    if (option.name.starts_with(typed)) letter = letter == 0 ? option.letter : '?';
  }
  return letter == '?' ? 0 : letter;
}

Operands ReadOperands(int argc, const char* const* argv) {
  Operands operands;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (options && argument == "--") {
      options = false;
      continue;
    }
    const char letter = options && argument.size() > 1 && argument[0] == '-' ? OptionLetter(argument) : ' ';
    // The texts are appended: GCC 12 at -O3 warns falsely (-Wrestrict) on "..." + text.
    if (argument.empty()) {
      operands.fault = "an empty file name";
    } else if ((letter == 'h' || letter == 'V') && argc == 2) {
      operands.answer = letter == 'h' ? Answer::Help : Answer::Version;
      continue;
    } else if (letter == 'h' || letter == 'V') {
      operands.fault = std::string("'").append(argument).append("' stands alone");
    } else if (letter == 'q') {
      operands.quiet = true;
      continue;
    } else if (letter == 0) {
      operands.fault = std::string("unknown option '").append(Escaped(argument)).append("'");
    } else {
      operands.names.emplace_back(argument);
      continue;
    }
    return operands;
  }
  if (operands.names.empty()) operands.names.emplace_back(".");
  return operands;
}

// The checker's channels and the host system behind them. The channel steps
// need a console; nothing here reads keys or shows a screen.
struct Checker {
  Checker(std::FILE* out, std::FILE* errors, bool quiet) : err(errors), out(out), quiet(quiet) {}

  NullTerminal terminal;
  Console console{terminal, 7};
  HostSystem system;
  Io io{console, system, {}};
  std::unique_ptr<TextChannel> channel = std::make_unique<TextChannel>();
  std::FILE* err;
  CheckedOutput out;
  bool quiet;
  int status = Clean;

  // A report on standard output, unless the run is quiet.
  void Say(std::string_view text) {
    if (!quiet) out.Put(text);
  }

  // Raises a clean status only, so once CannotCheck has set NotChecked, problems in later files do
  // not lower it to ProblemsFound.
  void Problems(bool found) {
    if (found && status == Clean) status = ProblemsFound;
  }
  void CannotCheck(std::string_view line) {
    PutText(err, line);
    status = NotChecked;
  }
};

void CheckStandardInput(Checker& checker, int in) {
  const IndexCheck check = CheckIndexStream(checker.io, *checker.channel, in);
  constexpr std::string_view Name = "(standard input)";
  if (!Readable(check)) return checker.CannotCheck(CheckFailure(Name, check));
  checker.Say(CheckReport(Name, "FILE", check, {}));
  checker.Problems(HasProblems(check));
}

// The folder part and the last name of a host path.
std::pair<std::string, std::string> Split(const std::string& path) {
  // ZOK1990 gives . and ZOK1990, d/ZOK1990 gives d and ZOK1990. For /ZOK1990 the slash is at 0,
  // and without its own case the root would come out as an empty folder.
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

void CheckFile(Checker& checker, const std::string& name) {
  const IndexCheck check = CheckIndexFile(checker.io, *checker.channel, name);
  if (!Readable(check)) return checker.CannotCheck(CheckFailure(name, check));
  // The name as the system knows it, for the look at it and the commands.
  const std::string path = HostPath(checker.system, name, NameForm::Bytes, LookUp::PlainFile);
  const auto [folder, entry] = Split(path);
  const std::optional<NearMiss> miss = JudgeNamedFile(checker.system, folder, entry);
  checker.Say(CheckReport(name, path, check, miss ? NearMissLines(folder, *miss) : std::string()));
  checker.Problems(HasProblems(check) || miss.has_value());
}

void CheckFolder(Checker& checker, const std::string& folder) {
  const FolderSurvey survey = SurveyFolder(checker.system, checker.io, *checker.channel, folder);
  if (survey.failure != 0) {
    IndexCheck failed;
    failed.failure = survey.failure;
    return checker.CannotCheck(CheckFailure(folder, failed));
  }
  checker.Say(SurveyReport(folder, survey));
  checker.Problems(HasProblems(survey));
  for (const std::string& entry : survey.found) CheckFile(checker, InFolder(folder, entry));
}

// The host path of a name that names a folder, as the program looks names
// up; nothing for any other name.
std::optional<std::string> FolderPath(System& system, const std::string& name) {
  std::string path = HostPath(system, name, NameForm::Bytes, LookUp::AnyEntry);
  struct stat info;
  if (system.PathStatus(path.c_str(), info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return path;
}

// The name among these whose file is standard output itself: checking it
// would write the report into the file being read.
std::optional<std::string> OutputAmongInputs(Checker& checker, const std::vector<std::string>& names, int in) {
  struct stat output;
  // The test is about regular files alone: a terminal or a pipe as output does not grow an index
  // file while it is being read.
  if (checker.system.Status(fileno(checker.out.stream()), output) != 0 || !S_ISREG(output.st_mode))
    return std::nullopt;
  const auto isOutput = [&output](int status, const struct stat& info) {
    // Device and inode number identify a file whatever its name, so links and other spellings
    // match too. The status comes first because info holds nothing usable after a failed call.
    return status == 0 && info.st_dev == output.st_dev && info.st_ino == output.st_ino;
  };
  struct stat info;
  const auto named = [&](const std::string& path) {
    // isOutput takes info by reference and so reads it after PathStatus has filled it, in
    // whichever order the arguments are evaluated.
    return isOutput(checker.system.PathStatus(path.c_str(), info), info);
  };
  for (const std::string& name : names) {
    if (name == "-") {
      if (isOutput(checker.system.Status(in, info), info)) return "(standard input)";
    } else if (const std::optional<std::string> folder = FolderPath(checker.system, name)) {
      for (const std::string& entry : SurveyFolder(checker.system, checker.io, *checker.channel, *folder).found)
        if (named(InFolder(*folder, entry))) return InFolder(*folder, entry);
    } else if (named(HostPath(checker.system, name, NameForm::Bytes, LookUp::PlainFile))) {
      return name;
    }
  }
  return std::nullopt;
}

// The folders the run looks at: the current one, each folder named and the
// folder of each file named.
std::vector<std::string> FoldersLookedAt(System& system, const std::vector<std::string>& names) {
  std::vector<std::string> folders{"."};
  for (const std::string& name : names) {
    if (name == "-") continue;
    if (const std::optional<std::string> folder = FolderPath(system, name)) {
      folders.push_back(*folder);
    } else {
      folders.push_back(Split(HostPath(system, name, NameForm::Bytes, LookUp::PlainFile)).first);
    }
  }
  return folders;
}

// Standard output may have been opened on an index file by the shell
// (zokindex-check --help >> ZOK1990): whether it is none, of any folder the
// run looks at, by any name a read would find it by.
bool OutputIsNoIndexFile(Checker& checker, const std::vector<std::string>& names) {
  KeptFiles kept(checker.system, NameForm::Bytes);
  for (const std::string& folder : FoldersLookedAt(checker.system, names)) {
    for (int year = FirstIndexYear; year <= LastIndexYear; ++year)
      kept.Keep(InFolder(folder, "ZOK" + std::to_string(year)));
  }
  return kept.MayWriteStream(fileno(checker.out.stream()));
}

}  // namespace

int RunIndexCheck(int argc, const char* const* argv, int in, std::FILE* out, std::FILE* err) {
  // Every answer but a usage error goes to standard output.
  if (out == nullptr) {
    PutText(err, "zokindex-check: standard output is closed\n");
    return NotChecked;
  }
  const Operands operands = ReadOperands(argc, argv);
  if (!operands.fault.empty()) return TellUsageError(err, Program, UsageLine, operands.fault);
  Checker checker(out, err, operands.quiet);
  const std::optional<std::string> same =
      operands.answer == Answer::Check ? OutputAmongInputs(checker, operands.names, in) : std::nullopt;
  if (same) {
    PutText(err, "zokindex-check: " + Escaped(*same) + ": is also the standard output, nothing checked\n");
    return NotChecked;
  }
  // As zoksearch refuses it, in every mode, before anything is written.
  if (!OutputIsNoIndexFile(checker, operands.names)) {
    PutText(err, "zokindex-check: " + RunTimeErrorExplanation(Code::AccessDenied, 0, "standard output") + "\n");
    return NotChecked;
  }
  if (operands.answer != Answer::Check) {
    checker.out.Put(operands.answer == Answer::Help
                        ? std::string(Usage)
                        : "zokindex-check (ZOK SEARCH " + std::string(ProgramVersion) + ")\n");
    return Delivered(checker.out, err, Program, 0);
  }
  for (const std::string& name : operands.names) {
    if (name == "-") {
      CheckStandardInput(checker, in);
    } else if (const std::optional<std::string> folder = FolderPath(checker.system, name)) {
      CheckFolder(checker, *folder);
    } else {
      CheckFile(checker, name);
    }
    if (checker.out.Failed()) break;
  }
  return Delivered(checker.out, err, Program, checker.status);
}

}  // namespace zok
