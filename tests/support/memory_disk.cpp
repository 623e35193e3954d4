/*
 * Keeps a tree of nodes in memory and answers file calls on it, giving failures as negative error
 * numbers. Resolve turns a path into a Walk; Open makes an OpenFile from its node, which the
 * descriptor calls then look up with Find. Entries, open files and windows share ownership of a
 * node, so an unlinked file lives until the last of them lets go, and MakeNode may then reuse its
 * inode number. Whatever changes the bytes of an existing plain file must call Changed afterwards,
 * or mapped windows go stale. Calls that would block end in GiveUpWaiting.
 */
#include "support/memory_disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "system/break_flag.h"

namespace zok::testing {
namespace {

constexpr int MostLinks = 40;       // as the host: more links on one path is ELOOP
constexpr std::size_t NameMax = 255;
constexpr dev_t Device = 42;

// The access mode is a value under a mask, not a set of bits: O_RDONLY is commonly 0, so it must
// be compared. O_RDWR passes both tests.
bool Reads(int flags) { return (flags & O_ACCMODE) != O_WRONLY; }
bool Writes(int flags) { return (flags & O_ACCMODE) != O_RDONLY; }

// Takes the next name off a path, passing over empty ones: "a//b/" is a and b.
std::string_view NextName(std::string_view& rest) {
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  // Without another slash find gives npos, which min cuts down to what is left.
  const std::size_t end = std::min(rest.find('/'), rest.size());
  const std::string_view name = rest.substr(0, end);
  rest.remove_prefix(end);
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  // The slashes after the name are gone too, so an empty rest means this was the last name: "a/b/"
  // gives a with "b/" left, then b with nothing left.
  return name;
}

}  // namespace

// One type serves every kind of node, and mode tells which fields mean anything. Walks carry bare
// pointers, so shared_from_this is how Open, Rename and AddHardLink get ownership back.
struct MemoryDisk::Node : std::enable_shared_from_this<Node> {
  struct Entry {
    // ListingKey of the name under the current salt; entries stay in ascending order of it.
    std::size_t key;
    std::string name;
    std::shared_ptr<Node> node;
  };

  mode_t mode = 0;
  ino_t inode = 0;
  std::string bytes;           // a file's data, a FIFO's pipe, a link's target
  std::vector<Entry> entries;  // a directory's, in listing order
  // Bare, so that a directory and its parent do not keep each other alive.
  Node* parent = nullptr;      // a directory's
  int writeError = 0;          // a device's
  int readers = 0;             // a FIFO's open ends
  int writers = 0;
  // Insert and Remove keep this count; it is 0 for an unlinked file still open and for a TempFile.
  nlink_t links = 0;           // the names it has

  bool Directory() const { return S_ISDIR(mode); }
  bool File() const { return S_ISREG(mode); }
  bool Fifo() const { return S_ISFIFO(mode); }
  bool Link() const { return S_ISLNK(mode); }
  // The listing keys are compared first: names are compared only where
  // they hash alike.
  Node* Child(std::string_view name, std::size_t key) const {
    for (const auto& entry : entries) {
      if (entry.key == key && entry.name == name) return entry.node.get();
    }
    return nullptr;
  }
};

struct MemoryDisk::Walk {
  int error = 0;
  Node* directory = nullptr;   // holds, or would hold, the last name
  // A view: it holds only while the path or the link's node does, so copy it before removing
  // entries. It is empty when the path is nothing but slashes.
  std::string_view name;       // in the path walked, or in a link's target
  Node* node = nullptr;        // none when the last name does not exist
  bool trailingSlash = false;

