/*
 * Checks a file system held in memory against the real one by running the same scripted calls on
 * both and comparing what came back. A transcript turns each call's result into text, a
 * parameterised fixture lays out the same folder on both sides, and the host's transcript is the
 * expected value, so the scripts hold no expected results of their own. One test compares a whole
 * program session in the same way. The tests after it state their results outright, for behaviour
 * the host would not show reliably: tiny pages, listing order, an ordinary user's permissions,
 * descriptor numbers and waits that are given up.
 */
#include "support/memory_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/job_catcher.h"
#include "support/read_paths.h"
#include "support/session.h"
#include "system/break_flag.h"
#include "system/host_system.h"

namespace zok::testing {
namespace {

// What a test saw of one call: its error name, "ok" for a descriptor or a
// success, or the number it returned.
std::string Seen(long result, bool number = false) {
  // Calls return a negative errno on failure. The symbolic name makes a mismatch readable in the
  // transcript, for example "ENOENT" against "ENOTDIR".
  if (result < 0) return strerrorname_np(static_cast<int>(-result));
  // A descriptor's number depends on what else the process has open, so it is reduced to "ok".
  // Byte counts and positions must agree exactly and are asked for with number set.
  return number ? std::to_string(result) : "ok";
}

std::string Type(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return "file";
    case S_IFDIR: return "dir";
    case S_IFLNK: return "link";
    case S_IFIFO: return "fifo";
    case S_IFCHR: return "device";
    default: return "other";
  }
}

// A transcript of calls on one system: each appends what it saw.
struct Transcript {
  System& system;
  std::string text;
  // The window belongs to the system that mapped it. A mapping that fails leaves this pointer and
  // the size as they were, so a script can try refused mappings before or after a good one.
  const char* window = nullptr;
  std::size_t windowSize = 0;

