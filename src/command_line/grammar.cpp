/*
 * Turns the arguments into a CommandLine, whose error field is filled when something is wrong with
 * them. ParseCommandLine builds a Reader, which has getopt_long hand over one option at a time;
 * Take stores each in line_ and notes the name it was typed under. Checks that need the whole
 * line, such as which options go together and how the search string is encoded, wait until the
 * loop is over. The first error ends the remaining steps. getopt_long keeps its place in
 * process-wide variables (optind, optarg, optopt), so two readings must not run at the same time.
 */
#include "command_line/grammar.h"

#include <getopt.h>

#include <array>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "program/checked_output.h"
#include "program/program_state.h"
#include "program/version.h"
#include "text/cp437.h"
#include "text/escaped.h"

namespace zok {
namespace {

// Plain text, not built from LongOptions: a new option or a changed limit, such as the 80
// characters or the 63 topics, has to be written here as well.
constexpr std::string_view Usage =
    "Usage: zoksearch [-C DIR]\n"
    "       zoksearch -s TEXT | -t NN [-y LIST] [-C DIR] [OPTION]...\n"
    "       zoksearch --list-years [-C DIR] | --list-topics\n"
    "       zoksearch -h | --help | -V | --version\n"
    "\n"
    "Searches the yearly article indexes of ZOK, the files ZOK1977 to ZOK2000 in\n"
    "the current directory, by a search string or by one of 63 topics. Without\n"
    "a search it starts its screens in a terminal of 80 columns and 25 rows,\n"
    "asks for the rest and sends the results to the screen, the printer or a\n"
    "report file. With --string or --topic it searches at once, needs no\n"
    "terminal, and writes to standard output what a report file of the same\n"
    "search would hold, or one of the forms below.\n"
    "\n"
    "  -s, --string=TEXT    search for TEXT, as typed at the prompt: letters a to z\n"
    "                       are searched as capitals; at most 80 characters\n"
    "  -%, --bool           read TEXT as a Boolean query: a blank is AND, | is OR\n"
    "                       (binding tighter), -WORD is NOT; \"A PHRASE\" and\n"
    "                       (GROUPS); the words AND, OR, NOT where spaced\n"
    "  -t, --topic=NN       search topic NN, two digits 01 to 63\n"
    "  -y, --years=LIST     the years to search, all when not given. LIST holds\n"
    "                       years (1990), ranges (1990-1995: every year found in\n"
    "                       them) and ALL, separated by a comma, blanks, or a\n"
    "                       comma and blanks: -y 1990-1995,1999. Each year is\n"
    "                       searched once, the last one written first, a range\n"
    "                       from its newest year\n"
    "  -C, --directory=DIR  look for the index files in DIR; the screens start\n"
    "                       there too\n"
    "\n"
    "Output of a search (the last one given counts):\n"
    "      --lines          one find a line: YEAR<TAB>CODE<TAB>REFERENCE\n"
    "  -c, --count          one line a year searched: YEAR<TAB>NUMBER OF FINDS\n"
    "  -l, --files-with-matches\n"
    "                       the names of the index files with a find\n"
    "  -q, --quiet          nothing; stop at the first find\n"
    "      --json           JSON Lines, one object a find, always UTF-8:\n"
    "                       {\"year\":1995,\"topic\":\"07\",\"topic_name\":\"...\",\n"
    "                       \"reference\":\"...\"}\n"
    "      --crlf           end the lines in CR LF, as a report file does\n"
    "      --encoding=ENC   cp437: the bytes of the index files; utf8: UTF-8 out,\n"
    "                       and TEXT read as UTF-8. The locale's by default\n"
    "      --utf8           the same as --encoding=utf8\n"
    "      --color[=WHEN]   highlight the found text (also --colour): auto (the\n"
    "                       default: when standard output is a terminal,\n"
    "                       NO_COLOR is not set and TERM is not dumb), always\n"
    "                       or never\n"
    "  -j, --threads=N      search on N threads, 1 on one alone; 0, the default,\n"
    "                       as many as the size of the index files is worth\n"
    "\n"
    "      --list-years     list the years whose index files are found\n"
    "      --list-topics    list the 63 topics: number and name\n"
    "  -h, --help           show this text and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "Long options may be shortened to any unique beginning; a repeated option\n"
    "takes its last value; -- ends the options.\n"
    "\n"
    "Exit status: 0 something found (or the help, the version, a list), 1\n"
    "nothing found (--list-years: no index file), 2 a usage error or a failure,\n"
    "such as a year without its index file or standard output refusing a write.\n"
    "\n"
    "Examples:\n"
    "  zoksearch --lines -s dipole | sort -k3\n"
    "  zoksearch --json -t 07 | jq -r .reference\n"
    "  zoksearch -q -s qrp -y 1995 && echo found\n"
    "  zoksearch -c -s antenna -y 1990-1995\n"
    "  zoksearch --bool -s 'dipole 40|80 -vertical'\n"
    "  zoksearch --bool -s '\"trap dipole\" 40'\n"
    "  zoksearch --bool -c -s '(qrp keyer)|paddle'\n"
    "\n"
    "ZOK_PRINTER names a device or file that takes the printer output instead\n"
    "of the print spooler lp. See zoksearch(1) and zokindex-check(1).\n";

constexpr std::string_view UsageLine = "zoksearch [-s TEXT | -t NN] [-y LIST] [-C DIR] [OPTION]...";

// The values getopt_long gives the options; those without a short form
// count on from 256.
enum Option : int {
  // A letter here is the value for both forms of an option, so -s and --string reach the same case
  // in Take.
  String = 's', Topic = 't', Years = 'y', Directory = 'C', Count = 'c', FilesWithMatches = 'l', Quiet = 'q',
  Threads = 'j', Bool = '%', Help = 'h', Version = 'V',
  // ListTopics has to stay the last and largest: given_ is sized from it and indexed by these
  // values.
  Crlf = 256, Utf8, Encoding, Lines, Json, Color, ListYears, ListTopics,
};

// The leading colon makes getopt_long return ':' for a missing value, apart from the '?' of its
// other refusals; a colon after a letter means that the option takes a value.
constexpr std::string_view ShortOptions = ":s:t:y:C:j:clqhV%";

// Ended by the empty entry that getopt_long looks for.
constexpr std::array<option, 21> LongOptions = {{
    {"string", required_argument, nullptr, String},
    {"bool", no_argument, nullptr, Bool},
    {"topic", required_argument, nullptr, Topic},
    {"years", required_argument, nullptr, Years},
    {"directory", required_argument, nullptr, Directory},
    {"lines", no_argument, nullptr, Lines},
    {"count", no_argument, nullptr, Count},
    {"files-with-matches", no_argument, nullptr, FilesWithMatches},
    {"quiet", no_argument, nullptr, Quiet},
    {"json", no_argument, nullptr, Json},
    {"crlf", no_argument, nullptr, Crlf},
    {"encoding", required_argument, nullptr, Encoding},
    {"utf8", no_argument, nullptr, Utf8},
    {"color", optional_argument, nullptr, Color},
    {"colour", optional_argument, nullptr, Color},
    {"threads", required_argument, nullptr, Threads},
    {"list-years", no_argument, nullptr, ListYears},
    {"list-topics", no_argument, nullptr, ListTopics},
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
}};

// The options without the empty entry.
constexpr std::span<const option> Named(LongOptions.data(), LongOptions.size() - 1);

// The options that choose what the run does, and the kind each gives.
std::optional<RunKind> KindOf(int option) {
  // No kind means that the option only shapes a run. Take and CheckCombination both rely on that
  // split.
  switch (option) {
    case String: return RunKind::StringSearch;
    case Topic: return RunKind::TopicSearch;
    case ListYears: return RunKind::ListYears;
    case ListTopics: return RunKind::ListTopics;
    case Help: return RunKind::Help;
    case Version: return RunKind::Version;
    default: return std::nullopt;
  }
}

// Whether an option that only shapes a run goes with the kind of run.
bool GoesWith(int option, RunKind kind) {
  // Asked before the line that lets a search take the other options, or --bool would pass with
  // --topic.
  if (option == Bool) return kind == RunKind::StringSearch;
  if (kind == RunKind::StringSearch || kind == RunKind::TopicSearch) return true;
  // --list-years and the screens take a directory and nothing else; --list-topics, --help and
  // --version take no shaping option at all.
  return option == Directory && (kind == RunKind::ListYears || kind == RunKind::Screens);
}

// The range is tested before the cast, which would cut a long-only value such as 259 down to some
// other character. The colon is left out because in ShortOptions it is a mark, so that -: counts
// as an unknown letter.
bool IsShortOption(int c) {
  return c > 0 && c < 256 && c != ':' && ShortOptions.find(static_cast<char>(c)) != std::string_view::npos;
}

// Changes A to Z only and leaves other bytes alone, whatever the locale.
std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower;
}

// The arguments as getopt_long reads them, from a fresh start (optind = 0
// makes glibc forget any earlier scan), with the message that it leaves to
// us; the first thing that is wrong ends the reading.
class Reader {
 public:
  // getopt_long moves the pointers of its copy, never the texts.
  Reader(int argc, const char* const* argv, std::string_view localeCharset) : charset_(localeCharset) {
    // getopt_long wants an array it may reorder, since it moves arguments that are not options
    // behind the options. The copy leaves the caller's array in its order.
    for (int k = 0; k < argc; ++k) argv_.push_back(const_cast<char*>(argv[k]));  // NOLINT
    argv_.push_back(nullptr);
    line_.localeUtf8 = localeCharset == Utf8Charset;
    line_.utf8 = line_.localeUtf8;
    // In an ASCII locale both utf8 and inLocaleCharset stay false, and the query is then taken
    // byte for byte.
    if (line_.localeUtf8 || localeCharset == AsciiCharset) return;
    line_.inLocaleCharset = true;
    // A failure to open is no error yet: a later --encoding, or a run that converts nothing, makes
    // the glyphs unnecessary. CheckLocaleCharset decides once the options are known.
    line_.localeGlyphs = CharsetGlyphs::Open(charset_);
  }

