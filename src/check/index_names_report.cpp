/*
 * Builds the text of the report on a folder from what a survey has already gathered. SurveyReport
 * writes the years found, then passes each miss to NearMissLines, which joins the reason from Why
 * with the remedy from Mend. Those two switch on the same MissReason and rely on the year, index
 * entry and renameable flag that go with it, so a new reason needs a case in both.
 */
#include "channel/io_result.h"
#include "check/check_words.h"
#include "check/index_names.h"
#include "text/escaped.h"

namespace zok {
namespace {

std::string IndexName(int year) { return "ZOK" + std::to_string(year); }

// Why the program does not read the file.
std::string Why(const NearMiss& miss) {
  // Built before the switch whatever the reason: a miss with year 0 gives ZOK0 here, which the
  // OtherName text leaves out.
  const std::string wanted = "zoksearch looks for " + IndexName(miss.year);
  // Starts with a comma because a noun goes before it: "a FIFO, not read: zoksearch reads ZOK1990
  // only as a plain file".
  const std::string plainOnly = ", not read: zoksearch reads " + IndexName(miss.year) + " only as a plain file";
  switch (miss.reason) {
    case MissReason::Spelled:
      return "not read: " + wanted;
    case MissReason::ShortYear:
      return "a two-digit year, not read: " + wanted;
    case MissReason::OtherYear:
      return "not read: zoksearch looks for the years 1977 to 2000 only";
    case MissReason::YearAlone:
      return "its lines are index lines, but it is not read: " + wanted;
    case MissReason::Directory:
      return "a directory" + plainOnly;
    case MissReason::Fifo:
      return "a FIFO" + plainOnly;
    case MissReason::Device:
      return "a device or socket" + plainOnly;
    case MissReason::NoTarget:
      return "a symbolic link to nothing, not read";
    case MissReason::LinkLoop:
      return "a symbolic link in a loop, which leads to no file, not read";
    case MissReason::Unreadable:
      return "cannot be opened for reading, not read: " + ErrorText(miss.failure);
    case MissReason::Shadowed:
      return "not read: zoksearch reads " + Escaped(miss.indexEntry) + " for " + std::to_string(miss.year) +
             " instead";
    case MissReason::OtherName:
      break;
  }
  return "zoksearch never reads a file of this name: it reads ZOK1977 to ZOK2000";
}

// How to mend it; empty where nothing can (a year the program never asks for).
std::string Mend(const std::string& folder, const NearMiss& miss) {
  // Quoted as shell words, since both paths go into commands; names in plain sentences go through
  // Escaped instead.
  const std::string file = ShellWord(InFolder(folder, miss.entry));
  const std::string index = IndexName(miss.year);
  const std::string target = ShellWord(InFolder(folder, index));
  switch (miss.reason) {
    case MissReason::Spelled:
    case MissReason::ShortYear:
    case MissReason::YearAlone:
      // The order matters: a rename is offered first, then the index file already there, and only
      // with neither are several files in rivalry. ZOK1990.TXT gives "mv ZOK1990.TXT ZOK1990" if
      // renameable.
      if (miss.renameable) return "mv " + file + " " + target;
      if (!miss.indexEntry.empty())
        return Escaped(miss.indexEntry) + " is there: move what this file holds into it, or remove this file";
      return "several files stand for " + std::to_string(miss.year) + ": keep one, as " + index;
    case MissReason::OtherName:
      // The target is made from the year, so a renameable miss must carry one.
      return miss.renameable ? "mv " + file + " " + target : "name it ZOK and the year of its articles";
    case MissReason::OtherYear:
      return {};
    case MissReason::Directory:
    case MissReason::Fifo:
    case MissReason::Device:
      return "put the index file here as a plain file named " + index;
    case MissReason::NoTarget:
    case MissReason::LinkLoop:
      // A dead link named zok_1990 would still not be read once it led somewhere, so only a link
      // that bears an index name is worth relinking.
      if (ReadIndexName(miss.entry).kind != IndexNameKind::Index)
        return "put the index file here as a plain file named " + index;
      return "link it to the index file, or put the file itself here";
    case MissReason::Unreadable:
      // Only a refusal of access is answered with chmod; other failures get general advice.
      return miss.failure == Code::AccessDenied ? "chmod a+r " + file : "make the file readable";
    case MissReason::Shadowed:
      break;
  }
  return "keep one file for " + std::to_string(miss.year) + ": move what this one holds into " +
         Escaped(miss.indexEntry) + ", and remove it";
}

}  // namespace

std::string NearMissLines(const std::string& folder, const NearMiss& miss) {
  std::string text = "  " + Escaped(InFolder(folder, miss.entry)) + ": " + Why(miss) + "\n";
  // Mend is empty for OtherYear alone, which then has just its first line.
  if (const std::string mend = Mend(folder, miss); !mend.empty()) text += MendLine(mend);
  return text;
}

std::string SurveyReport(const std::string& folder, const FolderSurvey& survey) {
  std::string text = Escaped(folder) + ": zoksearch finds ";
  if (survey.years.empty()) {
    text += "no index file (ZOK1977 to ZOK2000)\n";
  } else {
    text += std::to_string(survey.years.size()) + (survey.years.size() == 1 ? " year:" : " years:");
    for (const int year : survey.years) {
      text += ' ';  // not " " + year: GCC 12 at -O3 warns falsely (-Wrestrict)
      text += std::to_string(year);
    }
    text += "\n";
  }
  if (survey.misses.empty()) return text;
  text += Escaped(folder) + ": " + std::to_string(survey.misses.size()) +
          (survey.misses.size() == 1 ? " file" : " files") + " zoksearch does not read:\n";
  for (const NearMiss& miss : survey.misses) text += NearMissLines(folder, miss);
  return text;
}

// A folder without any index file counts as a problem even when it holds no near miss.
bool HasProblems(const FolderSurvey& survey) { return survey.years.empty() || !survey.misses.empty(); }

}  // namespace zok
