#include <memory>
#include <string>

#include "channel/host_system.h"
#include "check/index_check.h"
#include "console/null_terminal.h"
#include "program/checked_output.h"
#include "program/command_line.h"
#include "program/version.h"
#include "text/escaped.h"

namespace zok {
namespace {

constexpr int UsageError = 2;
constexpr std::string_view Program = "zokindex-check";

constexpr std::string_view Usage =
    "Usage: zokindex-check FILE...\n"
    "       zokindex-check -h | --help | -V | --version\n"
    "\n"
    "Reads each ZOK index file as ZOK SEARCH reads it and reports the number of\n"
    "lines and what the searches cannot use: topic codes that are not 01 to 63,\n"
    "lines cut at 255 characters, lower-case letters in article references, lone\n"
    "LF characters, control codes, and bytes after a Ctrl-Z that are never read.\n"
    "Exit status: 0 no problem, 1 problems found, 2 usage error or unreadable file.\n"
    "See zokindex-check(1).\n";

// What is wrong with the arguments, empty when they are all file names.
std::string UsageFault(int argc, const char* const* argv) {
  if (argc < 2) return "no index file named";
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.empty()) return "an empty file name";
    // A file whose name begins with - is named ./-name. The texts are
    // appended: GCC 12 at -O3 warns falsely (-Wrestrict) on "..." + text.
    if (argument == "--help" || argument == "--version" || argument == "-h" || argument == "-V")
      return std::string("'").append(argument).append("' stands alone");
    if (argument[0] == '-') return std::string("unknown option '").append(Escaped(argument)).append("'");
  }
  return {};
}

}  // namespace

int RunIndexCheck(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  // Every answer but a usage error goes to standard output.
  if (out == nullptr) {
    PutText(err, "zokindex-check: standard output is closed\n");
    return UsageError;
  }
  const std::string version = "zokindex-check (ZOK SEARCH " + std::string(ProgramVersion) + ")\n";
  if (const auto answered = AnswerHelpOrVersion(argc, argv, Program, Usage, version, out, err)) return *answered;
  if (const std::string fault = UsageFault(argc, argv); !fault.empty())
    return TellUsageError(err, Program, "zokindex-check FILE...", fault);
  // The channel steps need a console; nothing here reads keys or shows a
  // screen.
  NullTerminal terminal;
  Console console(terminal, 7);
  HostSystem system;
  Io io(console, system, {});
  const auto channel = std::make_unique<TextChannel>();
  CheckedOutput checked(out);
  int status = 0;
  for (int i = 1; i < argc && !checked.Failed(); ++i) {
    const IndexCheck check = CheckIndexFile(io, *channel, argv[i]);
    if (!Readable(check)) {
      PutText(err, CheckFailure(argv[i], check));
      status = UsageError;
      continue;
    }
    checked.Put(CheckReport(argv[i], check));
    if (HasProblems(check) && status == 0) status = 1;
  }
  return Delivered(checked, err, Program, status);
}

}  // namespace zok