  static Walk Failed(int error) {
    Walk walk;
    walk.error = error;
    return walk;
  }
};

// One open descriptor. The offset is its own, so two opens of one file read and write at separate
// places.
struct MemoryDisk::OpenFile {
  std::shared_ptr<Node> node;
  int flags = 0;
  off_t offset = 0;
};

// Whole pages of a file from an offset; it keeps the file, as a mapping on
// the host does after the descriptor is closed.
struct MemoryDisk::Window {
  std::shared_ptr<Node> node;
  std::size_t offset;
  std::size_t length;
  // Allocated once and refilled in place, because callers of Map hold pointers into it.
  std::unique_ptr<char[]> bytes;

  Window(std::shared_ptr<Node> file, std::size_t from, std::size_t size)
      : node(std::move(file)), offset(from), length(size), bytes(std::make_unique<char[]>(size)) {
    Show();
  }
  // What the file holds in the window's pages now; zeros past its end.
  void Show() {
    // The comparison keeps the unsigned subtraction from wrapping. With offset 4096 and length
    // 4096, a file of 5000 bytes gives 904 bytes and 3192 zeros; one of 3000 bytes gives zeros
    // only.
    const std::size_t held = offset < node->bytes.size() ? std::min(length, node->bytes.size() - offset) : 0;
    if (held > 0) std::memcpy(bytes.get(), node->bytes.data() + offset, held);
    std::memset(bytes.get() + held, 0, length - held);
  }
};

// The root is made once every member is, the inode numbers too.
MemoryDisk::MemoryDisk() : pageSize(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE))) {
  root_ = MakeNode(S_IFDIR | 0755);
  // Step returns the parent untested, so the root is its own and ".." stays there.
  root_->parent = root_.get();
  auto work = MakeNode(S_IFDIR | 0755);
  // Taken before the move: the root's entry owns the node, and work_ keeps nothing alive.
  work_ = work.get();
  work_->parent = root_.get();
  Insert(*root_, std::string(WorkingDirectory.substr(1)), std::move(work));
}

MemoryDisk::~MemoryDisk() = default;

// A new file gets the lowest inode number that a file no longer uses, as the
// host's file systems often give it.
std::shared_ptr<MemoryDisk::Node> MemoryDisk::MakeNode(mode_t mode) {
  ino_t inode = nextInode_;
  // With 5 and 3 freed and 8 next, new nodes get 3, then 5, then 8.
  const auto lowest = std::min_element(freedInodes_->begin(), freedInodes_->end());
  if (lowest != freedInodes_->end()) {
    inode = *lowest;
    freedInodes_->erase(lowest);
  } else {
    ++nextInode_;
  }
  // Weak, because nodes may outlive the list: freedInodes_ is the last member, so it is destroyed
  // before the windows, the open files and the tree.
  const std::weak_ptr<std::vector<ino_t>> freed = freedInodes_;
  std::shared_ptr<Node> node(new Node, [freed](Node* gone) {
    // Runs when the last owner goes, not at Unlink, so a file still open or mapped keeps its
    // number to itself.
    if (const auto numbers = freed.lock()) numbers->push_back(gone->inode);
    delete gone;
  });
  node->mode = mode;
  node->inode = inode;
  return node;
}

// Xor and multiply for each byte, wrapping as unsigned numbers do. The salt is in the starting
// value, so stored keys are good only for the salt they were made with.
std::size_t MemoryDisk::ListingKey(std::string_view name) const {
  std::size_t hash = 1469598103934665603u ^ salt_;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return hash;
}

// The caller must know that the name is free, as duplicates are not looked for here. A directory's
// parent is also the caller's to set.
void MemoryDisk::Insert(Node& directory, std::string name, std::shared_ptr<Node> node) const {
  const std::size_t key = ListingKey(name);
  ++node->links;
  // The place after equal keys, so names that hash alike stay in the order they came.
  const auto at = std::find_if(directory.entries.begin(), directory.entries.end(),
                               [&](const Node::Entry& entry) { return entry.key > key; });
  directory.entries.insert(at, {key, std::move(name), std::move(node)});
}

