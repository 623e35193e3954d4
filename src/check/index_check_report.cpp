#include <cstdio>

#include "check/check_words.h"
#include "check/index_check.h"
#include "text/escaped.h"

namespace zok {
namespace {

std::string Count(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string Lines(std::size_t count) { return Count(count, "line", "lines"); }

// How a listed line shows one problem.
using ShowLine = std::string (*)(const std::string& text);

std::string AsItStands(const std::string& text) { return Quoted(text); }

// LetterInSeparator accepts only lines longer than two characters, and their excerpts start at the
// first one, so cutting three stays in range: "12MG" is searched as "G".
std::string SearchedAs(const std::string& text) {
  return Quoted(text) + " is searched as " + Quoted(std::string_view(text).substr(3));
}

std::string CutAfter(const std::string& text) { return "cut after " + Quoted(text); }

// JudgeLine stores an empty text when the line feeds lie wholly in the part beyond the stored
// line.
std::string LineFeedIn(const std::string& text) { return text.empty() ? "in the part cut off" : Quoted(text); }

// "  what: 3 lines", a line for each listed one, the count of the rest;
// nothing when no line shows the problem.
std::string ProblemLines(std::string_view what, const LineList& lines, ShowLine show,
                         std::string_view extra = {}) {
  if (lines.count == 0) return {};
  std::string text = "  " + std::string(what) + ": " + Lines(lines.count) + std::string(extra) + "\n";
  for (const ListedLine& line : lines.first)
    text += "    line " + std::to_string(line.number) + ": " + show(line.text) + "\n";
  if (lines.count > lines.first.size()) text += "    and " + Lines(lines.count - lines.first.size()) + " more\n";
  return text;
}

// The converting command for a whole file. Each character CP437 lacks is
// written as the nearest one it has (as the C library's own locale spells
// them, whatever the user's is), or as ?; a failed conversion leaves the
// file as it was and no other file beside it.
std::string Converted(std::string_view from, const std::string& file) {
  const std::string converted = file + ".cp437";
  return "LC_ALL=C.UTF-8 iconv -f " + std::string(from) + " -t CP437//TRANSLIT " + file + " > " + converted +
         " && mv " + converted + " " + file + " || rm -f " + converted;
}

// What a conversion changes beyond codes that CP437 has.
std::string Changes(const Lacking& lacking) {
  if (lacking.first.empty()) return {};
  std::string text = " (CP437 has no";
  for (const char32_t c : lacking.first) {
    char code[16];
    std::snprintf(code, sizeof code, " U+%04X", static_cast<unsigned>(c));
    text += code;
  }
  return text + (lacking.more ? " and more" : "") + ": each becomes the nearest it has, or ?)";
}

std::string ConvertUtf8(const IndexCheck& check, const std::string& file) {
  if (check.notUtf8 != 0)
    return "index files hold CP437; line " + std::to_string(check.notUtf8) +
           " holds codes that are not UTF-8, so no command converts the file: write these characters in CP437";
  return "index files hold CP437; convert the file" + Changes(check.utf8Lacking) + ": " + Converted("UTF-8", file);
}

// One kind of problem: what the report says of it in a file (nothing when
// the file does not have it), and how to mend it, the file named as a word
// of a shell command.
struct Finding {
  std::string (*told)(const IndexCheck& check);
  std::string (*mend)(const IndexCheck& check, const std::string& file);
};

// In the order the report tells them: the line ends first, since they
// make the lines that the other rows judge.
constexpr Finding Findings[] = {
    {[](const IndexCheck& check) {
       if (check.byteOrderMark.empty()) return std::string();
       return "  a UTF-8 byte order mark begins line 1, so its topic code is not found: " +
              Quoted(check.byteOrderMark) + "\n";
     },
     [](const IndexCheck&, const std::string& file) {
       return R"(remove the mark: sed -i '1s/^\xEF\xBB\xBF//' )" + file;
     }},
    {[](const IndexCheck& check) {
       return ProblemLines("lone LF inside the line, not a line end", check.loneLineFeeds, LineFeedIn,
                           ", " + std::to_string(check.lineFeeds) + " LF");
     },
     [](const IndexCheck&, const std::string& file) {
       return R"(the lines must end in CR LF; put a CR before each lone LF: perl -pi -e 's/\r?\n/\r\n/' )" + file;
     }},
    {[](const IndexCheck& check) {
       return ProblemLines("a CR before the CR LF of the line above, which ends it twice", check.doubledCr,
                           [](const std::string&) { return std::string("empty, made by CR CR LF"); });
     },
     [](const IndexCheck&, const std::string& file) {
       return R"(end each line in one CR LF: perl -pi -e 's/\r+\n/\r\n/' )" + file;
     }},
    {[](const IndexCheck& check) {
       return ProblemLines("topic code not two digits 01 to 63", check.badTopic, AsItStands);
     },
     [](const IndexCheck&, const std::string&) {
       return std::string("begin each line with its topic's two digits and a blank; remove empty lines");
     }},
    {[](const IndexCheck& check) {
       return ProblemLines("a letter or digit in the separator column, lost from the reference", check.separator,
                           SearchedAs);
     },
     [](const IndexCheck&, const std::string& file) {
       // Not after the first two digits of three: 107 is no topic 10.
       return "put a blank after the topic code: " +
              (R"(perl -pi -e 's/^(0[1-9]|[1-5][0-9]|6[0-3])(?=[0-9A-Za-z])(?![0-9](?![0-9A-Za-z]))/$1 /' )" + file);
     }},
    {[](const IndexCheck& check) { return ProblemLines("longer than 255 characters, cut", check.cut, CutAfter); },
     [](const IndexCheck&, const std::string&) {
       return std::string("shorten each line to 255 characters, the reference to 252");
     }},
    {[](const IndexCheck& check) {
       return ProblemLines("lower-case letters in the article reference, never found", check.lowerCase, AsItStands);
     },
     [](const IndexCheck&, const std::string& file) {
       return R"(write references in capitals: perl -pi -e 's/^(...)(.*)/$1\U$2/' )" + file;
     }},
    {[](const IndexCheck& check) {
       return ProblemLines("UTF-8 characters, shown as two or three other signs", check.utf8, AsItStands);
     },
     ConvertUtf8},
    {[](const IndexCheck& check) {
       return ProblemLines("Latin-1 letters, box lines or signs in CP437", check.latin1, AsItStands);
     },
     [](const IndexCheck& check, const std::string& file) {
       return "index files hold CP437; if the whole file is Latin-1, convert it" + Changes(check.latin1Lacking) +
              ": " + Converted("LATIN1", file);
     }},
    {[](const IndexCheck& check) {
       return ProblemLines("control codes in the line, which no search string holds", check.controlCodes,
                           AsItStands);
     },
     [](const IndexCheck&, const std::string& file) {
       return "make each a blank, so that no words run together: " +
              (R"(perl -pi -e 's/[\x00-\x09\x0b\x0c\x0e-\x19\x1b-\x1f\x7f]/ /g' )" + file);
     }},
    {[](const IndexCheck& check) {
       if (check.unreadBytes == 0) return std::string();
       const std::string where =
           check.lines == 0 ? "before the first line" : "after line " + std::to_string(check.lines);
       return "  a Ctrl-Z ends the file " + where + ": the " + Count(check.unreadBytes, "byte", "bytes") +
              (check.unreadBytes == 1 ? " after it is" : " after it are") + " never read: " +
              Quoted(check.afterCtrlZ) + "\n";
     },
     [](const IndexCheck&, const std::string& file) {
       return R"(if what follows belongs to the index, remove the Ctrl-Z: perl -pi -e 's/\x1a//g' )" + file;
     }},
};

}  // namespace

std::string CheckReport(std::string_view name, const IndexCheck& check) { return CheckReport(name, name, check, {}); }

std::string CheckReport(std::string_view name, std::string_view fileForCommands, const IndexCheck& check,
                        std::string_view nameProblem) {
  std::string text = Escaped(name) + ": " + Lines(check.lines);
  if (!HasProblems(check) && nameProblem.empty()) return text + ", no problems\n";
  text += "\n";
  text += nameProblem;
  const std::string file = ShellWord(fileForCommands);
  for (const Finding& finding : Findings) {
    if (const std::string told = finding.told(check); !told.empty()) text += told + MendLine(finding.mend(check, file));
  }
  return text;
}

std::string CheckFailure(std::string_view name, const IndexCheck& check) {
  return "zokindex-check: " + Escaped(name) + ": cannot be read: " + ErrorText(check.failure) + "\n";
}

}  // namespace zok
