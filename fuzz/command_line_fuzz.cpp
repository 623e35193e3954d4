// Any arguments, parsed and run as zoksearch runs them, over a folder of
// index files on the disk in memory, standard output a file there.
//
// Checks: the exit status is 0, 1 or 2; a usage error is one line that
// quotes only what was given, then the usage line; a failure says what
// failed; --list-years lists exactly the years whose index files a read
// finds, in order; --list-topics lists 63 topics; a search in the report
// form writes whole years of results as a report file holds them (in the
// line ends and the character form asked for, the colour marks aside), the
// other forms write their lines of years of the folder; every search finds
// something exactly when it exits with 0; no index file changes and no
// descriptor but standard output is left open.
//
// Input: byte 0 the folder: bit 0 ZOK1990, bit 1 zok1991, bit 2 Zok2000 as
// a link to the file DATA, bit 3 ZOK1977 with more lines that hold LIMIT
// than a string search takes, bit 4 a directory SUB with ZOK1995, bit 5 a
// directory ZOK1985, bit 6 a plain file FILE and a directory LOCKED that
// cannot be entered, bit 7 zok1990 besides (read when ZOK1990 is missing);
// the rest are the arguments, each ended by a NUL, at most eight.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel/dos_path.h"
#include "command_line/command_line.h"
#include "command_line/shown_codes.h"
#include "driver/driver.h"
#include "harness.h"
#include "program/program_state.h"
#include "report_layout.h"
#include "scan/boolean_query.h"
#include "support/captured_stream.h"
#include "support/memory_disk.h"
#include "text/cp437.h"
#include "text/escaped.h"

namespace zok::fuzz {
namespace {

constexpr std::size_t MostArguments = 8;
constexpr int FirstYear = 1977;
constexpr int LastYear = 2000;
constexpr int TopicCount = 63;
const std::string StandardOutputFile = "/stdout";

// Index files of the folder, by their bits in byte 0.
struct FolderFile {
  std::uint8_t bit;
  const char* path;
  const char* bytes;
};

const FolderFile FolderFiles[] = {
    {1, "ZOK1990", "01 A DIPOLE FOR 1990\r\n07 A KEYER FOR 1990\r\n19 A QRP RECEIVER FOR 1990\r\n01 \x8e\x84 ANTENNA\r\n"},
    {2, "zok1991", "01 A VERTICAL FOR 1991\r\n63 THE LAST TOPIC\r\n\x1a" "01 AFTER THE END\r\n"},
    {4, "DATA", "07 A KEYER FOR 2000\r\n01 A DIPOLE FOR 2000"},
    {16, "SUB/ZOK1995", "19 A RECEIVER FOR 1995\r\n01 A DIPOLE FOR 1995\r\n"},
    {64, "FILE", "NO INDEX\r\n"},
    {128, "zok1990", "01 THE OTHER DIPOLE FOR 1990\r\n"},
};

// More lines that hold LIMIT than the found list takes.
std::string LimitFile() {
  std::string bytes;
  for (int k = 0; k < FoundListSize + 10; ++k) bytes += "01 LIMIT " + std::to_string(1000 + k) + "\r\n";
  return bytes;
}

void MakeFolder(testing::MemoryDisk& disk, std::uint8_t folder) {
  for (const FolderFile& file : FolderFiles) {
    if ((folder & file.bit) != 0) disk.AddFile(file.path, file.bytes);
  }
  if ((folder & 4) != 0) disk.AddLink("Zok2000", "DATA");
  if ((folder & 8) != 0) {
    static const std::string limit = LimitFile();
    disk.AddFile("ZOK1977", limit);
  }
  if ((folder & 32) != 0) disk.AddDirectory("ZOK1985");
  if ((folder & 64) != 0) disk.AddDirectory("LOCKED", 0600);
  disk.OpenStandardOutput(StandardOutputFile);
}

std::vector<std::string> Arguments(std::string_view data) {
  std::vector<std::string> arguments{"zoksearch"};
  while (!data.empty() && arguments.size() <= MostArguments) {
    const std::size_t end = std::min(data.find('\0'), data.size());
    arguments.emplace_back(data.substr(0, end));
    data.remove_prefix(std::min(end + 1, data.size()));
  }
  return arguments;
}

// The bytes of every file of the folder, to see that none changes.
std::string FolderBytes(const testing::MemoryDisk& disk) {
  std::string bytes;
  for (const FolderFile& file : FolderFiles) bytes += disk.FileBytes(file.path).value_or("-") + '|';
  return bytes + disk.FileBytes("ZOK1977").value_or("-");
}

// The years whose index files a read finds in the current directory.
struct Catalogue {
  std::vector<std::string> years;
  References references;
};

Catalogue CatalogueOf(testing::MemoryDisk& disk) {
  Catalogue catalogue;
  for (int year = FirstYear; year <= LastYear; ++year) {
    const std::string name = std::to_string(year);
    const std::optional<std::string> bytes =
        disk.FileBytes(HostPath(disk, "ZOK" + name, NameForm::Bytes, LookUp::PlainFile));
    if (!bytes) continue;
    catalogue.years.push_back(name);
    AddReferences(catalogue.references, name, *bytes);
  }
  return catalogue;
}

std::vector<std::string> Lines(std::string_view text, std::string_view end) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, found; (found = text.find(end, at)) != std::string_view::npos; at = found + end.size())
    lines.emplace_back(text.substr(at, found - at));
  return lines;
}