void MemoryDisk::ShuffleListings(unsigned salt) {
  salt_ = salt;
  std::vector<Node*> directories{root_.get()};
  while (!directories.empty()) {
    Node* directory = directories.back();
    directories.pop_back();
    for (auto& entry : directory->entries) {
      // Step searches with keys of the new salt, so an entry left with its old key could not be
      // found.
      entry.key = ListingKey(entry.name);
      if (entry.node->Directory()) directories.push_back(entry.node.get());
    }
    std::stable_sort(directory->entries.begin(), directory->entries.end(),
                     [](const Node::Entry& a, const Node::Entry& b) { return a.key < b.key; });
  }
}

// The entry a name leads to from the directory; none when it has no such entry.
MemoryDisk::Node* MemoryDisk::Step(Node& directory, std::string_view name) const {
  // These two have no entries; Add refuses them as names.
  if (name == ".") return &directory;
  if (name == "..") return directory.parent;
  return directory.Child(name, ListingKey(name));
}

MemoryDisk::Walk MemoryDisk::Resolve(std::string_view path, bool followLast) const {
  int links = 0;
  // One count is passed by reference through the nested walks, so the limit holds for the whole
  // path and not for each link.
  return Resolve(path, followLast, work_, links);
}

// The walk of the host: every name but the last must be a directory one may
// pass through; links are followed from the directory that holds them.
MemoryDisk::Walk MemoryDisk::Resolve(std::string_view path, bool followLast, const Node* start,
                                     int& links) const {
  Walk walk;
  if (path.empty()) {
    walk.error = ENOENT;
    return walk;
  }
  walk.trailingSlash = path.back() == '/';
  // The start is the working directory for a caller's path and the link's own directory for a
  // link's target.
  Node* current = path.front() == '/' ? root_.get() : const_cast<Node*>(start);
  std::string_view rest = path;
  std::string_view name = NextName(rest);
  if (name.empty()) {
    walk.directory = current;
    walk.node = current;
    return walk;
  }
  for (; !name.empty(); name = NextName(rest)) {
    const bool last = rest.empty();
    if (!current->Directory()) return Walk::Failed(ENOTDIR);
    // Here and in the other checks only the owner's bits count.
    if ((current->mode & S_IXUSR) == 0) return Walk::Failed(EACCES);
    if (name.size() > NameMax) return Walk::Failed(ENAMETOOLONG);
    Node* next = Step(*current, name);
    // A missing last name is no error here: Open and Rename need the directory and the name to
    // make an entry. Callers must therefore test node as well as error.
    if (next == nullptr) {
      if (!last) return Walk::Failed(ENOENT);
      walk.directory = current;
      walk.name = name;
      return walk;
    }
    // A last link is left as it is only when followLast is false and no slash follows it.
    if (next->Link() && (!last || followLast || walk.trailingSlash)) {
      // The 40th link passes and the 41st fails. This also ends the recursion for a link that
      // leads to itself.
      if (++links > MostLinks) return Walk::Failed(ELOOP);
      Walk target = Resolve(next->bytes, true, current, links);
      // For a last link the target's directory and name become the answer, so Open with O_CREAT
      // through a dangling link makes the file that the link names.
      if (target.error != 0 || last) {
        // A slash after the link binds its target too: "link/" fails when the link leads to a
        // plain file.
        target.trailingSlash = target.trailingSlash || walk.trailingSlash;
        if (target.node != nullptr && target.trailingSlash && !target.node->Directory())
          return Walk::Failed(ENOTDIR);
        return target;
      }
      if (target.node == nullptr) return Walk::Failed(ENOENT);
      // Whether this is a directory is tested at the top of the next turn.
      current = target.node;
      continue;
    }
    if (!last) {
      current = next;
      continue;
    }
    if (walk.trailingSlash && !next->Directory()) return Walk::Failed(ENOTDIR);
    walk.directory = current;
    walk.name = name;
    walk.node = next;
  }
  return walk;
}

