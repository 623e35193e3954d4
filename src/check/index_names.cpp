#include "check/index_names.h"

#include <algorithm>
#include <cerrno>
#include <map>

#include "channel/dos_path.h"
#include "check/index_check.h"

namespace zok {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool InRange(int year) { return year >= FirstIndexYear && year <= LastIndexYear; }

// Expects digits only, and few of them: the callers pass two or four, so the value cannot
// overflow.
int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// A year 1977 to 2000 as four digits on their own in a name, or 0.
int YearIn(std::string_view name) {
  for (std::size_t at = 0; at + 4 <= name.size(); ++at) {
    const std::string_view digits = name.substr(at, 4);
    // Neighbouring digits rule a group out: backup-1990.txt gives 1990, but 19901 gives nothing.
    // Of two years in a name the first in range wins.
    const bool alone = (at == 0 || !IsDigit(name[at - 1])) && (at + 4 == name.size() || !IsDigit(name[at + 4]));
    if (alone && std::all_of(digits.begin(), digits.end(), IsDigit) && InRange(Number(digits)))
      return Number(digits);
  }
  return 0;
}

std::string IndexNameOf(int year) { return "ZOK" + std::to_string(year); }

NearMiss Miss(std::string entry, MissReason reason, int year) {
  NearMiss miss;
  miss.entry = std::move(entry);
  miss.reason = reason;
  miss.year = year;
  return miss;
}

// Why an entry of an index file's name is no plain file the program reads.
MissReason NotAPlainFile(System& system, const std::string& path) {
  struct stat target;
  if (const int status = system.PathStatus(path.c_str(), target); status < 0)
    return status == -ELOOP ? MissReason::LinkLoop : MissReason::NoTarget;
  if (S_ISDIR(target.st_mode)) return MissReason::Directory;
  if (S_ISFIFO(target.st_mode)) return MissReason::Fifo;
  return MissReason::Device;
}

// The first line of the file reads as an index line.
bool BeginsAsAnIndex(Io& io, TextChannel& channel, const std::string& path) {
  io.OpenForReading(channel, path);
  Text255 line;
  if (io.PendingResult() == 0 && !io.AtEndOfFile(channel)) io.ReadLine(channel, line);
  if (channel.mode != ChannelMode::Closed) io.CloseChannel(channel);
  const bool failed = io.LastIOResult() != 0;
  // The mark is taken off first, so that an index whose only fault is a byte order mark is still
  // recognised.
  return !failed && ValidTopicCode(WithoutByteOrderMark(line.View()));
}

// The reasons that a new name would cure. For the others, such as a directory or a year out of
// range, a rename is not offered.
bool Renames(MissReason reason) {
  return reason == MissReason::Spelled || reason == MissReason::ShortYear || reason == MissReason::YearAlone ||
         reason == MissReason::OtherName;
}

// The near miss of a name that is not the index name, or nothing.
std::optional<NearMiss> ByName(const std::string& entry, const IndexName& name) {
  // Both callers deal with the exact index name before this. YearAlone gives nothing here because
  // they treat it differently: the survey reads the file's first line, while JudgeNamedFile takes
  // it as Spelled.
  switch (name.kind) {
    case IndexNameKind::Spelled:
      return Miss(entry, MissReason::Spelled, name.year);
    case IndexNameKind::ShortYear:
      return Miss(entry, MissReason::ShortYear, name.year);
    case IndexNameKind::OtherYear:
      return Miss(entry, MissReason::OtherYear, name.year);
    default:
      return std::nullopt;
  }
}

// A folder being surveyed and what looks at it.
struct FolderLook {
  System& system;
  Io& io;
  TextChannel& channel;
  const std::string& folder;
};

// The entries of the folder but . and .., in byte order; the result code of
// a failed listing, or 0.
std::uint16_t ListEntries(const FolderLook& look, std::vector<std::string>& entries) {
  const int listed = look.system.ListDirectory(look.folder.c_str(), [&](const char* entry) {
    if (std::string_view(entry) != "." && std::string_view(entry) != "..") entries.emplace_back(entry);
  });
  if (listed < 0) return ResultCodeFor(-listed, Operation::Open);
  std::sort(entries.begin(), entries.end());
  return 0;
}

// The probe of every year, as the program makes it: the entry that the
// index name finds, opened for reading. The years read go to the survey,
// and the files that do not open as near misses; gives the entry chosen
// for each year.
std::map<int, std::string> ProbeYears(const FolderLook& look, FolderSurvey& survey) {
  std::map<int, std::string> chosen;
  for (int year = FirstIndexYear; year <= LastIndexYear; ++year) {
    struct stat found;
    const std::string entry = EntryFor(look.system, look.folder, IndexNameOf(year), LookUp::PlainFile, found);
    if (!S_ISREG(found.st_mode)) continue;
    chosen[year] = entry;
    look.io.OpenForReading(look.channel, InFolder(look.folder, entry));
    if (look.channel.mode != ChannelMode::Closed) look.io.CloseChannel(look.channel);
    if (const std::uint16_t result = look.io.LastIOResult(); result != 0) {
      NearMiss miss = Miss(entry, MissReason::Unreadable, year);
      miss.failure = result;
      survey.misses.push_back(miss);
      continue;
    }
    survey.found.push_back(entry);
    survey.years.push_back(year);
  }
  return chosen;
}

// Every entry not chosen whose name comes near an index file's.
void JudgeEntries(const FolderLook& look, const std::vector<std::string>& entries,
                  const std::map<int, std::string>& chosen, FolderSurvey& survey) {
  for (const std::string& entry : entries) {
    const IndexName name = ReadIndexName(entry);
    const auto read = chosen.find(name.year);
    const std::string path = InFolder(look.folder, entry);
    if (name.kind == IndexNameKind::Index) {
      if (read != chosen.end() && read->second == entry) continue;  // read, or already listed as unreadable
      NearMiss miss =
          Miss(entry, read != chosen.end() ? MissReason::Shadowed : NotAPlainFile(look.system, path), name.year);
      if (read != chosen.end()) miss.indexEntry = read->second;
      survey.misses.push_back(miss);
    } else if (std::optional<NearMiss> miss = ByName(entry, name)) {
      // A FIFO or directory of a name near an index file's is no index file
      // to rename: it is told as what it is.
      struct stat info;
      const bool plain = look.system.PathStatus(path.c_str(), info) == 0 && S_ISREG(info.st_mode);
      if (!plain && miss->reason != MissReason::OtherYear) miss->reason = NotAPlainFile(look.system, path);
      survey.misses.push_back(*miss);
    } else if (name.kind == IndexNameKind::YearAlone) {
      struct stat info;
      if (look.system.PathStatus(path.c_str(), info) == 0 && S_ISREG(info.st_mode) &&
          BeginsAsAnIndex(look.io, look.channel, path))
        survey.misses.push_back(Miss(entry, MissReason::YearAlone, name.year));
    }
  }
}

// A rename to the index name is offered where no file has that name and
// no other near miss would take it too.
void OfferRenames(const FolderLook& look, const std::map<int, std::string>& chosen, FolderSurvey& survey) {
  std::map<int, int> candidates;
  for (const NearMiss& miss : survey.misses) candidates[miss.year] += Renames(miss.reason) ? 1 : 0;
  for (NearMiss& miss : survey.misses) {
    if (!Renames(miss.reason)) continue;
    struct stat ignored;
    const auto read = chosen.find(miss.year);
    if (read != chosen.end()) miss.indexEntry = read->second;
    miss.renameable = candidates[miss.year] == 1 &&
                      EntryFor(look.system, look.folder, IndexNameOf(miss.year), LookUp::AnyEntry, ignored).empty();
  }
}

}  // namespace

