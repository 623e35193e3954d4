#include "channel/dos_path.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>

namespace zok {
namespace {

bool Exists(System& system, const std::string& path) {
  struct stat info;
  return system.LinkStatus(path.c_str(), info) == 0;
}

// The entry of directory that equals name but for letter case, if any; the
// first in byte order wins, so the choice does not depend on the listing.
std::string FoldedEntry(System& system, const std::string& directory, const std::string& name) {
  std::string found;
  system.ListDirectory(directory.empty() ? "." : directory.c_str(), [&](const char* entry) {
    if (::strcasecmp(entry, name.c_str()) == 0 && (found.empty() || found > entry)) found = entry;
  });
  return found;
}

std::string Joined(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + '/' + name;
}

}  // namespace

std::string HostPath(System& system, std::string_view dosName) {
  std::string rest(dosName);
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  std::string resolved;
  const bool drive = rest.size() >= 2 && rest[1] == ':' &&
                     std::isalpha(static_cast<unsigned char>(rest[0])) != 0;
  if (drive) {
    // The drive stands for the current directory, its root included.
    rest.erase(0, 2);
    rest.erase(0, rest.find_first_not_of('/') == std::string::npos ? rest.size()
                                                                    : rest.find_first_not_of('/'));
  } else if (!rest.empty() && rest.front() == '/') {
    resolved.push_back('/');  // not = "/": GCC 12 -O3 warns falsely (-Wrestrict) on that
    rest.erase(0, 1);
  }
  bool lookUp = true;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    std::string name = rest.substr(start, end - start);
    if (lookUp && !name.empty() && name != "." && name != ".." && !Exists(system, Joined(resolved, name))) {
      std::string folded = FoldedEntry(system, resolved, name);
      if (folded.empty()) {
        lookUp = false;
      } else {
        name = folded;
      }
    }
    resolved = end < rest.size() ? Joined(resolved, name) + '/' : Joined(resolved, name);
    if (end == rest.size()) break;
    start = end + 1;
  }
  return resolved;
}

bool MissingDirectory(System& system, const std::string& hostPath) {
  const std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return false;
  struct stat info;
  return system.PathStatus(hostPath.substr(0, slash).c_str(), info) != 0 || !S_ISDIR(info.st_mode);
}

}  // namespace zok
