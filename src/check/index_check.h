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

// Each problem lists this many lines at most, then a count.
inline constexpr std::size_t ListedLines = 10;

// One listed line: its number from 1 and the text that shows the problem,
// as the file holds it (the report escapes it).
struct ListedLine {
  std::size_t number = 0;
  std::string text;
};

// The lines that show one problem.
struct LineList {
  std::size_t count = 0;
  std::vector<ListedLine> first;  // at most ListedLines

  // Counts the line; shown() makes its text only while lines are listed.
  template <typename Shown>
  void Add(std::size_t line, Shown shown) {
    ++count;
    if (first.size() < ListedLines) first.push_back({line, shown()});
  }
};

// The characters of a file that CP437 lacks, each once, in the order they
// come: the first of them, and whether there are more.
struct Lacking {
  std::vector<char32_t> first;  // at most ListedLines
  bool more = false;

  void Add(char32_t c);
};

struct IndexCheck {
  std::uint16_t failure = 0;   // the result code of a failed open or read
  std::size_t lines = 0;       // lines the searches see
  std::string byteOrderMark;   // line 1 as read, when it begins with a UTF-8 byte order mark
  LineList badTopic;           // topic code field not two digits 01 to 63, or three digits
  LineList separator;          // a letter or digit in the separator column
  LineList cut;                // longer than 255 characters
  LineList lowerCase;          // letters a to z in the article reference
  LineList utf8;               // UTF-8 text instead of CP437
  LineList latin1;             // Latin-1 letters instead of CP437
  LineList loneLineFeeds;      // an LF that is not part of a line end
  LineList doubledCr;          // the empty line a CR makes before a CR LF; not told as a topic code
  LineList controlCodes;       // codes 0 to 31 but LF, and 127; shown are the codes
  std::size_t notUtf8 = 0;     // the first line with a code above 127 that is no UTF-8, or 0
  Lacking utf8Lacking;         // read as UTF-8, in lines that are UTF-8
  Lacking latin1Lacking;       // the codes above 127 read as Latin-1
  std::size_t lineFeeds = 0;   // all those LFs
  std::uint64_t unreadBytes = 0;  // bytes after a Ctrl-Z that ends the file early, but Ctrl-Z to the end
  std::string afterCtrlZ;      // the first of them
};

// The three bytes of a UTF-8 byte order mark.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// The line without a byte order mark at its start.
inline std::string_view WithoutByteOrderMark(std::string_view line) {
  return line.substr(0, ByteOrderMark.size()) == ByteOrderMark ? line.substr(ByteOrderMark.size()) : line;
}

// The line tests, on a line as ReadLine stored it: yes or no, or where in
// the line the problem first shows (npos: nowhere).
bool ValidTopicCode(std::string_view line);
std::size_t LowerCaseInReference(std::string_view line);
// Three digits and then no letter or digit, as in 107 ANTENNA: a topic code
// mistyped, not a reference glued to the code.
bool ThreeDigitCode(std::string_view line);
// A letter or digit in the separator column of a line with a valid topic
// code but three digits: the searches take it for the reference's first
// character.
bool LetterInSeparator(std::string_view line);
// Characters beyond ASCII written in UTF-8: every byte above 127 belongs
// to a well-formed UTF-8 sequence, and each such character is one that
// CP437 holds or a Latin letter or punctuation mark. CP437 text makes such
// pairs only with a box line (C2 to DF) right before an accented letter.
std::size_t Utf8Text(std::string_view line);
// A Latin-1 letter where CP437 has a box line or a sign: a code C0 to DF
// beside an ASCII letter, or E0 to FF between two ASCII letters. D7 and F7
// (signs in both) and E1 (the CP437 sharp s, as in STRA\xE1E) are left out.
std::size_t Latin1Letter(std::string_view line);

// Each control code of the line once, in the order they come: codes 0 to 31
// but LF (a lone LF is a problem of its own) and 127, but in the separator
// column, which no search reads.
std::string ControlCodes(std::string_view line);

// Reads the named file (a DOS name of any length, as the program binds it)
// to its end on a closed channel, and leaves the channel closed.
IndexCheck CheckIndexFile(Io& io, TextChannel& channel, std::string_view name);
// Reads an open descriptor (standard input) from where it stands; leaves it open.
IndexCheck CheckIndexStream(Io& io, TextChannel& channel, int fd);

// The file could be opened and read to its end.
bool Readable(const IndexCheck& check);
// Some line, or the bytes after a Ctrl-Z, cannot be used by the searches.
bool HasProblems(const IndexCheck& check);
// The report of a readable file, named as shown, with the name of the file
// in the mend commands and the lines on a name the program never reads;
// the error line of a file that is not readable.
std::string CheckReport(std::string_view name, const IndexCheck& check);
std::string CheckReport(std::string_view name, std::string_view fileForCommands, const IndexCheck& check,
                        std::string_view nameProblem);
std::string CheckFailure(std::string_view name, const IndexCheck& check);

// The zokindex-check command: checks every file and folder named (the
// current folder without names; - is standard input, in) and returns the
// exit status, 0 without problems, 1 with problems, 2 when something could
// not be checked (a usage error, a file that cannot be read, a failed write
// to out).
int RunIndexCheck(int argc, const char* const* argv, int in, std::FILE* out, std::FILE* err);

}  // namespace zok