// Links are not followed: one on the way is not a directory and gives false. Permissions are not
// tested, so a test can fill a directory that is closed to Open. Directories made on the way stay
// even when the last name is refused.
bool MemoryDisk::Add(std::string_view path, const std::shared_ptr<Node>& node) {
  Node* current = !path.empty() && path.front() == '/' ? root_.get() : work_;
  std::string_view rest = path;
  std::string_view name = NextName(rest);
  if (name.empty()) return false;
  // For "a/b/f" the loop handles a and b and ends with f in name and nothing left.
  for (; !rest.empty(); name = NextName(rest)) {
    Node* next = Step(*current, name);
    if (next == nullptr) {
      auto made = MakeNode(S_IFDIR | 0755);
      made->parent = current;
      next = made.get();
      Insert(*current, std::string(name), std::move(made));
    }
    if (!next->Directory()) return false;
    current = next;
  }
  if (name == "." || name == ".." || name.size() > NameMax || Step(*current, name) != nullptr) return false;
  if (node->Directory()) node->parent = current;
  Insert(*current, std::string(name), node);
  return true;
}

bool MemoryDisk::AddFile(std::string_view path, std::string_view bytes, mode_t permissions) {
  // The mask keeps permission bits from changing the file type. The umask is applied only in Open.
  auto node = MakeNode(S_IFREG | (permissions & 07777));
  node->bytes = bytes;
  return Add(path, node);
}

bool MemoryDisk::AddDirectory(std::string_view path, mode_t permissions) {
  return Add(path, MakeNode(S_IFDIR | (permissions & 07777)));
}

bool MemoryDisk::AddFifo(std::string_view path, bool heldOpen) {
  auto node = MakeNode(S_IFIFO | 0644);
  // This reader has no descriptor, so no Close takes it off and writes never see EPIPE.
  node->readers = heldOpen ? 1 : 0;
  return Add(path, node);
}

bool MemoryDisk::AddDevice(std::string_view path, int writeError) {
  auto node = MakeNode(S_IFCHR | 0666);
  node->writeError = writeError;
  return Add(path, node);
}

bool MemoryDisk::AddLink(std::string_view path, std::string_view target) {
  auto node = MakeNode(S_IFLNK | 0777);
  // Kept as given and resolved anew on each walk, so the target may be missing or be added later.
  node->bytes = target;
  return Add(path, node);
}

bool MemoryDisk::AddHardLink(std::string_view path, std::string_view existing) {
  const Walk walk = Resolve(existing, true);
  if (walk.error != 0 || walk.node == nullptr || !walk.node->File()) return false;
  // The same node under a second entry: bytes, mode and inode number are shared, and links goes up
  // by one.
  return Add(path, walk.node->shared_from_this());
}

bool MemoryDisk::OpenStandardOutput(std::string_view path) {
  auto node = MakeNode(S_IFREG | 0644);
  if (!Add(path, node)) return false;
  if (files_.size() < 2) files_.resize(2);
  // Set directly, since Allocate gives no number below 3. The descriptor counts in
  // OpenDescriptors.
  files_[1] = std::make_unique<OpenFile>(OpenFile{std::move(node), O_WRONLY, 0});
  return true;
}

bool MemoryDisk::SetFileBytes(std::string_view path, std::string_view bytes) {
  const Walk walk = Resolve(path, true);
  if (walk.error != 0 || walk.node == nullptr || !walk.node->File()) return false;
  walk.node->bytes = bytes;
  Changed(*walk.node);
  return true;
}

void MemoryDisk::Changed(const Node& node) {
  for (const auto& window : windows_) {
    // Compared by node, not by path, so a write through one hard link shows in windows mapped
    // through another.
    if (window->node.get() == &node) window->Show();
  }
}

int MemoryDisk::ChangeDirectory(const char* path) {
  const Walk walk = Resolve(path, true);
  if (walk.error != 0) return -walk.error;
  if (walk.node == nullptr) return -ENOENT;
  if (!walk.node->Directory()) return -ENOTDIR;
  if ((walk.node->mode & S_IXUSR) == 0) return -EACCES;
  // A bare pointer will do because Unlink refuses directories and Rename does not replace one.
  work_ = walk.node;
  return 0;
}

