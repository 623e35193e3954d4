#include "channel/dos_path.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "text/cp437.h"

namespace zok {
namespace {

bool AsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Letter case counts for A to Z only; every other character compares exactly,
// so the comparison means the same in every locale.
bool SameButForCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// The typed name in the host's form, with slashes for backslashes.
std::string HostForm(std::string_view dosName, NameForm form) {
  std::string host;
  for (char c : dosName) {
    if (c == '\\') {
      host += '/';
    } else if (form == NameForm::Utf8) {
      AppendGlyphUtf8(host, static_cast<unsigned char>(c));
    } else {
      host += c;
    }
  }
  return host;
}

// A path below a drive's root: "." is dropped, ".." goes one name back but
// never above the root. A final separator stays.
std::string BelowRoot(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view name = path.substr(start, end - start);
    const bool last = end == path.size();
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (name != "." && (!name.empty() || last)) {
      names.push_back(name);
    }
    if (last) break;
    start = end + 1;
  }
  std::string below;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) below += '/';
    below += names[i];
  }
  return below;
}

std::string Joined(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + '/' + name;
}

bool IsEntry(System& system, const std::string& path) {
  struct stat info;
  return system.LinkStatus(path.c_str(), info) == 0;
}

bool IsPlainFile(System& system, const std::string& path, struct stat& info) {
  return system.PathStatus(path.c_str(), info) == 0 && S_ISREG(info.st_mode);
}

// The entries of directory that equal name but for letter case, in byte
// order, so that the choice does not depend on the listing.
std::vector<std::string> CaseForms(System& system, const std::string& directory, const std::string& name) {
  std::vector<std::string> forms;
  system.ListDirectory(directory.empty() ? "." : directory.c_str(), [&](const char* entry) {
    if (SameButForCase(entry, name)) forms.emplace_back(entry);
  });
  std::sort(forms.begin(), forms.end());
  return forms;
}

}  // namespace

std::string EntryFor(System& system, const std::string& directory, const std::string& name, LookUp lookUp,
                     struct stat& found) {
  const std::string exact = Joined(directory, name);
  const bool plainFile = lookUp == LookUp::PlainFile;
  if (plainFile ? IsPlainFile(system, exact, found) : IsEntry(system, exact)) return name;
  const std::vector<std::string> forms = CaseForms(system, directory, name);
  if (plainFile) {
    for (const std::string& form : forms) {
      if (IsPlainFile(system, Joined(directory, form), found)) return form;
    }
    found.st_mode = 0;
    if (IsEntry(system, exact)) return name;
  }
  return forms.empty() ? std::string() : forms.front();
}

namespace {

// The host path of a DOS name; found as EntryFor leaves it for the last name,
// st_mode 0 where that name was not looked up.
std::string ResolvedPath(System& system, std::string_view dosName, NameForm form, LookUp lookUp,
                         struct stat& found) {
  found.st_mode = 0;
  std::string rest = HostForm(dosName, form);
  std::string resolved;
  if (rest.size() >= 2 && rest[1] == ':' && AsciiLetter(rest[0])) {
    // The drive stands for the current directory as its root.
    rest = BelowRoot(std::string_view(rest).substr(2));
  } else if (!rest.empty() && rest.front() == '/') {
    resolved.push_back('/');  // not = "/": GCC 12 -O3 warns falsely (-Wrestrict) on that
    rest.erase(0, 1);
  }
  // Names are looked up as long as the directories before them exist.
  bool lookingUp = true;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(rest.find('/', start), rest.size());
    const bool last = end == rest.size();
    std::string name = rest.substr(start, end - start);
    if (lookingUp && !name.empty() && name != "." && name != "..") {
      std::string entry = EntryFor(system, resolved, name, last ? lookUp : LookUp::AnyEntry, found);
      if (entry.empty()) {
        lookingUp = false;
      } else {
        name = std::move(entry);
      }
    }
    resolved = Joined(resolved, name);
    if (last) return resolved;
    resolved += '/';
    start = end + 1;
  }
}

}  // namespace

std::string HostPath(System& system, std::string_view dosName, NameForm form, LookUp lookUp) {
  struct stat found;  // the path alone is wanted here
  return ResolvedPath(system, dosName, form, lookUp, found);
}

std::string PlainFileFound(System& system, std::string_view dosName, NameForm form, struct stat& found) {
  std::string path = ResolvedPath(system, dosName, form, LookUp::PlainFile, found);
  return S_ISREG(found.st_mode) ? path : std::string();
}

bool InCurrentDirectory(std::string_view dosName) {
  return !dosName.empty() && dosName != "." && dosName != ".." &&
         dosName.find_first_of("\\/:") == std::string_view::npos;
}

std::string CaseKey(std::string_view dosName, NameForm form) { return CaseKey(HostForm(dosName, form)); }

std::string CaseKey(std::string_view entry) {
  std::string key(entry);
  std::transform(key.begin(), key.end(), key.begin(), AsciiLower);
  return key;
}

std::string LinkTarget(System& system, std::string hostPath) {
  // As many links as the host follows; past them the open fails as there.
  constexpr int MostLinks = 40;
  for (int links = 0; links < MostLinks; ++links) {
    struct stat entry;
    std::string target;
    if (system.LinkStatus(hostPath.c_str(), entry) != 0 || !S_ISLNK(entry.st_mode) ||
        system.ReadLink(hostPath.c_str(), target) != 0 || target.empty())
      return hostPath;
    const std::size_t slash = hostPath.find_last_of('/');
    hostPath = target.front() == '/' || slash == std::string::npos ? target : hostPath.substr(0, slash + 1) + target;
  }
  return hostPath;
}

bool MissingDirectory(System& system, const std::string& hostPath) {
  const std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return false;
  struct stat info;
  return system.PathStatus(hostPath.substr(0, slash).c_str(), info) != 0 || !S_ISDIR(info.st_mode);
}

}  // namespace zok
