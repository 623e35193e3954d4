#include "program/command_line.h"

#include <string>
#include <string_view>

#include "program/version.h"

namespace zok {
namespace {

constexpr int UsageError = 2;

constexpr std::string_view Usage =
    "Usage: zoksearch\n"
    "       zoksearch --help | --version\n"
    "\n"
    "Searches the yearly article indexes of ZOK, the files ZOK1977 to ZOK2000 in\n"
    "the current directory, by a search string or by one of 63 topics, and sends\n"
    "the results to the screen, the printer or a report file. Start it without\n"
    "arguments in a terminal of 80 columns and 25 rows; it asks for the rest.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "ZOK_PRINTER names a device or file that takes the printer output instead of\n"
    "the print spooler lp. See zoksearch(1) and zokindex-check(1).\n";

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

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err) {
  if (argc <= 1) return std::nullopt;
  const std::string version = "ZOK SEARCH " + std::string(ProgramVersion) + "\n";
  if (const auto answered = AnswerHelpOrVersion(argc, argv, Usage, version, out)) return answered;
  PutText(err, Usage);
  return UsageError;
}

}  // namespace zok