  void Note(const std::string& what) { text += what + ' '; }
  // The descriptor is handed back even when it is a negative error. A script that goes on with it
  // simply records the errors of the later calls, on both systems alike.
  int Open(const char* path, int flags) {
    const int fd = system.Open(path, flags, 0666);
    Note(std::string("open:") + Seen(fd));
    return fd;
  }
  // The buffer is cut to the count returned, so zero bytes in the file stay in the text, and end
  // of file shows as "read:" with nothing after it.
  void Read(int fd, std::size_t size) {
    std::string bytes(size, '\0');
    const long got = system.Read(fd, bytes.data(), size);
    Note("read:" + (got < 0 ? Seen(got) : bytes.substr(0, static_cast<std::size_t>(got))));
  }
  void ReadAt(int fd, std::size_t size, off_t offset) {
    std::string bytes(size, '\0');
    const long got = system.ReadAt(fd, bytes.data(), size, offset);
    Note("pread:" + (got < 0 ? Seen(got) : bytes.substr(0, static_cast<std::size_t>(got))));
  }
  void Write(int fd, std::string_view bytes) { Note("write:" + Seen(system.Write(fd, bytes.data(), bytes.size()), true)); }
  void Close(int fd) { Note("close:" + Seen(system.Close(fd))); }
  void FileStatus(int fd) {
    struct stat info;
    const int got = system.Status(fd, info);
    // A directory's size is the host file system's own business.
    const std::string size = S_ISDIR(info.st_mode) ? "" : "/" + std::to_string(info.st_size);
    // The permission bits are written in decimal: a new file made with 0666 under the mask 022 has
    // mode 0644, so after three bytes are written it reads "fstat:file420/3".
    Note("fstat:" + (got < 0 ? Seen(got) : Type(info.st_mode) + std::to_string(info.st_mode & 0777) + size));
  }
  void Status(const char* path, bool follow) {
    struct stat info;
    const int got = follow ? system.PathStatus(path, info) : system.LinkStatus(path, info);
    Note((follow ? "stat:" : "lstat:") + (got < 0 ? Seen(got) : Type(info.st_mode)));
  }
  void Truncate(int fd, off_t length) { Note("truncate:" + Seen(system.Truncate(fd, length))); }
  void SeekEnd(int fd) { Note("seekend:" + Seen(system.SeekEnd(fd), true)); }
  void Unlink(const char* path) { Note("unlink:" + Seen(system.Unlink(path))); }
  void ChangeDirectory(const char* path) { Note("cd:" + Seen(system.ChangeDirectory(path))); }
  // The set sorts the names, because the two systems may list the same folder in different orders.
  // Only the names and the error are compared.
  void List(const char* path) {
    std::set<std::string> names;
    const int got = system.ListDirectory(path, [&](const char* name) { names.insert(name); });
    std::string all;
    for (const std::string& name : names) all += name + ",";
    Note("list:" + (got < 0 ? Seen(got) : all));
  }
  // A positive result is the length of the window, which Unmap later hands back. The result is
  // noted as a number so that a shorter window than asked for would show.
  void Map(int fd, off_t offset, std::size_t size) {
    const char* data = nullptr;
    const long got = system.Map(fd, offset, size, data);
    if (got > 0) {
      window = data;
      windowSize = static_cast<std::size_t>(got);
    }
    Note("map:" + Seen(got, true));
  }
  // The bytes of the window mapped last, as they read now.
  void Look() { Note("window:" + std::string(window, windowSize)); }
  void Unmap() {
    system.Unmap(window, windowSize);
    window = nullptr;
  }
  // Opens the path afresh, so it reads from the start whatever the position of the script's own
  // descriptors, and it closes again to leave no descriptor behind. Up to 256 bytes are compared.
  // If the opening fails, its error is noted in place of the bytes.
  void Contents(const char* path) {
    const int fd = system.Open(path, O_RDONLY, 0);
    std::string bytes(256, '\0');
    const long got = fd < 0 ? fd : system.Read(fd, bytes.data(), bytes.size());
    if (fd >= 0) system.Close(fd);
    Note(std::string("holds:") + (got < 0 ? Seen(got) : bytes.substr(0, static_cast<std::size_t>(got))));
  }
};

struct Case {
  const char* name;
  std::function<void(Transcript&)> calls;
};

// Each script starts from the fixture's fresh folder, so it may destroy what it finds there. Steps
// within a script depend on those before them.
const Case Cases[] = {
    {"MissingNames", [](Transcript& t) {
       t.Open("missing", O_RDONLY);
       t.Open("missing/x", O_RDONLY);
       t.Open("missing/x", O_WRONLY | O_CREAT);
       // Here the path leads through an ordinary file rather than a missing directory, which is a
       // different error from that of "missing/x". Asking for creation does not make missing
       // parents.
       t.Open("file/x", O_RDONLY);
       t.Open("file/x", O_WRONLY | O_CREAT);
       t.Open("file/", O_RDONLY);
       t.Open("new/", O_WRONLY | O_CREAT);
       t.Status("file/x", true);
       t.Status("missing", false);
     }},
    {"Directories", [](Transcript& t) {
       t.Open("dir", O_WRONLY);
       t.Open("dir", O_RDWR | O_CREAT);
       t.Open(".", O_WRONLY | O_CREAT | O_TRUNC);
       const int fd = t.Open("dir", O_RDONLY);
       t.Read(fd, 4);
       t.FileStatus(fd);
       t.Close(fd);
       t.Contents("dir/../file");
       t.Contents("./dir/inner");
       // Opening a directory for reading succeeds, so what is recorded here is the error of the
       // read that follows.
       t.Contents("dir/");
     }},
    {"CreateAndTruncate", [](Transcript& t) {
       int fd = t.Open("new", O_WRONLY | O_CREAT | O_TRUNC);
       t.Write(fd, "abc");
       t.FileStatus(fd);
       // The descriptor was opened for writing only, so this read must fail even though the file
       // now has bytes.
       t.Read(fd, 3);
       t.Close(fd);
       t.Contents("new");
       fd = t.Open("file", O_WRONLY | O_CREAT | O_TRUNC);
       t.FileStatus(fd);
       t.Close(fd);
       t.Contents("file");
       t.Open("new", O_WRONLY | O_CREAT | O_EXCL);
     }},
    {"AppendReadAndWrite", [](Transcript& t) {
       int fd = t.Open("file", O_WRONLY | O_APPEND);
       t.Write(fd, "XY");
       t.Close(fd);
       t.Contents("file");
       fd = t.Open("file", O_RDWR);
       // The file holds "helloXY" here. Reading two bytes moves the position to 2, so "ZZ" gives
       // "heZZoXY"; the end is then 7 and "!" makes "heZZoXY!". ReadAt yields "eZZ" from offset 1
       // without moving the position, so the last Read is at the end and gets nothing.
       t.Read(fd, 2);
       t.Write(fd, "ZZ");
       t.SeekEnd(fd);
       t.Write(fd, "!");
       t.ReadAt(fd, 3, 1);
       t.ReadAt(fd, 3, 100);
       t.Read(fd, 3);
       t.Close(fd);
       t.Contents("file");
     }},
    {"TruncateAndSeekEnd", [](Transcript& t) {
       int fd = t.Open("file", O_RDWR);
       t.Truncate(fd, 2);
       t.SeekEnd(fd);
       // Cut to "he" and then lengthened to 4, the file must read as "he" followed by two zero
       // bytes, not the old "ll".
       t.Truncate(fd, 4);
       t.Close(fd);
       t.Contents("file");
       fd = t.Open("file", O_RDONLY);
       t.Truncate(fd, 1);
       t.Write(fd, "x");
       t.Close(fd);
       fd = t.Open("file", O_WRONLY);
       t.Read(fd, 1);
       t.Close(fd);
       // Closing the same number twice must report an error. No open comes in between, so the
       // number cannot have passed to another file.
       t.Close(fd);
       t.Read(fd, 1);
     }},
    {"Unlink", [](Transcript& t) {
       const int fd = t.Open("file", O_RDONLY);
       t.Unlink("file");
       t.Status("file", true);
       // The name is gone but the open descriptor still reads "hello": unlinking removes a name,
       // not the file behind it.
       t.Read(fd, 5);
       t.Close(fd);
       t.Unlink("file");
       t.Unlink("dir");
       t.Unlink("dir/inner/x");
       // Removes the link itself, although its target is already gone. Looking without following
       // then shows whether the link's own name went.
       t.Unlink("link");
       t.Status("link", false);
     }},
    {"Links", [](Transcript& t) {
       t.Status("link", false);
       t.Status("link", true);
       t.Status("dangling", true);
       t.Status("dangling", false);
       t.Contents("link");
       t.Open("loop", O_RDONLY);
       t.Status("loop", false);
       t.Open("link", O_RDONLY | O_NOFOLLOW);
       t.Contents("dirlink/inner");
       // Creating through a dangling link makes the file it points to, so the bytes turn up under
       // "missing". With O_EXCL, in the last step, a link at the name is already enough to refuse.
       const int fd = t.Open("dangling", O_WRONLY | O_CREAT);
       t.Write(fd, "made");
       t.Close(fd);
       t.Contents("missing");
       t.Open("link", O_WRONLY | O_CREAT | O_EXCL);
     }},
    {"FifosAndDevices", [](Transcript& t) {
       // No reader has the FIFO open yet, so a non-blocking opening for writing is refused. The
       // same opening succeeds further down, once the reader exists.
       t.Open("fifo", O_WRONLY | O_NONBLOCK);
       const int reader = t.Open("fifo", O_RDONLY | O_NONBLOCK);
       // With no writer open, an empty FIFO reads as end of file rather than as a wait.
       t.Read(reader, 4);
       t.FileStatus(reader);
       t.SeekEnd(reader);
       t.ReadAt(reader, 1, 0);
       const int writer = t.Open("fifo", O_WRONLY | O_NONBLOCK);
       t.Write(writer, "pipe");
       t.Read(reader, 8);
       t.Close(writer);
       t.Close(reader);
       const int both = t.Open("fifo", O_RDWR | O_NONBLOCK);
       t.Close(both);
       const int null = t.Open("/dev/null", O_RDWR | O_TRUNC);
       t.Write(null, "gone");
       t.Read(null, 4);
       t.FileStatus(null);
       t.Close(null);
     }},
    // The user has asked for a stop: a call that would wait gives up at
    // once, one that need not wait goes on.
    {"WaitsEndAtAStopRequest", [](Transcript& t) {
       RequestBreak();
       // Holding both ends keeps the empty FIFO from reading as end of file, so the read that
       // follows is one that would wait.
       const int both = t.Open("fifo", O_RDWR | O_NONBLOCK);
       t.Read(both, 4);
       // 65536 bytes is the usual capacity of a Linux pipe: this write fills it without waiting,
       // and the single byte after it finds no room.
       t.Write(both, std::string(65536, 'x'));
       t.Write(both, "y");
       t.Read(both, 2);
       t.Contents("file");
       t.Close(both);
       // The request is a flag of the whole process, not of either system, so leaving it set would
       // carry over into whatever runs next.
       ClearBreak();
     }},
    {"HardLinks", [](Transcript& t) {
       // Both names lead to one file: the "!" appended through "hard" is seen through "file", and
       // the bytes outlive the removal of either name.
       const int fd = t.Open("hard", O_WRONLY | O_APPEND);
       t.Write(fd, "!");
       t.Close(fd);
       t.Contents("file");
       t.Unlink("file");
       t.Contents("hard");
     }},
    {"ChangeDirectory", [](Transcript& t) {
       t.ChangeDirectory("missing");
       t.ChangeDirectory("file");
       t.ChangeDirectory("dirlink");
       t.Contents("inner");
       // The parent is that of the real directory, not a step back along the link; here both are
       // the starting folder. On the host the working directory belongs to the whole process, so
       // the script ends where it began.
       t.ChangeDirectory("..");
       t.Contents("file");
     }},
    // Within the file's one page, where the host needs no bus-error handler:
    // the window follows the file, and reads zeros past a cut.
    {"MappedWindows", [](Transcript& t) {
       const int fd = t.Open("file", O_RDWR);
       t.Map(fd, 1, 5);
       t.Map(99, 0, 5);
       t.Map(fd, 0, 0);
       const int writer = t.Open("file", O_WRONLY);
       t.Map(writer, 0, 5);
       t.Close(writer);
       for (const char* path : {"dir", "fifo", "/dev/null"}) {
         // Without O_NONBLOCK, opening the FIFO for reading would wait for a writer.
         const int other = t.Open(path, O_RDONLY | O_NONBLOCK);
         t.Map(other, 0, 1);
         t.Close(other);
       }
       t.Map(fd, 0, 5);
       t.Look();
       t.Truncate(fd, 2);
       t.Look();
       // Nothing has moved this descriptor's position, so the write starts at 0. The window goes
       // from "he" and three zeros to "HELLO": it keeps its five bytes although the file now has
       // six.
       t.Write(fd, "HELLO!");
       t.Look();
       t.Close(fd);
       t.Unlink("file");
       t.Look();
       t.Unmap();
     }},
    {"Listings", [](Transcript& t) {
       t.List(".");
       t.List("dir");
       t.List("dirlink");
       t.List("file");
       t.List("missing");
       t.List("missing/x");
     }},
};

// GoogleTest finds this by argument-dependent look-up, so it must stay in the namespace of Case.
// Without it, a failure would show the parameter as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The same folder on the host and on the disk in memory.
class MemoryDiskLikeHost : public ::testing::TestWithParam<Case> {
 protected:
  // The mask is set while the first member is initialised, before the scratch folder is made, so
  // files on the host get the same permissions whatever mask the tests were started with. It is
  // process-wide, hence the restoring in the destructor.
  MemoryDiskLikeHost() : mask_(::umask(022)) {
    folder_.Write("file", "hello");
    std::filesystem::create_directory("dir");
    folder_.Write("dir/inner", "in");
    std::filesystem::create_symlink("file", "link");
    std::filesystem::create_symlink("missing", "dangling");
    std::filesystem::create_symlink("loop", "loop");
    std::filesystem::create_directory_symlink("dir", "dirlink");
    std::filesystem::create_hard_link("file", "hard");
    ::mkfifo("fifo", 0644);
    // These must mirror the host's entries above one for one. The link's own name comes first
    // here, whereas the std::filesystem calls take the target first. No directory is added for
    // "dir": adding "dir/inner" makes it.
    memory_.AddFile("file", "hello");
    memory_.AddFile("dir/inner", "in");
    memory_.AddLink("link", "file");
    memory_.AddLink("dangling", "missing");
    memory_.AddLink("loop", "loop");
    memory_.AddLink("dirlink", "dir");
    memory_.AddHardLink("hard", "file");
    memory_.AddFifo("fifo");
    memory_.AddDevice("/dev/null");
  }
  ~MemoryDiskLikeHost() override { ::umask(mask_); }