// Whether a quoted piece stands in an argument, or is a short option of a
// group of them ("-x" of "-cx").
bool Given(std::string_view quoted, const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument.find(quoted) != std::string::npos) return true;
    if (quoted.size() == 2 && quoted[0] == '-' && argument.starts_with('-') &&
        argument.find(quoted[1]) != std::string::npos)
      return true;
  }
  return false;
}

// The pieces of the message between single quotes are what was given; a
// text with bytes outside printable ASCII is quoted with escapes.
void CheckQuotes(std::string_view message, const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument.find('\'') != std::string::npos || argument.find('\\') != std::string::npos) return;
    for (const char c : argument) {
      if (c < 32 || c > 126) return;
    }
  }
  for (std::size_t open = message.find('\''); open != std::string_view::npos;) {
    const std::size_t close = message.find('\'', open + 1);
    if (close == std::string_view::npos) Fail("a usage error with an unclosed quote");
    if (!Given(message.substr(open + 1, close - open - 1), arguments)) Fail("a usage error quotes what was not given");
    open = message.find('\'', close + 1);
  }
}

// "zoksearch: ", what is wrong, and the usage line of two lines; what is
// wrong is one line, a line end it quotes escaped.
void CheckUsageError(const std::string& err, const std::vector<std::string>& arguments) {
  const std::size_t usage = err.rfind("\nUsage: zoksearch");
  if (!err.starts_with("zoksearch: ") || usage == std::string::npos || usage <= 11 ||
      Lines(err.substr(usage + 1), "\n").size() != 2 || !err.ends_with("--help' for more information.\n"))
    Fail("a usage error that is not what is wrong and the usage line");
  const std::string_view what = std::string_view(err).substr(11, usage - 11);
  if (what.find('\n') != std::string_view::npos) Fail("a usage error of more than one line");
  CheckQuotes(what, arguments);
}

// The text without the marks of the colour around found text.
std::string WithoutMarks(std::string text) {
  for (const std::string_view mark : {MatchStart, MatchEnd}) {
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, mark.size());
  }
  return text;
}

// The report of one search pass, back in the codes and CR LF line ends of a
// report file.
std::vector<std::string> ReportLines(const std::string& written, const CommandLine& line) {
  std::string text = WithoutMarks(written);
  if (line.utf8) {
    const std::optional<std::string> codes = Cp437FromUtf8(text);
    if (!codes) Fail("UTF-8 output that is not the UTF-8 of characters of the screen");
    text = *codes;
  }
  const std::string_view end = line.crlf ? "\r\n" : "\n";
  if (!text.empty() && !text.ends_with(end)) Fail("output that ends within a line");
  if (!line.crlf && text.find('\r') != std::string::npos) Fail("a CR in output with LF line ends");
  return Lines(text, end);
}

