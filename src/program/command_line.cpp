/*
 * Turns the arguments of zoksearch into a CommandLine and answers those that need neither screens
 * nor a search. Reader walks argv once: ReadLong and ReadShort split an argument into name and
 * value, Take settles where the value comes from, and Store files it. Rules that span several
 * options wait until the last argument is read, first the combination, then the values. The first
 * error stops the work and stays in the error field, which must be looked at before the other
 * fields, as AnswerAtOnce does.
 */
#include "program/command_line.h"

#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "program/program_state.h"
#include "program/version.h"
#include "text/cp437.h"

namespace zok {
namespace {

constexpr int UsageErrorStatus = 2;

// CheckSearchString takes its limit from the type of ProgramState::Query, so the 80 characters
// written here do not follow a change there.
constexpr std::string_view Usage =
    "Usage: zoksearch\n"
    "       zoksearch -s TEXT | -t NN [-y LIST] [-C DIR] [--crlf] [--utf8]\n"
    "       zoksearch --list-years [-C DIR] | --list-topics\n"
    "       zoksearch --help | --version\n"
    "\n"
    "Searches the yearly article indexes of ZOK, the files ZOK1977 to ZOK2000 in\n"
    "the current directory, by a search string or by one of 63 topics. Without\n"
    "arguments it starts its screens in a terminal of 80 columns and 25 rows,\n"
    "asks for the rest and sends the results to the screen, the printer or a\n"
    "report file. With --string or --topic it searches at once, needs no\n"
    "terminal, and writes to standard output what a report file of the same\n"
    "search would hold.\n"
    "\n"
    "  -s, --string TEXT    search for TEXT, as typed at the prompt: letters a to z\n"
    "                       are searched as capitals; at most 80 characters\n"
    "  -t, --topic NN       search topic NN, two digits 01 to 63\n"
    "  -y, --years LIST     the years, as typed at the years prompt: 1990,1995 or\n"
    "                       \"1990 1995\" or ALL; all years when not given. They\n"
    "                       are searched from the last to the first\n"
    "  -C, --directory DIR  look for the index files in DIR\n"
    "      --crlf           end the lines in CR LF, as a report file does\n"
    "      --utf8           write characters 128 to 255 as UTF-8, and read TEXT\n"
    "                       as UTF-8\n"
    "      --list-years     list the years whose index files are found\n"
    "      --list-topics    list the 63 topics: number and name\n"
    "      --help           show this text and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "A search exits with 0 when it found something, 1 when it found nothing, 2\n"
    "for a usage error or a failure. ZOK_PRINTER names a device or file that\n"
    "takes the printer output instead of the print spooler lp.\n"
    "See zoksearch(1) and zokindex-check(1).\n";

constexpr std::string_view UsageLine = "zoksearch [-s TEXT | -t NN] [-y LIST] [-C DIR] [--crlf] [--utf8]";

// The enumerators count up from 0 and serve as indexes into Reader::given_, so they must stay
// without gaps.
enum class Option : std::uint8_t {
  String, Topic, Years, Directory, Crlf, Utf8, ListYears, ListTopics, Help, Version
};

struct OptionName {
  Option option;
  std::string_view longName;
  char shortName;  // 0 when there is none
  bool takesValue;
};

// given_ gets its size from this table but is indexed by the Option value: an enumerator added
// without an entry here would index past its end. CheckCombination reports in this order, so
// "--utf8 --crlf" alone is refused for --crlf.
constexpr std::array<OptionName, 10> Options = {{
    {Option::String, "--string", 's', true},
    {Option::Topic, "--topic", 't', true},
    {Option::Years, "--years", 'y', true},
    {Option::Directory, "--directory", 'C', true},
    {Option::Crlf, "--crlf", 0, false},
    {Option::Utf8, "--utf8", 0, false},
    {Option::ListYears, "--list-years", 0, false},
    {Option::ListTopics, "--list-topics", 0, false},
    {Option::Help, "--help", 0, false},
    {Option::Version, "--version", 0, false},
}};

// Appended, not "'" + text: GCC 12 at -O3 warns falsely (-Wrestrict) on that.
std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted.append(text).push_back('\'');
  return quoted;
}

// The options that choose what the run does, and the kind each gives.
std::optional<RunKind> KindOf(Option option) {
  switch (option) {
    case Option::String: return RunKind::StringSearch;
    case Option::Topic: return RunKind::TopicSearch;
    case Option::ListYears: return RunKind::ListYears;
    case Option::ListTopics: return RunKind::ListTopics;
    case Option::Help: return RunKind::Help;
    case Option::Version: return RunKind::Version;
    // Years, Directory, Crlf and Utf8 end here; the empty answer tells CheckCombination that the
    // option must fit a kind chosen by another one.
    default: return std::nullopt;
  }
}

// Whether an option that only shapes a run goes with the kind of run.
bool GoesWith(Option option, RunKind kind) {
  // A search takes every shaping option, --list-years takes --directory alone, and --list-topics,
  // --help and --version take none.
  const bool search = kind == RunKind::StringSearch || kind == RunKind::TopicSearch;
  return search || (option == Option::Directory && kind == RunKind::ListYears);
}

// The arguments read one by one: the options as given, the values, the
// first thing that is wrong.
class Reader {
 public:
  Reader(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

  CommandLine Read() {
    // next_ moves on before ReadOne runs, so Take finds the following argument there and can use
    // it up as a value.
    for (next_ = 1; next_ < argc_ && line_.error.empty();) ReadOne(argv_[next_++]);
    if (line_.error.empty()) CheckCombination();
    if (line_.error.empty()) CheckValues();
    return line_;
  }

 private:
  void ReadOne(std::string_view argument) {
    // A lone "-" and an empty argument are refused here too, which lets the branches below read
    // argument[1]. A lone "--" goes to ReadLong and ends as an unknown option.
    if (argument.size() < 2 || argument[0] != '-') {
      line_.error = "unexpected argument " + Quoted(argument);
    } else if (argument[1] == '-') {
      ReadLong(argument);
    } else {
      ReadShort(argument);
    }
  }

  void ReadLong(std::string_view argument) {
    // "--topic=07" splits into "--topic" and "07". Without an equals sign find gives npos and the
    // name is the whole argument. "--topic=" has a value, the empty one, so Take does not reach
    // for the next argument.
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    for (const OptionName& option : Options) {
      if (option.longName != name) continue;
      if (equals != std::string_view::npos && !option.takesValue) {
        line_.error = "option " + Quoted(name) + " takes no value";
      } else if (equals != std::string_view::npos) {
        Take(option, name, argument.substr(equals + 1));
      } else {
        Take(option, name, std::nullopt);
      }
      return;
    }
    line_.error = "unknown option " + Quoted(name);
  }

  void ReadShort(std::string_view argument) {
    for (const OptionName& option : Options) {
      // The 0 of the long-only options cannot match, as an argument of two or more characters
      // holds no null. The rest of the argument is the value as it stands: "-t07" gives "07",
      // "-t=07" gives "=07".
      if (option.shortName != argument[1]) continue;
      const std::string_view name = argument.substr(0, 2);
      Take(option, name, argument.size() > 2 ? std::optional(argument.substr(2)) : std::nullopt);
      return;
    }
    line_.error = "unknown option " + Quoted(argument.substr(0, 2));
  }

  // One option as given, with the value written into its argument if any;
  // a value it needs otherwise is the next argument.
  void Take(const OptionName& option, std::string_view name, std::optional<std::string_view> value) {
    const auto index = static_cast<std::size_t>(option.option);
    // A name is at least two characters long, so an empty entry means not given yet. Both
    // spellings share one entry: "-t 07 --topic 08" is refused with the name '--topic'.
    if (!given_[index].empty()) {
      line_.error = "option " + Quoted(name) + " given twice";
      return;
    }
    given_[index] = name;
    if (option.takesValue && !value) {
      if (next_ >= argc_) {
        line_.error = "option " + Quoted(name) + " needs a value";
        return;
      }
      // The next argument is taken whatever it looks like, so "-s --utf8" searches for the text
      // "--utf8".
      value = argv_[next_++];
    }
    Store(option.option, name, value.value_or(std::string_view()));
  }

  void Store(Option option, std::string_view name, std::string_view value) {
    if (const std::optional<RunKind> kind = KindOf(option)) {
      // Screens stands for no kind chosen so far, since KindOf does not give it. With "-s X -t 07"
      // the second option is refused as '-t' cannot go with '-s'.
      if (line_.kind != RunKind::Screens) {
        line_.error = Quoted(name) + " cannot go with " + Quoted(kindName_);
        return;
      }
      line_.kind = *kind;
      kindName_ = name;
    }
    switch (option) {
      case Option::String:
      case Option::Topic: line_.query = value; break;
      case Option::Years: line_.years = value; break;
      case Option::Directory: line_.directory = std::string(value); break;
      case Option::Crlf: line_.crlf = true; break;
      case Option::Utf8: line_.utf8 = true; break;
      default: break;
    }
  }

  void CheckCombination() {
    // Runs after the last argument so that order does not matter: "-y 1990 -s X" is as good as "-s
    // X -y 1990".
    for (const OptionName& option : Options) {
      const std::string_view name = given_[static_cast<std::size_t>(option.option)];
      if (name.empty() || KindOf(option.option) || GoesWith(option.option, line_.kind)) continue;
      line_.error = line_.kind == RunKind::Screens
                        ? Quoted(name) + " needs --string or --topic"
                        : Quoted(name) + " cannot go with " + Quoted(kindName_);
      return;
    }
  }

  // The search string and the years as the prompts would take them.
  void CheckValues() {
    if (line_.kind == RunKind::StringSearch) CheckSearchString();
    if (line_.error.empty()) CheckTypable(line_.years, "year list", Console::LineLimit);
  }

  void CheckSearchString() {
    if (line_.utf8) {
      // The conversion comes before the length check, which then counts codes instead of UTF-8
      // bytes: an "ä" is two bytes in UTF-8 but a single code in code page 437.
      const std::optional<std::string> codes = Cp437FromUtf8(line_.query);
      if (!codes) {
        line_.error = "search string " + Quoted(line_.query) +
                      " is no UTF-8 text of characters that an index file can hold";
        return;
      }
      line_.query = *codes;
    }
    // Reached by "--string=" or an empty argument. An empty year list passes, as it stands for all
    // years.
    if (line_.query.empty()) {
      line_.error = "the search string is empty";
      return;
    }
    CheckTypable(line_.query, "search string", decltype(ProgramState::Query)::Capacity);
  }

  void CheckTypable(std::string_view text, std::string_view what, std::size_t capacity) {
    for (char c : text) {
      // Without the cast, codes from 128 up would be negative where char is signed and would be
      // refused as control characters. A tab, code 9, is refused; a blank, code 32, passes.
      if (static_cast<unsigned char>(c) < 32) {
        line_.error = std::string(what) + " " + Quoted(text) +
                      " holds a control character, which the prompt does not take";
        return;
      }
    }
    // A text of exactly the capacity still passes.
    if (text.size() > capacity)
      line_.error = std::string(what) + " of " + std::to_string(text.size()) +
                    " characters is too long; the prompt takes " + std::to_string(capacity);
  }

  int argc_;
  const char* const* argv_;
  int next_ = 1;
  CommandLine line_;
  std::array<std::string_view, Options.size()> given_{};  // each option as given, empty if not
  // The option that set line_.kind, as typed, for the messages about a clash; empty while the kind
  // is Screens.
  std::string_view kindName_;
};

}  // namespace

void PutText(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, std::string_view usage,
                                       std::string_view versionLine, std::FILE* out) {
  if (argc != 2) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argument != "--help" && argument != "--version") return std::nullopt;
  PutText(out, argument == "--help" ? usage : versionLine);
  return 0;
}

