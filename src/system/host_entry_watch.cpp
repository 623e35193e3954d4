#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "system/directory_notice.h"
#include "system/host_system.h"

namespace zok {
namespace {

// An entry as the listing gives it: its name, the number of its file on the
// directory's file system, and its type.
struct Listed {
  std::string name;
  ino_t file;
  unsigned char type;
  bool operator==(const Listed&) const = default;
};

// The directory, listed afresh at each call unless the system tells that
// nothing in it changed since the last listing, and the mount table, which
// tells of a mount or unmount as a priority event, once. While neither
// changed, a name of the directory leads to the file it led to: the same
// entry on the same file system, under the same mounts.
class HostEntryWatch final : public EntryWatch {
 public:
  HostEntryWatch(DIR* directory, int mounts, std::function<bool(std::string_view)> matters)
      : directory_(directory),
        mounts_(mounts),
        matters_(std::move(matters)),
        notice_(DirectoryNotice::Ask(::dirfd(directory))) {
    listed_ = List(entries_);
  }
  ~HostEntryWatch() override {
    notice_.reset();
    ::closedir(directory_);
    ::close(mounts_);
  }
  HostEntryWatch(const HostEntryWatch&) = delete;
  HostEntryWatch& operator=(const HostEntryWatch&) = delete;

  bool MayHaveChanged() override {
    pollfd mounts{mounts_, POLLPRI, 0};
    const bool mounted = ::poll(&mounts, 1, 0) != 0;
    if (Untold()) return mounted || !listed_;
    std::vector<Listed> entries;
    const bool listed = List(entries);
    const bool same = listed_ && listed && entries == entries_;
    listed_ = listed;
    entries_ = std::move(entries);
    return mounted || !same;
  }

 private:
  // Whether the system told of no change since the last listing, which then
  // holds: the notice began before the first listing, and a change told is
  // taken before the listing that follows, so that one made meanwhile is
  // told at the next call.
  bool Untold() { return notice_ != nullptr && notice_->OnItsThread() && !notice_->Told(); }
  // The entries that matter, in the order of the listing; false where the
  // directory cannot be listed, or one of them is a link or of a type the
  // listing does not tell.
  bool List(std::vector<Listed>& entries) {
    ::rewinddir(directory_);
    errno = 0;
    while (const dirent* entry = ::readdir(directory_)) {
      if (!matters_(entry->d_name)) continue;
      if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) return false;
      entries.push_back({entry->d_name, entry->d_ino, entry->d_type});
    }
    return errno == 0;
  }

  DIR* directory_;
  int mounts_;
  std::function<bool(std::string_view)> matters_;
  std::unique_ptr<DirectoryNotice> notice_;
  std::vector<Listed> entries_;
  bool listed_ = false;
};

}  // namespace

std::unique_ptr<EntryWatch> HostSystem::WatchCurrentDirectory(std::function<bool(std::string_view name)> matters) {
  const int mounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (mounts < 0) return nullptr;
  DIR* directory = ::opendir(".");
  if (directory == nullptr) {
    ::close(mounts);
    return nullptr;
  }
  return std::make_unique<HostEntryWatch>(directory, mounts, std::move(matters));
}

}  // namespace zok