// Case is ignored, so zok1990 is an index name as well. zok_1990 and ZOK1990.TXT are Spelled,
// ZOK90 is a ShortYear and ZOK2001 an OtherYear. A name that begins with zok is not searched for a
// year further on, so zokold1990 gets no kind.
IndexName ReadIndexName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  if (lower.rfind("zok", 0) != 0) {
    const int year = YearIn(lower);
    return year != 0 ? IndexName{IndexNameKind::YearAlone, year} : IndexName{};
  }
  const std::string_view rest = std::string_view(lower).substr(3);
  // Both searches return npos when they run off the end; min turns that into the length, so a bare
  // zok yields empty digits instead of a bad substr.
  const std::size_t digitsAt = std::min(rest.find_first_not_of(" _-."), rest.size());
  const std::size_t digitsEnd = std::min(rest.find_first_not_of("0123456789", digitsAt), rest.size());
  const std::string_view digits = rest.substr(digitsAt, digitsEnd - digitsAt);
  const bool exact = digitsAt == 0 && digitsEnd == rest.size();
  if (digits.size() == 4) {
    const int year = Number(digits);
    if (!InRange(year)) return {IndexNameKind::OtherYear, year};
    return {exact ? IndexNameKind::Index : IndexNameKind::Spelled, year};
  }
  if (digits.size() == 2) {
    // 77 to 99 are the 1900s; 00 and the rest the 2000s.
    const int year = Number(digits) + (Number(digits) >= 77 ? 1900 : 2000);
    // 90 gives 1990 and 00 gives 2000, both in range; 01 gives 2001 and 76 gives 2076, which are
    // other years.
    return {InRange(year) ? IndexNameKind::ShortYear : IndexNameKind::OtherYear, year};
  }
  return {};
}