  CommandLine Read() {
    const int argc = static_cast<int>(argv_.size()) - 1;
    optind = 0;
    // Keeps getopt_long from printing messages of its own; Refusal words them instead.
    opterr = 0;
    while (line_.error.empty()) {
      // getopt_long sets the index for a long option only, so -1 afterwards tells NameAsGiven that
      // a short one was read. It has to be reset on each round.
      int index = -1;
      const int c = getopt_long(argc, argv_.data(), ShortOptions.data(), LongOptions.data(), &index);
      if (c == -1) break;
      if (c == '?' || c == ':') {
        line_.error = Refusal(c);
      } else {
        Take(c, NameAsGiven(c, index));
      }
    }
    // Whatever is left from optind on is no option, and the program takes no such arguments; the
    // first one is named.
    if (line_.error.empty() && optind < argc)
      line_.error = "unexpected argument " + Shown(argv_[static_cast<std::size_t>(optind)]);
    // The order matters: the search string is converted last, when the kind is settled, the
    // encoding is final and the locale's set is known to be convertible.
    if (line_.error.empty()) CheckCombination();
    if (line_.error.empty()) CheckLocaleCharset();
    if (line_.error.empty() && line_.kind == RunKind::StringSearch) CheckSearchString();
    return line_;
  }

 private:
  // The argument that holds the option just read: the one before a value
  // given apart from it.
  std::string_view ElementOfLast() const {
    // After "--string dipole" optarg is the very pointer of the last argument read, so the name is
    // one before it. After "--string=dipole" optarg points inside the element, the pointers
    // differ, and the element itself holds the name.
    const auto last = static_cast<std::size_t>(optind - 1);
    if (optarg != nullptr && optarg == argv_[last] && last > 0) return argv_[last - 1];
    return argv_[last];
  }