// Nothing found: every line is a header, a year's end or a year's "not found".
bool NothingFound(const std::vector<std::string>& lines) {
  for (const std::string& text : lines) {
    if (!text.empty() && !text.starts_with("Searching for \"") && !text.starts_with("Searching in the index for ") &&
        !text.starts_with("Completed search of ") && text.find(" not found in ") == std::string::npos)
      return false;
  }
  return true;
}

// The references as coloured output shows them: where colour is on, a code
// that would act on a terminal is escaped (or, in UTF-8, its glyph, which
// reads back as the code).
References AsShown(const References& references, const CommandLine& line) {
  if (line.color != ColorChoice::Always || line.kind != RunKind::StringSearch || line.utf8) return references;
  References shown;
  for (const auto& [year, list] : references) {
    for (const std::string& reference : list) {
      std::string text;
      AppendShown(text, reference, {false, true});
      shown[year].push_back(text);
    }
  }
  return shown;
}

void CheckSearch(int status, const std::string& written, const CommandLine& line, const Catalogue& catalogue) {
  if (status == 2) return;
  const std::vector<std::string> lines = ReportLines(written, line);
  // A Boolean query's header shows it upper-cased, as it reads again.
  const Selects boolean = [](const std::string& query, const std::string& reference) {
    const auto compiled = BooleanQuery::Compile(query);
    return std::holds_alternative<BooleanQuery>(compiled) && std::get<BooleanQuery>(compiled).Selects(reference);
  };
  if (!WholeYears(lines, AsShown(catalogue.references, line), Output::ReportFile,
                  line.boolean ? boolean : Selects(HoldsString)))
    Fail("a search that wrote more than whole years");
  if ((status == 0) == NothingFound(lines)) Fail("the exit status does not say whether anything was found");
}

bool Digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The year a line of a form names, empty when the line is not of the
// form's shape: --lines YEAR TAB CODE TAB REFERENCE, --count YEAR TAB
// NUMBER, --json an object that begins with its year and holds no colour,
// --files-with-matches the index file's path.
std::string_view YearOfEntry(std::string_view entry, OutputForm form) {
  switch (form) {
    case OutputForm::Lines:
      return entry.size() >= 8 && entry[4] == '\t' && entry[7] == '\t' ? entry.substr(0, 4) : "";
    case OutputForm::Count:
      return entry.size() > 5 && entry[4] == '\t' && Digits(entry.substr(5)) ? entry.substr(0, 4) : "";
    case OutputForm::Json:
      return entry.starts_with("{\"year\":") && entry.ends_with("\"}") && entry.find('\x1b') == std::string_view::npos
                 ? entry.substr(8, 4)
                 : "";
    case OutputForm::FilesWithMatches: {
      // The path by which the file opens: the -C folder, the name on disk.
      const std::string_view name = entry.substr(entry.rfind('/') + 1);
      const bool index = name.size() == 7 && (name[0] | 0x20) == 'z' && (name[1] | 0x20) == 'o' && (name[2] | 0x20) == 'k';
      return index ? name.substr(3) : "";
    }
    default: return "";
  }
}

// The forms beside the report: each line is of the form's shape and names
// a year of the folder; --quiet writes nothing. Something is found exactly
// when the status says so.
void CheckForm(int status, const std::string& out, const CommandLine& line, const Catalogue& catalogue) {
  if (status == 2) return;
  const std::string text = WithoutMarks(out);
  const std::string_view end = line.crlf ? "\r\n" : "\n";
  if (!text.empty() && !text.ends_with(end)) Fail("a form's output that ends within a line");
  if (line.form == OutputForm::Quiet && !text.empty()) Fail("--quiet wrote something");
  bool found = false;
  for (const std::string& entry : Lines(text, end)) {
    const std::string_view year = YearOfEntry(entry, line.form);
    if (std::find(catalogue.years.begin(), catalogue.years.end(), year) == catalogue.years.end())
      Fail("a line of a form that is not its shape, or not of a year of the folder");
    found = found || line.form != OutputForm::Count || entry.substr(5) != "0";
  }
  if (line.form != OutputForm::Quiet && (status == 0) != found)
    Fail("the exit status does not say whether a form found anything");
}

