/*
 * Answers status calls from a sorted snapshot of the current directory, which the first successful
 * ListDirectory of "." fills; before that, and after a failed listing, they go to the base class.
 */
#include "channel/listed_once.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace zok {

int ListedOnce::PathStatus(const char* path, struct stat& info) {
  return Missing(path) ? -ENOENT : ForwardingSystem::PathStatus(path, info);
}

int ListedOnce::LinkStatus(const char* path, struct stat& info) {
  return Missing(path) ? -ENOENT : ForwardingSystem::LinkStatus(path, info);
}

int ListedOnce::ListDirectory(const char* path, const std::function<void(const char* name)>& each) {
  if (std::strcmp(path, ".") != 0 || listing_ == Listing::Failed) return ForwardingSystem::ListDirectory(path, each);
  if (listing_ == Listing::NotYet) {
    const int listed =
        ForwardingSystem::ListDirectory(".", [&](const char* entry) { entries_.emplace_back(entry); });
    if (listed != 0) {
      // A partial listing would make existing names look missing, so it is dropped and never
      // retried.
      listing_ = Listing::Failed;
      entries_.clear();
      return listed;
    }
    listing_ = Listing::Listed;
    std::sort(entries_.begin(), entries_.end());
  }
  for (const std::string& entry : entries_) each(entry.c_str());
  return 0;
}

bool ListedOnce::Missing(const char* path) const {
  // Only a bare name can be judged by the snapshot; the search relies on ListDirectory's sort.
  return listing_ == Listing::Listed && std::strchr(path, '/') == nullptr &&
         !std::binary_search(entries_.begin(), entries_.end(), std::string_view(path));
}

}  // namespace zok