  // The option as written: a long one as far as typed, a short one alone.
  std::string NameAsGiven(int c, int index) const {
    // Short options can be bundled, as in -cq, so the name is made from the letter and not from
    // the argument.
    if (index < 0) return std::string("-") + static_cast<char>(c);
    const std::string_view element = ElementOfLast();
    return std::string(element.substr(0, element.find('=')));
  }

  // What getopt_long refused. A missing value is always that of the last
  // argument; an unknown short option leaves its letter, an unknown long
  // one 0, and a long one given a value it does not take leaves its own.
  std::string Refusal(int c) const {
    const std::string_view element = argv_[static_cast<std::size_t>(optind - 1)];
    // A known letter under '?' can only come from a long option given a value: --count=3 leaves
    // 'c', which is in ShortOptions, while -x leaves 'x', which is not.
    const bool longOption =
        c == ':' ? element.starts_with("--") : optopt == 0 || IsShortOption(optopt) || optopt >= 256;
    const std::string name = longOption ? std::string(element.substr(0, element.find('=')))
                                        : std::string("-") + static_cast<char>(optopt);
    const std::string shown = Shown(name);
    if (c == ':') return "option " + shown + " needs a value";
    if (!longOption) return "unknown option " + shown;
    if (optopt != 0) return "option " + shown + " takes no value";
    // Both cases leave optopt at 0, so the table is counted again: --list begins two options and
    // is ambiguous, --foo begins none and is unknown. The substr drops the two dashes.
    return (Matches(name.substr(2)) > 1 ? "ambiguous option " : "unknown option ") + shown;
  }

