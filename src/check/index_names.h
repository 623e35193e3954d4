// Which files the program reads as its index files, and the names that come
// near an index file's but that it never reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel/io.h"
#include "program/year_list.h"
#include "system/system.h"

namespace zok {

// What a file name is to the program, letter case aside.
enum class IndexNameKind : std::uint8_t {
  Index,      // ZOK and a year 1977 to 2000: the program reads it
  Spelled,    // ZOK and the year with more around it: ZOK1990.TXT, zok_1990
  ShortYear,  // ZOK and two digits: ZOK90
  OtherYear,  // ZOK and four digits of a year the program never looks for
  YearAlone,  // a year 1977 to 2000 in another name: index-1990.txt
  Other,      // nothing like an index file's name
};

struct IndexName {
  IndexNameKind kind = IndexNameKind::Other;
  int year = 0;  // the year the name means; 0 for Other
};

IndexName ReadIndexName(std::string_view name);

// Why the program does not read a file of a name near an index file's.
enum class MissReason : std::uint8_t {
  Spelled,      // the name is not the index name
  ShortYear,    // a two-digit year
  OtherYear,    // a year outside 1977 to 2000
  YearAlone,    // an index file by its lines, under another name
  Directory,    // under the index name or a name near it, but no plain file
  Fifo,
  Device,
  NoTarget,     // a symbolic link to nothing
  LinkLoop,     // a symbolic link that leads back to itself
  Unreadable,   // a plain file that cannot be opened for reading
  Shadowed,     // another file of the name in other capitals is read instead
  OtherName,    // a named file whose name is nothing like an index file's
};

struct NearMiss {
  std::string entry;          // the name in its folder
  MissReason reason = MissReason::Spelled;
  int year = 0;
  std::uint16_t failure = 0;  // Unreadable: the result code
  std::string indexEntry;     // Shadowed, or a Spelled one whose year is there: the file read
  bool renameable = false;    // mv to ZOK and the year loses nothing
};

// A folder as the program finds its index files there.
struct FolderSurvey {
  std::uint16_t failure = 0;        // the folder cannot be listed
  std::vector<std::string> found;   // the index files read, by year
  std::vector<int> years;           // their years, ascending
  std::vector<NearMiss> misses;     // in byte order of the names
};

// Lists the folder (a host path) and probes every year as the program does;
// reads the first line of files of another name with a year in it.
FolderSurvey SurveyFolder(System& system, Io& io, TextChannel& channel, const std::string& folder);

// What keeps the program from reading a file named alone under its name in
// its folder; nothing when the program reads it (or would, were it a plain
// file: the check itself tells that).
std::optional<NearMiss> JudgeNamedFile(System& system, const std::string& folder, const std::string& entry);

// folder/entry, or entry alone in the current folder.
std::string InFolder(const std::string& folder, const std::string& entry);

// The lines of the report on a near miss in a folder: what it is, why the
// program does not read it, and how to mend that.
std::string NearMissLines(const std::string& folder, const NearMiss& miss);
// The report of a folder: the years found, then every near miss.
std::string SurveyReport(const std::string& folder, const FolderSurvey& survey);
// Something keeps the program from a year it might read there.
bool HasProblems(const FolderSurvey& survey);

}  // namespace zok