// Reader holds views into argv for the length of this call; the CommandLine it returns owns its
// strings.
CommandLine ParseCommandLine(int argc, const char* const* argv) { return Reader(argc, argv).Read(); }

int TellUsageError(std::FILE* err, std::string_view program, std::string_view usage, std::string_view what) {
  const std::string name(program);
  PutText(err, name + ": " + std::string(what) + "\n");
  PutText(err, "Usage: " + std::string(usage) + "\n");
  PutText(err, "Try '" + name + " --help' for more information.\n");
  return UsageErrorStatus;
}

int TellUsageError(std::FILE* err, std::string_view what) { return TellUsageError(err, "zoksearch", UsageLine, what); }

std::optional<int> AnswerAtOnce(const CommandLine& line, std::FILE* out, std::FILE* err) {
  // Comes before the kinds because a line with an error may already carry one: "--help --foo" has
  // the kind Help but must end as a usage error.
  if (!line.error.empty()) return TellUsageError(err, line.error);
  if (line.kind == RunKind::Help) {
    PutText(out, Usage);
    return 0;
  }
  if (line.kind == RunKind::Version) {
    PutText(out, "ZOK SEARCH " + std::string(ProgramVersion) + "\n");
    return 0;
  }
  return std::nullopt;
}

}  // namespace zok