  // How many long options begin with the text, their aliases counted once.
  static int Matches(std::string_view text) {
    int count = 0;
    int last = 0;
    for (const option& o : Named) {
      // Only the match just before is compared, so aliases such as color and colour have to stand
      // next to each other in LongOptions.
      if (!std::string_view(o.name).starts_with(text) || o.val == last) continue;
      ++count;
      last = o.val;
    }
    return count;
  }

  void Take(int c, const std::string& name) {
    given_[Slot(c)] = name;
    if (const std::optional<RunKind> kind = KindOf(c)) {
      // Repeating one kind is allowed and the last value stays, as in -s a -s b; -s a -t 07 is
      // refused, naming -t and then -s.
      if (line_.kind != RunKind::Screens && line_.kind != *kind) {
        line_.error = Shown(name) + " cannot go with " + Shown(kindName_);
        return;
      }
      line_.kind = *kind;
      kindName_ = name;
    }
    // optarg is null for an option without a value, and a string_view must not be made from null.
    const std::string_view value = optarg != nullptr ? optarg : "";
    switch (c) {
      case String:
      // Both searches keep their text in query; kind tells which it is. Neither is checked here,
      // because an --encoding may still follow.
      case Topic: line_.query = value; break;
      case Years: TakeYears(value); break;
      case Directory: line_.directory = std::string(value); break;
      case Crlf: line_.crlf = true; break;
      case Utf8: TakeEncoding("utf8"); break;
      case Encoding: TakeEncoding(value); break;
      // A bare --color means auto, but --color= has an empty value, which TakeColor refuses. The
      // value has to be attached: in "--color always" the second word is an unexpected argument.
      case Color: TakeColor(optarg != nullptr ? value : "auto"); break;
      case Threads: TakeThreads(value); break;
      case Bool: line_.boolean = true; break;
      // The output options share one field, so the last one given replaces those before it.
      case Lines: line_.form = OutputForm::Lines; break;
      case Count: line_.form = OutputForm::Count; break;
      case FilesWithMatches: line_.form = OutputForm::FilesWithMatches; break;
      case Quiet: line_.form = OutputForm::Quiet; break;
      case Json: line_.form = OutputForm::Json; break;
      default: break;
    }
  }

  void TakeYears(std::string_view value) {
    auto years = ParseYearList(value, line_.localeUtf8);
    // ParseYearList gives either the message of what is wrong or the spans; a good list replaces
    // the default or an earlier list as a whole.
    if (auto* wrong = std::get_if<std::string>(&years)) {
      line_.error = std::move(*wrong);
    } else {
      line_.years = std::move(std::get<std::vector<YearSpan>>(years));
    }
  }

