#include <cstdio>

#include "check/index_check.h"
#include "text/escaped.h"

namespace zok {
namespace {

std::string Lines(std::size_t count) { return std::to_string(count) + (count == 1 ? " line" : " lines"); }

// "  what: 3 lines: 4, 9, 17", the numbers cut after the first few, each
// with its note: "4 (\x07)".
std::string ProblemLine(std::string_view what, const LineList& lines, std::string_view extra = {}) {
  std::string text = "  " + std::string(what) + ": " + Lines(lines.count) + std::string(extra) + ":";
  for (std::size_t i = 0; i < lines.first.size(); ++i) {
    text += (i == 0 ? " " : ", ") + std::to_string(lines.first[i]);
    if (i < lines.notes.size() && !lines.notes[i].empty()) text += " (" + lines.notes[i] + ")";
  }
  if (lines.count > lines.first.size()) text += " and " + std::to_string(lines.count - lines.first.size()) + " more";
  return text + "\n";
}

std::string CtrlZLine(const IndexCheck& check) {
  const std::string where = check.lines == 0 ? "before the first line" : "after line " + std::to_string(check.lines);
  return "  a Ctrl-Z ends the file " + where + ": the " + std::to_string(check.unreadBytes) +
         (check.unreadBytes == 1 ? " byte" : " bytes") + " after it are never read\n";
}

// The name as one word of a shell command: quoted unless it is plain; a
// name with codes that would act on a terminal as $'...' with them escaped.
std::string ShellWord(std::string_view name) {
  constexpr std::string_view Plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._/-+";
  if (!name.empty() && name.find_first_not_of(Plain) == std::string_view::npos) return std::string(name);
  const std::string shown = Escaped(name);
  const bool escaped = shown != name;
  std::string word = escaped ? "$'" : "'";
  for (char c : shown) {
    if (c != '\'') {
      word += c;
    } else {
      word += escaped ? "\\'" : "'\\''";
    }
  }
  return word + "'";
}

// How to mend one kind of problem, on the line below it.
std::string MendLine(std::string_view how) { return "    to mend: " + std::string(how) + "\n"; }

}  // namespace

std::string CheckReport(std::string_view name, const IndexCheck& check) {
  std::string text = Escaped(name) + ": " + Lines(check.lines);
  if (!HasProblems(check)) return text + ", no problems\n";
  text += "\n";
  const std::string file = ShellWord(name);
  if (check.badTopic.count > 0) {
    text += ProblemLine("topic code not two digits 01 to 63", check.badTopic);
    text += MendLine("begin each line with its topic's two digits and a blank; remove empty lines");
  }
  if (check.cut.count > 0) {
    text += ProblemLine("longer than 255 characters, cut", check.cut);
    text += MendLine("shorten each line to 255 characters, the reference to 252");
  }
  if (check.lowerCase.count > 0) {
    text += ProblemLine("lower-case letters in the article reference, never found", check.lowerCase);
    text += MendLine(R"(write references in capitals: perl -pi -e 's/^(...)(.*)/$1\U$2/' )" + file);
  }
  if (check.loneLineFeeds.count > 0) {
    text += ProblemLine("lone LF inside the line, not a line end", check.loneLineFeeds,
                        ", " + std::to_string(check.lineFeeds) + " LF");
    text += MendLine("the lines must end in CR LF; convert with: unix2dos " + file);
  }
  if (check.controlCodes.count > 0) {
    text += ProblemLine("control codes in the line, which no search string holds", check.controlCodes);
    text += MendLine(R"(remove them: perl -pi -e 's/[\x00-\x09\x0b\x0c\x0e-\x19\x1b-\x1f\x7f]//g' )" + file);
  }
  if (check.unreadBytes > 0) {
    text += CtrlZLine(check);
    text += MendLine(R"(if what follows belongs to the index, remove the Ctrl-Z: perl -pi -e 's/\x1a//g' )" +
                     file);
  }
  return text;
}

std::string CheckFailure(std::string_view name, const IndexCheck& check) {
  const std::string start = "zokindex-check: " + Escaped(name) + ": ";
  if (check.nameTooLong)
    return start + "name longer than " + std::to_string(decltype(TextChannel::name)::Capacity) +
           " characters; run zokindex-check in the file's directory\n";
  char code[8];
  std::snprintf(code, sizeof code, "%03u", static_cast<unsigned>(check.failure));
  return start + "cannot be read: error " + code + ", " + std::string(CodeMeaning(check.failure)) + "\n";
}

}  // namespace zok