std::optional<std::string> MemoryDisk::FileBytes(std::string_view path) const {
  const Walk walk = Resolve(path, true);
  if (walk.error != 0 || walk.node == nullptr || !walk.node->File()) return std::nullopt;
  return walk.node->bytes;
}

std::size_t MemoryDisk::OpenDescriptors() const {
  return static_cast<std::size_t>(
      std::count_if(files_.begin(), files_.end(), [](const auto& file) { return file != nullptr; }));
}

int MemoryDisk::Allocate(std::shared_ptr<Node> node, int flags) {
  if (node->Fifo()) {
    // Close takes these counts off again by the same flags; O_RDWR counts as both ends.
    node->readers += Reads(flags) ? 1 : 0;
    node->writers += Writes(flags) ? 1 : 0;
  }
  // The lowest free number, as the host gives; 0 to 2 are the standard streams.
  std::size_t fd = 3;
  while (fd < files_.size() && files_[fd] != nullptr) ++fd;
  // Closed and skipped slots are null. The first Open on an empty table takes 3 and leaves 0 to 2
  // null.
  if (fd >= files_.size()) files_.resize(fd + 1);
  files_[fd] = std::make_unique<OpenFile>(OpenFile{std::move(node), flags, 0});
  return static_cast<int>(fd);
}

// Called before anything changes: Open has counted no end, and Read and Write have moved no bytes.
int MemoryDisk::GiveUpWaiting() {
  ++givenUpWaits;
  RequestBreak();
  return -EINTR;
}

// Gives null for a negative, unused or closed number. The pointer holds until Close, even if
// files_ grows, as each OpenFile is allocated by itself.
MemoryDisk::OpenFile* MemoryDisk::Find(int fd) {
  if (fd < 0 || static_cast<std::size_t>(fd) >= files_.size()) return nullptr;
  return files_[static_cast<std::size_t>(fd)].get();
}