  void TakeEncoding(std::string_view value) {
    // Case does not count, so UTF-8 and Cp437 are taken too.
    const std::string name = LowerCase(value);
    if (name == "utf8" || name == "utf-8") {
      line_.utf8 = true;
    } else if (name == "cp437") {
      line_.utf8 = false;
    } else {
      line_.error = "bad encoding " + Shown(value) + ": cp437 or utf8";
    }
    // An encoding chosen by option ends the use of the locale's set for text and output.
    // localeUtf8 stays as it was, because messages still go to the user's locale.
    line_.inLocaleCharset = false;
  }

  // A count of threads as rg takes it: digits, 0 for the default.
  void TakeThreads(std::string_view value) {
    constexpr unsigned long Most = 1024;
    // At most four digits keep stoul from failing or overflowing, and signs and blanks are
    // refused. 1025 passes this test and falls to the limit below; 00001 is refused for its
    // length.
    const bool digits = !value.empty() && value.size() <= 4 && value.find_first_not_of("0123456789") == std::string_view::npos;
    const unsigned long threads = digits ? std::stoul(std::string(value)) : 0;
    if (!digits || threads > Most) {
      line_.error = "bad thread count " + Shown(value) + ": a number from 0 to 1024";
      return;
    }
    line_.threads = static_cast<unsigned>(threads);
  }

  void TakeColor(std::string_view value) {
    if (value == "auto") {
      line_.color = ColorChoice::Auto;
    } else if (value == "always") {
      line_.color = ColorChoice::Always;
    } else if (value == "never") {
      line_.color = ColorChoice::Never;
    } else {
      line_.error = "bad colour choice " + Shown(value) + ": auto, always or never";
    }
  }

  // Every option that shapes a run has its own place among those given.
  static std::size_t Slot(int c) { return static_cast<std::size_t>(c); }

  // Goes through the options in the order of the table, so of several misplaced ones the first in
  // LongOptions is named, not the first typed.
  void CheckCombination() {
    for (const option& o : Named) {
      const std::string& name = given_[Slot(o.val)];
      if (name.empty() || KindOf(o.val) || GoesWith(o.val, line_.kind)) continue;
      // The screens have no option that chose them, so kindName_ is empty and the message says
      // what is needed: -c alone needs --string or --topic. With --list-years it reads that -c
      // cannot go with --list-years.
      line_.error = line_.kind == RunKind::Screens || (o.val == Bool && line_.kind == RunKind::TopicSearch)
                        ? Shown(name) + (o.val == Bool ? " needs --string" : " needs --string or --topic")
                        : Shown(name) + " cannot go with " + Shown(kindName_);
      return;
    }
  }

  // A search that reads or writes the locale's character set needs iconv
  // to convert it; JSON is UTF-8 whatever the locale.
  void CheckLocaleCharset() {
    // A string search converts even for JSON, because its text arrives in the locale's set.
    const bool converts = line_.kind == RunKind::StringSearch ||
                          (line_.kind == RunKind::TopicSearch && line_.form != OutputForm::Json);
    if (line_.inLocaleCharset && !line_.localeGlyphs && converts)
      line_.error = "the locale's character set " + Shown(charset_) +
                    " cannot be converted; use --encoding=cp437 or utf8";
  }

  // The search string as the prompt would take it, in the codes of the
  // index files.
  void CheckSearchString() {
    // At most one of the two conversions runs, since inLocaleCharset is never set together with
    // utf8; a second pass would read codes as UTF-8.
    if (line_.inLocaleCharset && !TakeLocaleQuery()) return;
    if (line_.utf8 && !TakeUtf8Query()) return;
    if (line_.query.empty()) {
      line_.error = "the search string is empty";
      return;
    }
    for (char c : line_.query) {
      // Without the cast, codes from 128 up would be negative where char is signed and pass for
      // control characters.
      if (static_cast<unsigned char>(c) < 32) {
        // The query is in index codes by now, so it is quoted as plain bytes and not through
        // Shown.
        line_.error = "search string " + Quoted(line_.query, false) +
                      " holds a control character, which the prompt does not take";
        return;
      }
    }
    constexpr std::size_t Capacity = decltype(ProgramState::Query)::Capacity;
    // Measured after the conversion, so codes count and not input bytes: é is two bytes in UTF-8
    // but one code.
    if (line_.query.size() > Capacity)
      line_.error = "search string of " + std::to_string(line_.query.size()) +
                    " characters is too long; the prompt takes " + std::to_string(Capacity);
  }

