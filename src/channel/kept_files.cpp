#include "channel/kept_files.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "channel/open_flags.h"

namespace zok {

KeptFiles::KeptFiles(System& system, NameForm nameForm) : system_(system), nameForm_(nameForm) {}

void KeptFiles::Keep(std::string_view name) { names_.emplace_back(name); }

std::vector<KeptFiles::Identity> KeptFiles::Files() {
  std::vector<Identity> files;
  for (const std::string& name : names_) {
    const std::string path = HostPath(system_, name, nameForm_, LookUp::PlainFile);
    struct stat found;
    if (system_.PathStatus(path.c_str(), found) == 0 && S_ISREG(found.st_mode))
      files.push_back({found.st_dev, found.st_ino});
  }
  return files;
}

bool KeptFiles::Among(const std::vector<Identity>& files, const struct stat& file) {
  return std::any_of(files.begin(), files.end(), [&](const Identity& kept) { return kept.Of(file); });
}

// The path is looked at before the open and the open file after it, so that
// one linked in between is refused too. The kept files are looked up once an
// opening: before it, when the path names a file, and that look-up serves
// after it when the open file is the one looked at. The file that the last
// opening found not kept needs no look-up: a kept name that came to find it
// since would find the report itself, not an index file's bytes. Its link
// count must be as then, so that a new file with its inode number, linked in
// its place, is looked up. Otherwise the kept files are found after the
// open.
int KeptFiles::Open(const std::string& path, int flags, struct stat& info) {
  struct stat before;
  const bool existed = system_.PathStatus(path.c_str(), before) == 0;
  const bool checked = existed && checked_.Of(before) && checkedLinks_ == before.st_nlink;
  std::vector<Identity> kept;
  if (existed && !checked) kept = Files();
  if (existed && Among(kept, before)) return -EACCES;
  // Where no entry of the name exists, the file is made here or not at all.
  struct stat entry;
  const bool make = (flags & O_CREAT) != 0 && system_.LinkStatus(path.c_str(), entry) == -ENOENT;
  int fd = system_.Open(path.c_str(), flags | (make ? O_EXCL : 0) | ChannelOpenFlags, NewFileMode);
  const bool made = make && fd >= 0;
  // Made by someone else meanwhile.
  if (make && fd == -EEXIST) fd = system_.Open(path.c_str(), flags | ChannelOpenFlags, NewFileMode);
  if (fd < 0) return fd;
  const int status = system_.Status(fd, info);
  const bool lookedAt = existed && Identity{before.st_dev, before.st_ino}.Of(info) &&
                        before.st_nlink == info.st_nlink;
  if (status == 0 && !lookedAt) kept = Files();
  if (status == 0 && !Among(kept, info)) {
    checked_ = {info.st_dev, info.st_ino};
    checkedLinks_ = info.st_nlink;
    return fd;
  }
  system_.Close(fd);
  if (made && status == 0) system_.Unlink(path.c_str());
  return status < 0 ? status : -EACCES;
}

int KeptFiles::Delete(const std::string& path) {
  struct stat info;
  const int status = system_.PathStatus(path.c_str(), info);
  if (status == 0 && Among(Files(), info)) return -EACCES;
  if (status == 0 && !S_ISREG(info.st_mode)) return 0;
  return status < 0 ? status : system_.Unlink(path.c_str());
}

// Standard output may have been opened on an index file by the shell. The
// stream stays the same file, so the first opening looks for all.
bool KeptFiles::MayWriteStream(int fd) {
  struct stat info;
  if (!streamChecked_ && system_.Status(fd, info) == 0 && Among(Files(), info)) return false;
  streamChecked_ = true;
  return true;
}

}  // namespace zok
