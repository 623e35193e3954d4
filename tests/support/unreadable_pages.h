// A file whose pages from one offset to another cannot be read, as on a
// failing disk, made without root or a broken device: a memory file that
// holds the bytes but for those pages, never written, and every window of it
// mapped under a userfaultfd that makes each touch of a page not in memory a
// bus error. To the bus-error guard that is what a read error of a disk is:
// a fault at a page that lies within the file.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "system/forwarding_system.h"

namespace zok::testing {

// Over the host's calls: the windows the next system maps of the file are
// watched.
class UnreadablePages final : public ForwardingSystem {
 public:
  // The bytes, with the pages from `from` to `to` (multiples of the page
  // size) missing.
  UnreadablePages(System& host, std::string_view bytes, std::size_t from, std::size_t to);
  ~UnreadablePages() override;
  UnreadablePages(const UnreadablePages&) = delete;
  UnreadablePages& operator=(const UnreadablePages&) = delete;

  // False where the system cannot make such a file for an ordinary user
  // (userfaultfd for user faults came with Linux 5.11); why, then.
  bool Available() const { return why_.empty(); }
  const std::string& Why() const { return why_; }
  // Makes the name in the current directory a link to the file.
  void LinkAs(const std::string& name) const;

  long Map(int fd, off_t offset, std::size_t size, const char*& data) override;
  void Unmap(const char* data, std::size_t size) override;
  // The file is short, and only a window of it can miss pages.
  std::uint64_t SmallestFileToMap() override { return 0; }

 private:
  int file_ = -1;
  std::string why_;
  // The userfaultfd that watches each window, by the window's place.
  std::map<const char*, int> watchers_;
};

}  // namespace zok::testing