int MemoryDisk::Open(const char* path, int flags, mode_t mode) {
  const bool exclusive = (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0;
  // An exclusive create must not follow a last link: even a dangling one counts as existing and
  // gives EEXIST.
  Walk walk = Resolve(path, (flags & O_NOFOLLOW) == 0 && !exclusive);
  if (walk.error != 0) return -walk.error;
  if (walk.node == nullptr) {
    if ((flags & O_CREAT) == 0) return -ENOENT;
    if (walk.trailingSlash) return -EISDIR;
    if ((walk.directory->mode & S_IWUSR) == 0) return -EACCES;
    // With mode 0666 and umask 022 the file gets 0644. The new mode is not held against flags, so
    // a file made read-only can still be written through this descriptor.
    auto node = MakeNode(S_IFREG | (mode & 07777 & ~umask));
    Insert(*walk.directory, std::string(walk.name), node);
    return Allocate(std::move(node), flags);
  }
  Node& node = *walk.node;
  if (exclusive) return -EEXIST;
  // A link gets this far only with O_NOFOLLOW.
  if (node.Link()) return -ELOOP;
  if ((flags & O_DIRECTORY) != 0 && !node.Directory()) return -ENOTDIR;
  if (node.Directory() && Writes(flags)) return -EISDIR;
  if ((Reads(flags) && (node.mode & S_IRUSR) == 0) || (Writes(flags) && (node.mode & S_IWUSR) == 0))
    return -EACCES;
  if (node.Fifo() && (flags & O_ACCMODE) != O_RDWR) {
    const bool otherEnd = (flags & O_ACCMODE) == O_WRONLY ? node.readers > 0 : node.writers > 0;
    // Without the other end a blocking open would wait. With O_NONBLOCK a reader gets its
    // descriptor at once, while a writer gets ENXIO. O_RDWR brings both ends itself and skips
    // this.
    if (!otherEnd && (flags & O_NONBLOCK) == 0) return GiveUpWaiting();
    if (!otherEnd && (flags & O_ACCMODE) == O_WRONLY) return -ENXIO;
  }
  // Left until every check has passed, so a failed open does not empty the file.
  if ((flags & O_TRUNC) != 0 && node.File() && Writes(flags)) {
    node.bytes.clear();
    Changed(node);
  }
  return Allocate(node.shared_from_this(), flags);
}

long MemoryDisk::Read(int fd, void* data, std::size_t size) {
  OpenFile* file = Find(fd);
  if (file == nullptr || !Reads(file->flags)) return -EBADF;
  Node& node = *file->node;
  if (node.Directory()) return -EISDIR;
  if (node.Fifo()) {
    if (node.bytes.empty()) {
      // Empty with no writer is the end of the data; empty with a writer would mean waiting for
      // more.
      if (node.writers == 0) return 0;
      return GiveUpWaiting();
    }
    const std::size_t n = std::min(size, node.bytes.size());
    std::memcpy(data, node.bytes.data(), n);
    node.bytes.erase(0, n);
    return static_cast<long>(n);
  }
  if (!node.File()) return 0;
  const auto at = static_cast<std::size_t>(file->offset);
  // At offset 8 of 10 bytes, a request for 4 gives 2, and the next gives 0.
  const std::size_t n = at < node.bytes.size() ? std::min(size, node.bytes.size() - at) : 0;
  std::memcpy(data, node.bytes.data() + at, n);
  file->offset += static_cast<off_t>(n);
  return static_cast<long>(n);
}

// Neither uses nor moves the descriptor's own offset, which Read goes on from.
long MemoryDisk::ReadAt(int fd, void* data, std::size_t size, off_t offset) {
  OpenFile* file = Find(fd);
  if (file == nullptr || !Reads(file->flags)) return -EBADF;
  const Node& node = *file->node;
  if (node.Directory()) return -EISDIR;
  if (node.Fifo()) return -ESPIPE;
  if (offset < 0) return -EINVAL;
  if (!node.File()) return 0;
  const auto at = static_cast<std::size_t>(offset);
  const std::size_t n = at < node.bytes.size() ? std::min(size, node.bytes.size() - at) : 0;
  std::memcpy(data, node.bytes.data() + at, n);
  return static_cast<long>(n);
}

long MemoryDisk::Write(int fd, const void* data, std::size_t size) {
  OpenFile* file = Find(fd);
  if (file == nullptr || !Writes(file->flags)) return -EBADF;
  Node& node = *file->node;
  const auto* bytes = static_cast<const char*>(data);
  if (node.Fifo()) {
    if (node.readers == 0) return -EPIPE;
    // pipeCapacity can be lowered below what the FIFO holds; the inner min then gives no room
    // instead of wrapping. With capacity 10 and 8 bytes held, a write of 5 takes 2.
    const std::size_t room = pipeCapacity - std::min(pipeCapacity, node.bytes.size());
    if (room == 0) return GiveUpWaiting();
    const std::size_t n = std::min(size, room);
    node.bytes.append(bytes, n);
    return static_cast<long>(n);
  }
  if (!node.File()) return node.writeError != 0 ? -node.writeError : static_cast<long>(size);
  // Done at each write, so bytes added through another descriptor are not overwritten.
  if ((file->flags & O_APPEND) != 0) file->offset = static_cast<off_t>(node.bytes.size());
  const auto at = static_cast<std::size_t>(file->offset);
  // A write past the end fills the gap with zeros: 2 bytes at offset 5 of a 3-byte file make 7,
  // with zeros at 3 and 4.
  if (node.bytes.size() < at + size) node.bytes.resize(at + size);
  std::memcpy(node.bytes.data() + at, bytes, size);
  file->offset += static_cast<off_t>(size);
  Changed(node);
  return static_cast<long>(size);
}

int MemoryDisk::Close(int fd) {
  OpenFile* file = Find(fd);
  if (file == nullptr) return -EBADF;
  Node& node = *file->node;
  if (node.Fifo()) {
    node.readers -= Reads(file->flags) ? 1 : 0;
    node.writers -= Writes(file->flags) ? 1 : 0;
    // What no one has read goes with the last open end.
    if (node.readers == 0 && node.writers == 0) node.bytes.clear();
  }
  // May destroy the node, so the FIFO's counts come first. The null slot is free for Allocate.
  files_[static_cast<std::size_t>(fd)].reset();
  return 0;
}

int MemoryDisk::StatusOf(const Walk& walk, struct stat& info) const {
  if (walk.error != 0) return -walk.error;
  if (walk.node == nullptr) return -ENOENT;
  // Fields not set below, such as times and owner, read as zero.
  std::memset(&info, 0, sizeof info);
  const Node& node = *walk.node;
  info.st_dev = Device;
  info.st_ino = node.inode;
  info.st_mode = node.mode;
  info.st_nlink = node.Directory() ? 2 : node.links;
  // A link's size is the length of its target; bytes waiting in a FIFO are not reported.
  info.st_size = node.File() || node.Link() ? static_cast<off_t>(node.bytes.size()) : 0;
  info.st_blksize = 4096;
  return 0;
}

int MemoryDisk::Status(int fd, struct stat& info) {
  OpenFile* file = Find(fd);
  if (file == nullptr) return -EBADF;
  Walk walk;
  // StatusOf reads only error and node, so this much of a walk is enough.
  walk.node = file->node.get();
  return StatusOf(walk, info);
}

int MemoryDisk::PathStatus(const char* path, struct stat& info) { return StatusOf(Resolve(path, true), info); }

// A path ending in a slash still reports the link's target, as Resolve follows it then.
int MemoryDisk::LinkStatus(const char* path, struct stat& info) { return StatusOf(Resolve(path, false), info); }

int MemoryDisk::ReadLink(const char* path, std::string& target) {
  const Walk walk = Resolve(path, false);
  if (walk.error != 0) return -walk.error;
  if (walk.node == nullptr) return -ENOENT;
  if (!walk.node->Link()) return -EINVAL;
  target = walk.node->bytes;
  return 0;
}

int MemoryDisk::ListDirectory(const char* path, const std::function<void(const char* name)>& each) {
  const Walk walk = Resolve(path, true);
  if (walk.error != 0) return -walk.error;
  if (walk.node == nullptr) return -ENOENT;
  const Node& directory = *walk.node;
  if (!directory.Directory()) return -ENOTDIR;
  if ((directory.mode & S_IRUSR) == 0) return -EACCES;
  each(".");
  each("..");
  // The callback must not add or remove entries of this directory, which would invalidate the
  // loop's iterators.
  for (const auto& entry : directory.entries) each(entry.name.c_str());
  return 0;
}

int MemoryDisk::Truncate(int fd, off_t length) {
  OpenFile* file = Find(fd);
  if (file == nullptr) return -EBADF;
  if (!Writes(file->flags) || !file->node->File() || length < 0) return -EINVAL;
  // Growing adds zeros. Offsets of open descriptors stay where they were.
  file->node->bytes.resize(static_cast<std::size_t>(length));
  Changed(*file->node);
  return 0;
}

long MemoryDisk::SeekEnd(int fd) {
  OpenFile* file = Find(fd);
  if (file == nullptr) return -EBADF;
  const Node& node = *file->node;
  if (node.Fifo()) return -ESPIPE;
  if (node.Directory()) return -EINVAL;
  file->offset = static_cast<off_t>(node.File() ? node.bytes.size() : 0);
  return static_cast<long>(file->offset);
}

int MemoryDisk::Unlink(const char* path) {
  const Walk walk = Resolve(path, false);
  if (walk.error != 0) return -walk.error;
  if (walk.node == nullptr) return -ENOENT;
  if (walk.node->Directory()) return -EISDIR;
  // Removing a name needs write permission on the directory; the file's own mode does not matter.
  if ((walk.directory->mode & S_IWUSR) == 0) return -EACCES;
  Remove(*walk.directory, walk.name);
  return 0;
}

// The name must have an entry, as the result of the search is not tested.
void MemoryDisk::Remove(Node& directory, std::string_view name) const {
  auto& entries = directory.entries;
  const auto at =
      std::find_if(entries.begin(), entries.end(), [&](const Node::Entry& entry) { return entry.name == name; });
  --at->node->links;
  entries.erase(at);
}

bool MemoryDisk::Rename(std::string_view from, std::string_view to) {
  const Walk source = Resolve(from, false);
  const Walk target = Resolve(to, false);
  if (source.error != 0 || source.node == nullptr || source.name.empty() || target.error != 0 ||
      target.name.empty())
    return false;
  if (target.node != nullptr && target.node->Directory()) return false;
  // Two names of one file: rename does nothing, as on the host.
  if (target.node == source.node) return true;
  // Held here because removing the source's entry may drop the last other owner before Insert.
  const std::shared_ptr<Node> node = source.node->shared_from_this();
  const std::string name(target.name);
  if (target.node != nullptr) Remove(*target.directory, name);
  Remove(*source.directory, source.name);
  // Keeps ".." leading to the directory that now holds it.
  if (node->Directory()) node->parent = target.directory;
  Insert(*target.directory, name, node);
  return true;
}

// No entry is ever made for it, so no path reaches it and it goes with its last descriptor or
// window.
int MemoryDisk::TempFile() { return Allocate(MakeNode(S_IFREG | 0600), O_RDWR); }

// No spooler runs here, as on a host without lp on the path; a test that
// prints puts a stand-in over the disk.
int MemoryDisk::Spool(int fd) { return Find(fd) == nullptr ? -EBADF : -ENOENT; }

// The checks in the order of the host's: the offset, the descriptor, the
// size, then what the descriptor was opened for and what it names. A window
// starts at the page that holds the offset, as the host's do.
long MemoryDisk::Map(int fd, off_t offset, std::size_t size, const char*& data) {
  if (offset < 0) return -EINVAL;
  OpenFile* file = Find(fd);
  if (file == nullptr) return -EBADF;
  if (size == 0) return -EINVAL;
  if (!Reads(file->flags)) return -EACCES;
  if (!file->node->File()) return -ENODEV;
  const std::size_t before = static_cast<std::size_t>(offset) % pageSize;
  // With pages of 4096, offset 5000 and size 4000, before is 904 and the window is 8192 bytes from
  // 4096; data points 904 bytes into it.
  const std::size_t wholePages = (before + size + pageSize - 1) / pageSize * pageSize;
  windows_.push_back(std::make_unique<Window>(file->node, static_cast<std::size_t>(offset) - before, wholePages));
  data = windows_.back()->bytes.get() + before;
  return static_cast<long>(size);
}

// Only a whole window is let go: what is given back of it in part stays
// mapped, as on the host some of it would.
void MemoryDisk::Unmap(const char* data, std::size_t size) {
  // Map's pointer lies within the first page of its window, which is enough to find it. pageSize
  // must not change while windows are mapped.
  const auto window = std::find_if(windows_.begin(), windows_.end(), [&](const auto& mapped) {
    return data >= mapped->bytes.get() && data < mapped->bytes.get() + pageSize;
  });
  if (window == windows_.end()) return;
  const auto before = static_cast<std::size_t>(data - (*window)->bytes.get());
  // True when the range reaches the last page. In a window of 8192 from 904, a size of 4000 ends
  // at 4904, past 4096, and frees it; 3000 ends at 3904 and does not.
  if (before + size > (*window)->length - pageSize) windows_.erase(window);
}

}  // namespace zok::testing
