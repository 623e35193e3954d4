// The bus-error guard acts on faults in the windows it watches alone: a
// page past the end of a file cut short reads as zeros there, and any other
// bus error gives the terminal back and ends the program by the signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>

#include "support/session.h"
#include "system/bus_error_guard.h"

namespace zok::testing {
namespace {

std::size_t PageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

// A file of pages of 'x', mapped whole, read only.
class MappedFile {
 public:
  explicit MappedFile(std::size_t pages) : length_(pages * PageSize()) {
    folder_.Write("mapped", std::string(length_, 'x'));
    fd_ = ::open("mapped", O_RDONLY);
    data_ = static_cast<const char*>(::mmap(nullptr, length_, PROT_READ, MAP_PRIVATE, fd_, 0));
  }
  ~MappedFile() {
    ::munmap(const_cast<char*>(data_), length_);
    ::close(fd_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  void CutTo(std::size_t size) const { ASSERT_EQ(::truncate((folder_.path() / "mapped").c_str(), size), 0); }
  // Reads every byte, as the searches would, and gives them.
  std::string Bytes() const {
    std::string bytes(length_, '?');
    for (std::size_t at = 0; at < length_; ++at) bytes[at] = *static_cast<const volatile char*>(data_ + at);
    return bytes;
  }
  const char* data() const { return data_; }
  std::size_t length() const { return length_; }
  int fd() const { return fd_; }

 private:
  ScratchFolder folder_;
  std::size_t length_;
  int fd_ = -1;
  const char* data_ = nullptr;
};

// Stands for the terminal's give-back; async-signal-safe, as that must be.
void SayGivenBack() {
  constexpr char said[] = "terminal given back\n";
  [[maybe_unused]] const ssize_t wrote = ::write(STDERR_FILENO, said, sizeof said - 1);
}

// A child that ends by a signal leaves no core file behind.
void WithoutCoreFile() {
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

TEST(BusErrorGuard, APageCutOffAWatchedWindowReadsAsZerosAndIsNoReadError) {
  const std::size_t page = PageSize();
  MappedFile file(3);
  ASSERT_TRUE(BusErrorGuard::Watch(file.data(), file.length(), file.fd(), 0));
  file.CutTo(page + 40);
  // The tail of the page that holds the new end is zeros without a fault;
  // the page after it faults, and the guard maps zeros there.
  EXPECT_EQ(file.Bytes(), std::string(page + 40, 'x') + std::string(2 * page - 40, '\0'));
  EXPECT_EQ(BusErrorGuard::ReadError(file.data()), 0);
  BusErrorGuard::Forget(file.data());
}

struct StrayCase {
  std::string name;
  std::function<void()> fault;
};

TEST(BusErrorGuardDeathTest, AnyOtherBusErrorGivesTheTerminalBackAndEndsTheProgramByIt) {
  const StrayCase cases[] = {
      {"sent by kill", [] { ::kill(::getpid(), SIGBUS); }},
      {"a fault in a mapping that is no window",
       [] {
         const MappedFile file(2);
         file.CutTo(0);
         static_cast<void>(file.Bytes());
       }},
      {"a fault in a window once it is forgotten",
       [] {
         const MappedFile file(2);
         BusErrorGuard::Watch(file.data(), file.length(), file.fd(), 0);
         BusErrorGuard::Forget(file.data());
         file.CutTo(0);
         static_cast<void>(file.Bytes());
       }},
  };
  for (const StrayCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          WithoutCoreFile();
          const BusErrorGuard guard(SayGivenBack);
          c.fault();
          std::fputs("went on\n", stderr);
          std::exit(0);
        },
        ::testing::KilledBySignal(SIGBUS), "^terminal given back\n$");
  }
}

bool SameAction(const struct sigaction& a, const struct sigaction& b) {
  return a.sa_sigaction == b.sa_sigaction && (a.sa_flags & SA_SIGINFO) == (b.sa_flags & SA_SIGINFO);
}

TEST(BusErrorGuard, ThePreviousActionIsBackWhenTheGuardEnds) {
  struct sigaction mine {};
  mine.sa_sigaction = [](int, siginfo_t*, void*) {};
  mine.sa_flags = SA_SIGINFO;
  sigemptyset(&mine.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGBUS, &mine, &before), 0);
  struct sigaction now {};
  {
    const BusErrorGuard guard;
    ::sigaction(SIGBUS, nullptr, &now);
    EXPECT_FALSE(SameAction(now, mine));
  }
  ::sigaction(SIGBUS, nullptr, &now);
  EXPECT_TRUE(SameAction(now, mine));
  ::sigaction(SIGBUS, &before, nullptr);
}

}  // namespace
}  // namespace zok::testing
