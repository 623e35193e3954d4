// The command line of zoksearch. Without arguments the program starts its
// screens. --help and --version are answered before the terminal is
// touched, so that they work from scripts and package checks; --string,
// --topic, --list-years and --list-topics run without any terminal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace zok {

// Writes the text to the stream as it stands.
void PutText(std::FILE* stream, std::string_view text);

// A lone --help prints the usage and a lone --version the version line, both
// to out; gives the exit code 0 then, nothing for any other arguments.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, std::string_view usage,
                                       std::string_view versionLine, std::FILE* out);

// What the arguments ask for.
enum class RunKind : std::uint8_t { Screens, Help, Version, StringSearch, TopicSearch, ListYears, ListTopics };

struct CommandLine {
  RunKind kind = RunKind::Screens;
  std::string query;                     // the search string (its codes) or the topic identifier
  std::string years;                     // the year list as the prompt takes it; empty for all
  std::optional<std::string> directory;  // where the index files are; else the current directory
  bool crlf = false;                     // CR LF line ends, as in a report file
  bool utf8 = false;                     // UTF-8 out, and a UTF-8 search string in
  std::string error;                     // a usage error naming the bad argument; empty if none
};

// Reads the arguments. What needs the topic table or the index files (the
// topic, the years) is checked by the search itself.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// "program: " and what is wrong, the usage line and where the help is, to
// err; gives the exit status of a usage error.
int TellUsageError(std::FILE* err, std::string_view program, std::string_view usage, std::string_view what);
// The same for zoksearch.
int TellUsageError(std::FILE* err, std::string_view what);

// Answers --help and --version on out and a usage error on err with their
// exit status; nothing for the screens, the searches and the lists.
std::optional<int> AnswerAtOnce(const CommandLine& line, std::FILE* out, std::FILE* err);

}  // namespace zok