  std::string OnHost(const Case& c) { return Run(host_, c); }
  std::string InMemory(const Case& c) { return Run(memory_, c); }

 private:
  static std::string Run(System& system, const Case& c) {
    Transcript transcript{system, {}};
    c.calls(transcript);
    return transcript.text;
  }

  mode_t mask_;
  ScratchFolder folder_;
  HostSystem host_;
  MemoryDisk memory_;
};

// Each parameter gets a fixture of its own, so both runs of a script start from an untouched
// folder.
TEST_P(MemoryDiskLikeHost, EveryCallGivesTheHostsResult) {
  const std::string host = OnHost(GetParam());
  EXPECT_EQ(InMemory(GetParam()), host);
}

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Calls, MemoryDiskLikeHost, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A whole session reads and writes the same on both: the screen it ends
// with, the report and the exit code.
TEST(MemoryDisk, AWholeSessionRunsAsOnTheHost) {
  const std::map<std::string, std::string> files = {
      {"ZOK1990", IndexFile({"01 A FOLDED DIPOLE", "19 A QRP RECEIVER", "01 A DIPOLE"})},
      {"zok1991", IndexFile({"07 THE QRP DIPOLE"})}};
  MemoryDisk disk;
  for (const auto& [name, bytes] : files) disk.AddFile(name, bytes);
  // A null system runs the session on the host's real folder, and the report is then read from
  // there; otherwise it is read from the disk in memory. A report that was not made becomes
  // "none", so it shows as a difference.
  const auto run = [&](System* system) {
    Session session(files, system);
    session.keys.Type("  fa:\\Found.Txt\rsdipole\r\rasqrp\re");
    const ProgramStop stop = session.Run();
    const std::string report =
        system == nullptr ? session.folder.Read("Found.Txt") : disk.FileBytes("Found.Txt").value_or("none");
    return std::to_string(stop.exitCode) + stop.message + session.ScreenText() + report;
  };
  const std::string host = run(nullptr);
  // Two runs that both found nothing would also be equal. This makes sure the host's run reached
  // the second index, whose name is in small letters.
  EXPECT_NE(host.find("Searching in the index for 1991"), std::string::npos) << host;
  EXPECT_EQ(run(&disk), host);
}

// With small pages a small file has window edges; a window outlives its
// descriptor and is let go only whole.
TEST(MemoryDisk, MapsWholeSmallPagesThatFollowTheFile) {
  MemoryDisk disk;
  disk.pageSize = 4;
  disk.AddFile("file", "0123456789");
  const int fd = disk.Open("file", O_RDONLY, 0);
  const char* first = nullptr;
  const char* second = nullptr;
  // A window from inside a page starts at the page.
  const char* inside = nullptr;
  ASSERT_EQ(disk.Map(fd, 6, 4, inside), 4);
  // Offset 6 lies in the page that starts at 4, so the two bytes before the pointer are readable
  // and hold "45".
  EXPECT_EQ(std::string(inside - 2, 6), "456789");
  disk.Unmap(inside, 4);
  EXPECT_EQ(disk.MappedWindows(), 0u);
  ASSERT_EQ(disk.Map(fd, 0, 6, first), 6);
  ASSERT_EQ(disk.Map(fd, 8, 2, second), 2);
  EXPECT_EQ(disk.Close(fd), 0);
  // Six bytes were asked for, but two whole pages of four are mapped, so eight can be read, even
  // after the descriptor is closed.
  EXPECT_EQ(std::string(first, 8), "01234567");
  EXPECT_EQ(std::string(second, 4), std::string("89\0\0", 4));
  ASSERT_TRUE(disk.SetFileBytes("file", "abc"));
  EXPECT_EQ(std::string(first, 8), std::string("abc\0\0\0\0\0", 8));
  EXPECT_EQ(std::string(second, 4), std::string(4, '\0'));
  ASSERT_TRUE(disk.SetFileBytes("file", "ABCDEFGHIJKL"));
  // The second window starts at offset 8. It read as zeros while the file had three bytes, and
  // shows the new bytes once the file is twelve long.
  EXPECT_EQ(std::string(second, 4), "IJKL");
  EXPECT_EQ(disk.MappedWindows(), 2u);
  // Four bytes cover just one of the window's two pages, so the window stays. Five round up to
  // both pages and let it go.
  disk.Unmap(first, 4);
  EXPECT_EQ(disk.MappedWindows(), 2u);
  disk.Unmap(first, 5);
  disk.Unmap(second, 2);
  EXPECT_EQ(disk.MappedWindows(), 0u);
  EXPECT_FALSE(disk.SetFileBytes("missing", "x"));
}

TEST(MemoryDisk, ListsInNoSortedOrderAndAnotherSaltReorders) {
  MemoryDisk disk;
  const std::string names[] = {"ZOK1990", "ZOK1991", "ZOK1992", "zok1990", "a", "b", "c", "d"};
  for (const std::string& name : names) disk.AddFile(name, "");
  const auto listing = [&] {
    std::vector<std::string> seen;
    EXPECT_EQ(disk.ListDirectory(".", [&](const char* name) { seen.push_back(name); }), 0);
    return seen;
  };
  const std::vector<std::string> first = listing();
  // The two extra entries are "." and "..", which come first and are left out of the sorting
  // check.
  ASSERT_EQ(first.size(), std::size(names) + 2);
  EXPECT_EQ(first[0], ".");
  EXPECT_EQ(first[1], "..");
  EXPECT_FALSE(std::is_sorted(first.begin() + 2, first.end()));
  disk.ShuffleListings(7);
  const std::vector<std::string> second = listing();
  EXPECT_NE(second, first);
  EXPECT_TRUE(std::is_permutation(second.begin(), second.end(), first.begin()));
}

// The host grants root everything, so these are the rules an ordinary user meets.
TEST(MemoryDisk, PermissionsBindAsForAnOrdinaryUser) {
  MemoryDisk disk;
  disk.AddFile("ZOK1990", "01 A\r\n", 0444);
  disk.AddDirectory("locked", 0555);
  // Setting up the disk goes past the permissions: a file can be added to a directory that lets no
  // caller create one.
  disk.AddFile("locked/file", "x");
  disk.AddDirectory("hidden", 0300);
  disk.AddDirectory("closed", 0600);
  disk.AddFile("closed/file", "x");
  struct stat info;
  EXPECT_EQ(disk.Open("ZOK1990", O_WRONLY | O_TRUNC, 0), -EACCES);
  EXPECT_EQ(disk.Open("ZOK1990", O_RDWR, 0), -EACCES);
  // An opening refused for lack of permission must not have truncated the file first.
  EXPECT_EQ(disk.FileBytes("ZOK1990"), "01 A\r\n");
  EXPECT_EQ(disk.Open("locked/new", O_WRONLY | O_CREAT, 0666), -EACCES);
  EXPECT_EQ(disk.Unlink("locked/file"), -EACCES);
  EXPECT_EQ(disk.ListDirectory("hidden", [](const char*) {}), -EACCES);
  EXPECT_EQ(disk.PathStatus("closed/file", info), -EACCES);
  // The directory's mode governs making and removing entries; writing to a file already there
  // depends on the file's own mode.
  const int fd = disk.Open("locked/file", O_RDWR, 0);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(disk.Close(fd), 0);
}

TEST(MemoryDisk, DotDotLeavesTheWorkingDirectoryAndTheRootIsItsOwnParent) {
  MemoryDisk disk;
  disk.AddFile("/outside", "out");
  disk.AddFile("inside", "in");
  EXPECT_EQ(disk.FileBytes("../outside"), "out");
  EXPECT_EQ(disk.FileBytes("../../../outside"), "out");
  // Relative names start in "/work", the disk's working directory, so this path and "/work/inside"
  // meet at the same file.
  EXPECT_EQ(disk.FileBytes("../work/inside"), "in");
  EXPECT_EQ(disk.FileBytes("/work/inside"), "in");
  EXPECT_EQ(disk.FileBytes("outside"), std::nullopt);
}

TEST(MemoryDisk, CountsDescriptorsAndGivesUpWaitsWithAStopRequest) {
  MemoryDisk disk;
  disk.AddFifo("fifo");
  disk.AddFile("file", "abcdef");
  const int fd = disk.Open("file", O_RDONLY, 0);
  // Numbers start at 3, as if the three standard streams were open, and the lowest free number is
  // given out next: once 3 is closed, the next opening gets it back.
  EXPECT_EQ(fd, 3);
  EXPECT_EQ(disk.TempFile(), 4);
  EXPECT_EQ(disk.OpenDescriptors(), 2u);
  EXPECT_EQ(disk.Close(fd), 0);
  EXPECT_EQ(disk.Open("file", O_RDONLY, 0), 3);
  EXPECT_FALSE(BreakRequested());
  // With no reader this opening would wait for good. The disk raises the stop request itself and
  // returns, so a test cannot hang, and givenUpWaits counts it.
  EXPECT_EQ(disk.Open("fifo", O_WRONLY, 0), -EINTR);
  EXPECT_TRUE(BreakRequested());
  // Cleared after each wait, so that the next check of the flag shows a new request and not the
  // old one.
  ClearBreak();
  const int both = disk.Open("fifo", O_RDWR | O_NONBLOCK, 0);
  char bytes[8];
  EXPECT_EQ(disk.Read(both, bytes, sizeof bytes), -EINTR);
  EXPECT_TRUE(BreakRequested());
  ClearBreak();
  EXPECT_EQ(disk.givenUpWaits, 2);
  EXPECT_EQ(disk.Close(both), 0);
  // Another program reads what it is sent, but too slowly: a full FIFO waits.
  disk.AddFifo("held", true);
  disk.pipeCapacity = 6;
  const int writer = disk.Open("held", O_WRONLY | O_NONBLOCK, 0);
  EXPECT_EQ(disk.Write(writer, "abcd", 4), 4);
  // Four of the six places are taken, so only "ef" fits and the short count is returned without a
  // wait. The next write finds no room at all.
  EXPECT_EQ(disk.Write(writer, "efgh", 4), 2);
  EXPECT_FALSE(BreakRequested());
  EXPECT_EQ(disk.Write(writer, "gh", 2), -EINTR);
  EXPECT_TRUE(BreakRequested());
  ClearBreak();
  EXPECT_EQ(disk.givenUpWaits, 3);
  ReadingSystem pieces(disk, 4);
  const char* window = nullptr;
  EXPECT_EQ(pieces.Map(3, 0, 6, window), -ENODEV);
  // Descriptor 3 is "file" again, unread since it was reopened. Its six bytes arrive as four and
  // then two, because this wrapper hands out at most four per read.
  EXPECT_EQ(pieces.Read(3, bytes, sizeof bytes), 4);
  EXPECT_EQ(pieces.Read(3, bytes, sizeof bytes), 2);
  EXPECT_EQ(disk.Spool(4), -ENOENT);
  JobCatcher spooler(disk);
  EXPECT_EQ(spooler.Spool(4), 0);
  // Descriptor 4 is the temporary file, to which nothing was written, so the job caught is one
  // empty string. The bare disk refused the same job.
  EXPECT_EQ(spooler.jobs, std::vector<std::string>{""});
}

}  // namespace
}  // namespace zok::testing