  // The search string in the locale's character set, read through its UTF-8.
  bool TakeLocaleQuery() {
    std::optional<std::string> utf8 = ConvertedText(line_.query, charset_, std::string(Utf8Charset));
    if (!utf8) {
      line_.error = "search string " + Shown(line_.query) + " is not " + charset_ + " text";
      return false;
    }
    line_.query = std::move(*utf8);
    return TakeUtf8Query();
  }

  // The UTF-8 search string in codes: each character needs one.
  bool TakeUtf8Query() {
    // Built apart from query, so that a message about bad UTF-8 can still show the whole text.
    std::string codes;
    for (std::size_t at = 0; at < line_.query.size();) {
      const auto decoded = DecodeUtf8(line_.query, at);
      if (!decoded) {
        line_.error = "search string " + Shown(line_.query) + " is not UTF-8 text";
        return false;
      }
      // The second part of decoded is the length of the character in bytes; it cuts out the
      // character and moves at to the next.
      const std::string_view character = std::string_view(line_.query).substr(at, decoded->second);
      const std::optional<std::string> code = Cp437FromUtf8(character);
      if (!code) {
        line_.error = ShownCharacter(character) + " has no CP437 form; index files hold CP437 characters only";
        return false;
      }
      codes += *code;
      at += decoded->second;
    }
    line_.query = codes;
    return true;
  }

  // A text given, quoted as the locale can show it.
  std::string Shown(std::string_view text) const { return Quoted(text, line_.localeUtf8); }
  // A UTF-8 character of the search string, quoted as it was given.
  std::string ShownCharacter(std::string_view utf8) const {
    // TakeLocaleQuery has turned the query into UTF-8, so the character goes back to the locale's
    // set for the message, or stays UTF-8 if that fails.
    if (!line_.inLocaleCharset) return Shown(utf8);
    return Shown(ConvertedText(utf8, std::string(Utf8Charset), charset_).value_or(std::string(utf8)));
  }

  std::vector<char*> argv_;
  CommandLine line_;
  std::array<std::string, ListTopics + 1> given_{};  // each option as last given, empty if not
  // The name typed for the option that last set the kind; empty while the kind is Screens.
  std::string kindName_;
  std::string charset_;  // the locale's
};

}  // namespace

bool ColorWanted(ColorChoice choice, bool terminal, const char* noColor, const char* term) {
  // always and never settle it without a look at the terminal or the environment.
  if (choice != ColorChoice::Auto) return choice == ColorChoice::Always;
  const bool noColorSet = noColor != nullptr && *noColor != 0;
  return terminal && !noColorSet && term != nullptr && std::string_view(term) != "dumb";
}

CommandLine ParseCommandLine(int argc, const char* const* argv, std::string_view localeCharset) {
  return Reader(argc, argv, localeCharset).Read();
}

int TellUsageError(std::FILE* err, std::string_view what) { return TellUsageError(err, "zoksearch", UsageLine, what); }

// Looks at the kind alone: --help -c gives the kind Help together with an error, so the caller has
// to look at line.error itself.
std::optional<int> AnswerAtOnce(const CommandLine& line, std::FILE* out, std::FILE* err) {
  if (line.kind != RunKind::Help && line.kind != RunKind::Version) return std::nullopt;
  CheckedOutput checked(out);
  // Both branches become a string_view, and the version text is a temporary that lives only to the
  // end of this statement.
  checked.Put(line.kind == RunKind::Help ? Usage : "ZOK SEARCH " + std::string(ProgramVersion) + "\n");
  return Delivered(checked, err, "zoksearch", 0);
}

}  // namespace zok
