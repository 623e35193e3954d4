// The command line of zoksearch, read by getopt_long as grep and rg read
// theirs. Without arguments the program starts its screens. --help and
// --version are answered before the terminal is touched, so that they work
// from scripts and package checks; --string, --topic, --list-years and
// --list-topics run without any terminal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/command_words.h"
#include "program/year_list.h"
#include "text/charset.h"
#include "text/escaped.h"

namespace zok {

// What the arguments ask for.
enum class RunKind : std::uint8_t { Screens, Help, Version, StringSearch, TopicSearch, ListYears, ListTopics };

// How a search writes what it finds: the report file, one line a find
// (--lines), a count a year (--count), the index files with a find
// (--files-with-matches), nothing (--quiet), JSON Lines (--json).
enum class OutputForm : std::uint8_t { Report, Lines, Count, FilesWithMatches, Quiet, Json };

enum class ColorChoice : std::uint8_t { Auto, Always, Never };

struct CommandLine {
  RunKind kind = RunKind::Screens;
  std::string query;                     // the search string (its codes) or the topic identifier
  std::vector<YearSpan> years{YearSpan{}};  // the year list; ALL when not given
  std::optional<std::string> directory;  // where the index files are; else the current directory
  bool crlf = false;                     // CR LF line ends, as in a report file
  bool utf8 = false;                     // UTF-8 out and in: --encoding, else the locale's
  bool localeUtf8 = false;               // the messages may show UTF-8 text
  // The locale's character set out and in, no --encoding chosen, where it
  // is neither UTF-8 nor ASCII; its glyphs where iconv can convert into it.
  bool inLocaleCharset = false;
  std::optional<CharsetGlyphs> localeGlyphs;
  OutputForm form = OutputForm::Report;
  ColorChoice color = ColorChoice::Auto;
  unsigned threads = 0;                  // -j: the threads to search on; 0 as many as the set is worth
  bool boolean = false;                  // --bool: the search string is a Boolean query
  std::string error;                     // a usage error naming the bad argument; empty if none
};

// Whether the found text is highlighted: always, never, or by auto when
// standard output is a terminal, NO_COLOR is unset or empty and TERM is set
// and not dumb (noColor and term null when unset).
bool ColorWanted(ColorChoice choice, bool terminal, const char* noColor, const char* term);

// Reads the arguments; the encoding is the locale's character set (as
// LocaleCharset names it) unless chosen. What needs the topic table or the
// index files (the topic, the years available) is checked by the search
// itself.
CommandLine ParseCommandLine(int argc, const char* const* argv, std::string_view localeCharset);

// The same for zoksearch.
int TellUsageError(std::FILE* err, std::string_view what);

// Answers --help and --version on out with their exit status (what keeps
// them from being written is told on err); nothing for the other kinds.
std::optional<int> AnswerAtOnce(const CommandLine& line, std::FILE* out, std::FILE* err);

}  // namespace zok