std::string InFolder(const std::string& folder, const std::string& entry) {
  // The current folder is left out, so that its files are shown by their bare names.
  if (folder.empty() || folder == ".") return entry;
  return folder.back() == '/' ? folder + entry : folder + "/" + entry;
}

FolderSurvey SurveyFolder(System& system, Io& io, TextChannel& channel, const std::string& folder) {
  const FolderLook look{system, io, channel, folder};
  FolderSurvey survey;
  std::vector<std::string> entries;
  survey.failure = ListEntries(look, entries);
  if (survey.failure != 0) return survey;
  const std::map<int, std::string> chosen = ProbeYears(look, survey);
  JudgeEntries(look, entries, chosen, survey);
  OfferRenames(look, chosen, survey);
  std::sort(survey.misses.begin(), survey.misses.end(),
            [](const NearMiss& a, const NearMiss& b) { return a.entry < b.entry; });
  return survey;
}

std::optional<NearMiss> JudgeNamedFile(System& system, const std::string& folder, const std::string& entry) {
  const IndexName name = ReadIndexName(entry);
  struct stat found;
  std::optional<NearMiss> miss;
  if (name.kind == IndexNameKind::Index) {
    const std::string read = EntryFor(system, folder, IndexNameOf(name.year), LookUp::PlainFile, found);
    // No miss if the entry is the one the program reads, or if the lookup for its year finds no
    // plain file.
    if (!S_ISREG(found.st_mode) || read == entry) return std::nullopt;
    miss = Miss(entry, MissReason::Shadowed, name.year);
    miss->indexEntry = read;
    return miss;
  }
  // Named alone, a file with a year in its name is an index file by intent.
  miss = ByName(entry, name);
  // A name without a kind ends as OtherName; the test below then passes over year 0, for which
  // there is no index name to offer.
  if (!miss) miss = Miss(entry, name.kind == IndexNameKind::YearAlone ? MissReason::Spelled : MissReason::OtherName,
                         name.year);
  if (Renames(miss->reason) && miss->year != 0) {
    miss->indexEntry = EntryFor(system, folder, IndexNameOf(miss->year), LookUp::AnyEntry, found);
    // Only this one file is judged, so unlike in the survey no rival near misses are counted; a
    // free index name is enough.
    miss->renameable = miss->indexEntry.empty();
  }
  return miss;
}

}  // namespace zok
