#include "channel/kept_files.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "channel/listed_once.h"
#include "channel/open_flags.h"

namespace zok {
namespace {

// Read access is for a plain file's last bytes: a FIFO or device is opened
// for writing alone.
int WriteOnly(int flags) { return (flags & ~O_ACCMODE) | O_WRONLY; }

}  // namespace

KeptFiles::KeptFiles(System& system, NameForm nameForm) : system_(system), nameForm_(nameForm) {}

void KeptFiles::Keep(std::string_view name) {
  names_.emplace_back(name);
  std::string key = CaseKey(name, nameForm_);
  keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key), std::move(key));
  vouched_ = false;
  allHere_ = allHere_ && InCurrentDirectory(name);
  // A watch looked at the entries of the names kept when it began.
  watch_.reset();
  asked_ = false;
}

// The watch looks at the entries before the look-up it stands for, so a
// change during a look-up is seen at the next step.
bool KeptFiles::StillFound() {
  if (watch_ == nullptr) {
    if (allHere_ && !asked_) {
      watch_ = system_.WatchCurrentDirectory(
          [this](std::string_view entry) { return std::binary_search(keys_.begin(), keys_.end(), CaseKey(entry)); });
    }
    asked_ = true;
    return false;
  }
  return !watch_->MayHaveChanged() && vouched_;
}

std::vector<KeptFiles::Identity> KeptFiles::Files() {
  if (StillFound()) return found_;
  std::vector<Identity> files;
  ListedOnce listed(system_);
  for (std::size_t k = 0; k < names_.size(); ++k) {
    struct stat found;
    std::string path = PlainFileFound(listed, names_[k], nameForm_, found);
    if (!path.empty()) files.push_back({found.st_dev, found.st_ino, std::move(path), k});
  }
  vouched_ = watch_ != nullptr;
  if (vouched_) found_ = files;
  return files;
}

bool KeptFiles::Among(const std::vector<Identity>& files, const struct stat& file) {
  return std::any_of(files.begin(), files.end(), [&](const Identity& kept) { return kept.Of(file); });
}

// The path is looked at before the open, so that no kept file is opened
// for writing at all, and the open file after it, against the kept files as
// their names find them then, unless it is the file looked at, with the
// same links: so a link made in between is refused too. The emptying
// follows the check at once.
int KeptFiles::Open(const std::string& path, int flags, struct stat& info) {
  const bool empty = (flags & O_TRUNC) != 0;
  flags &= ~O_TRUNC;
  struct stat before;
  const bool existed = system_.PathStatus(path.c_str(), before) == 0;
  std::vector<Identity> kept;
  if (existed) kept = Files();
  if (existed && Among(kept, before)) return -EACCES;
  if (existed && !S_ISREG(before.st_mode)) flags = WriteOnly(flags);
  // Where no entry of the name exists, the file is made here or not at all.
  struct stat entry;
  const bool make = (flags & O_CREAT) != 0 && system_.LinkStatus(path.c_str(), entry) == -ENOENT;
  int fd = system_.Open(path.c_str(), flags | (make ? O_EXCL : 0) | ChannelOpenFlags, NewFileMode);
  const bool made = make && fd >= 0;
  // Made by someone else meanwhile.
  if (make && fd == -EEXIST) fd = system_.Open(path.c_str(), flags | ChannelOpenFlags, NewFileMode);
  if (fd < 0) return fd;
  int status = system_.Status(fd, info);
  if (status == 0 && (flags & O_ACCMODE) == O_RDWR && !S_ISREG(info.st_mode)) {
    // Made a FIFO or device since it was looked at.
    system_.Close(fd);
    return Open(path, WriteOnly(flags) | (empty ? O_TRUNC : 0), info);
  }
  const bool lookedAt =
      existed && Identity{before.st_dev, before.st_ino, {}}.Of(info) && before.st_nlink == info.st_nlink;
  if (status == 0 && !lookedAt) kept = Files();
  const bool refused = status == 0 && Among(kept, info);
  if (refused) status = -EACCES;
  if (status == 0 && empty && S_ISREG(info.st_mode)) status = system_.Truncate(fd, 0);
  if (status == 0) return fd;
  system_.Close(fd);
  if (made && refused) system_.Unlink(path.c_str());
  return status;
}

int KeptFiles::Cut(int fd, off_t length) {
  struct stat info;
  const int status = system_.Status(fd, info);
  if (status < 0) return status;
  if (Among(Files(), info)) return -EACCES;
  return system_.Truncate(fd, length);
}

int KeptFiles::Delete(const std::string& path) {
  struct stat info;
  const int status = system_.PathStatus(path.c_str(), info);
  if (status == 0 && Among(Files(), info)) return -EACCES;
  if (status == 0 && !S_ISREG(info.st_mode)) return 0;
  return status < 0 ? status : system_.Unlink(path.c_str());
}

// Standard output may have been opened on an index file by the shell, and a
// kept name may come to find it at any time. A kept file is a plain one, and
// a pipe or terminal never becomes one, so only a plain file is looked for.
bool KeptFiles::MayWriteStream(int fd) {
  struct stat info;
  return !PlainStream(fd, info) || !Among(Files(), info);
}

bool KeptFiles::PlainStream(int fd, struct stat& info) { return system_.Status(fd, info) == 0 && S_ISREG(info.st_mode); }

std::vector<KeptFiles::PlainFile> KeptFiles::PlainFiles(int stream) {
  struct stat info;
  if (watch_ == nullptr && !PlainStream(stream, info)) asked_ = true;
  std::vector<PlainFile> files;
  for (const std::string& name : names_) files.push_back({name, {}});
  for (Identity& found : Files()) files[found.name].path = std::move(found.path);
  return files;
}

std::string KeptFiles::KeptFileOf(int fd) {
  struct stat info;
  if (system_.Status(fd, info) != 0) return {};
  for (const Identity& kept : Files()) {
    if (kept.Of(info)) return kept.path;
  }
  return {};
}

}  // namespace zok
