#include "channel/listed_once.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace zok {

ListedOnce::ListedOnce(System& next) : ForwardingSystem(next) {
  listed_ = next.ListDirectory(".", [&](const char* entry) { entries_.emplace_back(entry); }) == 0;
  std::sort(entries_.begin(), entries_.end());
}

int ListedOnce::PathStatus(const char* path, struct stat& info) {
  return Missing(path) ? -ENOENT : ForwardingSystem::PathStatus(path, info);
}

int ListedOnce::LinkStatus(const char* path, struct stat& info) {
  return Missing(path) ? -ENOENT : ForwardingSystem::LinkStatus(path, info);
}

int ListedOnce::ListDirectory(const char* path, const std::function<void(const char* name)>& each) {
  if (!listed_ || std::strcmp(path, ".") != 0) return ForwardingSystem::ListDirectory(path, each);
  for (const std::string& entry : entries_) each(entry.c_str());
  return 0;
}

bool ListedOnce::Missing(const char* path) const {
  return listed_ && std::strchr(path, '/') == nullptr &&
         !std::binary_search(entries_.begin(), entries_.end(), std::string_view(path));
}

}  // namespace zok
