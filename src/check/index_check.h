// Checks index files the way the program reads them: the channel's own
// ReadLine splits the lines, and each line is judged by what the searches
// can do with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "channel/io.h"

namespace zok {

// Each problem lists the numbers of this many lines at most, then a count.
inline constexpr std::size_t ListedLines = 10;

// The lines that show one problem.
struct LineList {
  std::size_t count = 0;
  std::vector<std::size_t> first;  // line numbers from 1, at most ListedLines
  std::vector<std::string> notes;  // what each of those holds, as shown; may be empty

  void Add(std::size_t line, std::string note = {});
};

struct IndexCheck {
  bool nameTooLong = false;    // longer than a channel name holds
  std::uint16_t failure = 0;   // the result code of a failed open or read
  std::size_t lines = 0;       // lines the searches see
  LineList badTopic;           // topic code field not two digits 01 to 63
  LineList cut;                // longer than 255 characters
  LineList lowerCase;          // letters a to z in the article reference
  LineList loneLineFeeds;      // an LF that is not part of a line end
  LineList controlCodes;       // codes 0 to 31 but LF, and 127; noted escaped
  std::size_t lineFeeds = 0;   // all those LFs
  std::uint64_t unreadBytes = 0;  // bytes after a Ctrl-Z that ends the file early
};

// The line tests, on a line as ReadLine stored it.
bool ValidTopicCode(std::string_view line);
bool LowerCaseInReference(std::string_view line);
// Each control code of the line once, in the order they come: codes 0 to 31
// but LF (a lone LF is a problem of its own) and 127.
std::string ControlCodes(std::string_view line);

// Reads the named file (a DOS name, as the program binds it) to its end on
// a closed channel, and leaves the channel closed.
IndexCheck CheckIndexFile(Io& io, TextChannel& channel, std::string_view name);

// The file could be opened and read to its end.
bool Readable(const IndexCheck& check);
// Some line, or the bytes after a Ctrl-Z, cannot be used by the searches.
bool HasProblems(const IndexCheck& check);
// The report of a readable file; the error line of one that is not.
std::string CheckReport(std::string_view name, const IndexCheck& check);
std::string CheckFailure(std::string_view name, const IndexCheck& check);

// The zokindex-check command: checks every file named and returns the exit
// status, 0 without problems, 1 with problems, 2 for a usage error or a file
// that cannot be read. out is null when standard output was closed, which
// fails at once.
int RunIndexCheck(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace zok