void CheckList(int status, const std::string& out, const CommandLine& line, const Catalogue& catalogue) {
  if (status == 2) return;
  const std::vector<std::string> lines = Lines(out, "\n");
  if (line.kind == RunKind::ListTopics) {
    if (lines.size() != TopicCount || status != 0) Fail("a topic list that is not the 63 topics");
  } else if (lines != catalogue.years || status != (catalogue.years.empty() ? 1 : 0)) {
    Fail("a year list that is not the years of the index files");
  }
}

int Run(CommandLine line, testing::CapturedStream& out, testing::CapturedStream& err, testing::MemoryDisk& disk) {
  if (line.kind == RunKind::Screens && line.error.empty()) return 0;
  const bool search = line.kind == RunKind::StringSearch || line.kind == RunKind::TopicSearch;
  // The disk in memory serves one thread.
  line.threads = std::min(line.threads, 1u);
  // A search writes through standard output's descriptor, here descriptor
  // 1 of the disk; nothing is written to the process's own.
  return RunCommandLine(line, search ? stdout : out.stream(), err.stream(), disk);
}

void RunArguments(std::string_view data) {
  if (data.empty()) return;
  const auto folder = static_cast<std::uint8_t>(data.front());
  const std::vector<std::string> arguments = Arguments(data.substr(1));
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(arguments.size());
  testing::MemoryDisk disk;
  MakeFolder(disk, folder);
  const std::string before = FolderBytes(disk);
  const CommandLine line = ParseCommandLine(argc, argv.data(), AsciiCharset);
  testing::CapturedStream out;
  testing::CapturedStream err;
  const int status = Run(line, out, err, disk);
  if (status < 0 || status > 2) Fail("an exit status other than 0, 1 or 2");
  const std::string errText = err.Text();
  if (!line.error.empty() && status != 2) Fail("a usage error that does not exit with 2");
  if (status == 2 && !errText.starts_with("zoksearch: ")) Fail("a failure that says nothing");
  // A usage error ends with the hint; other failures may quote an argument
  // that holds it anywhere.
  const bool usageError = status == 2 && errText.ends_with(" --help' for more information.\n");
  if (!line.error.empty() && !usageError) Fail("a wrong argument not told as a usage error");
  if (usageError) CheckUsageError(errText, arguments);
  // The directory the run went to, if it went to one, is where it searched.
  const Catalogue catalogue = CatalogueOf(disk);
  const bool search = line.kind == RunKind::StringSearch || line.kind == RunKind::TopicSearch;
  const std::string written = disk.FileBytes(StandardOutputFile).value_or("");
  if (line.error.empty() && search && line.form == OutputForm::Report) CheckSearch(status, written, line, catalogue);
  if (line.error.empty() && search && line.form != OutputForm::Report) CheckForm(status, written, line, catalogue);
  if (!search && !written.empty()) Fail("standard output's descriptor written by no search");
  if (line.error.empty() && (line.kind == RunKind::ListYears || line.kind == RunKind::ListTopics))
    CheckList(status, out.Text(), line, catalogue);
  if (disk.ChangeDirectory(std::string(testing::MemoryDisk::WorkingDirectory).c_str()) != 0 ||
      FolderBytes(disk) != before)
    Fail("an index file changed");
  if (disk.OpenDescriptors() != 1) Fail("a descriptor left open");
}

}  // namespace
}  // namespace zok::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zok::fuzz::RunArguments(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
