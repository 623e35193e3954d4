#include "system/bus_error_guard.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>

namespace zok {
namespace {

// A window as the handler sees it; start 0 marks a free slot. Only
// lock-free atomics, so that the handler reads them safely at any moment.
struct Window {
  std::atomic<std::uintptr_t> start{0};
  std::atomic<std::size_t> length{0};
  std::atomic<int> fd{-1};
  std::atomic<std::int64_t> offset{0};
  std::atomic<int> error{0};
};
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<std::int64_t>::is_always_lock_free);

// The program maps one window for each file it reads, and reads one file at
// a time.
constexpr std::size_t MostWindows = 8;

struct Watched {
  std::array<Window, MostWindows> windows;
  std::atomic<std::uintptr_t> page{4096};
  std::atomic<void (*)()> giveBack{nullptr};
  std::atomic<int> guards{0};
};

// Reached from the signal handler, so it cannot live in the program's
// context.
Watched watched;

Window* Holding(std::uintptr_t address) {
  const std::uintptr_t page = watched.page.load();
  for (Window& window : watched.windows) {
    const std::uintptr_t start = window.start.load();
    const std::size_t pages = (window.length.load() + page - 1) & ~(page - 1);
    if (start != 0 && address >= start && address - start < pages) return &window;
  }
  return nullptr;
}

// Maps zeros over the window from the page at the address to its end, and
// notes a read error when that page still lies within the file: a page past
// the end of a file cut short is no error. False when the address is in no
// window. (mmap is a plain system call here, as fstat is.)
bool ZerosInWindow(std::uintptr_t address) {
  Window* window = Holding(address);
  if (window == nullptr) return false;
  const std::uintptr_t page = address & ~(watched.page.load() - 1);
  const std::uintptr_t start = window->start.load();
  const std::uintptr_t end = start + window->length.load();
  struct stat file {};
  const bool withinFile = ::fstat(window->fd.load(), &file) != 0 ||
                          window->offset.load() + static_cast<std::int64_t>(page - start) < file.st_size;
  if (::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
             0) == MAP_FAILED)
    return false;
  if (withinFile) window->error.store(EIO);
  return true;
}

// Gives the terminal back and ends the program by the signal, as it would
// have ended without the guard: the signal, blocked while it is handled,
// comes again as soon as the handler returns.
void EndBy(int signal) {
  if (void (*giveBack)() = watched.giveBack.load()) giveBack();
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  sigemptyset(&usual.sa_mask);
  ::sigaction(signal, &usual, nullptr);
  ::raise(signal);
}

void OnBusError(int signal, siginfo_t* info, void*) {
  const int callersError = errno;
  // A bus error sent by a process (kill, sigqueue) has a code of 0 or less.
  const bool mended = info->si_code > 0 && ZerosInWindow(reinterpret_cast<std::uintptr_t>(info->si_addr));
  errno = callersError;
  if (!mended) EndBy(signal);
}

}  // namespace

BusErrorGuard::BusErrorGuard(void (*giveBack)()) : previousGiveBack_(watched.giveBack.exchange(giveBack)) {
  watched.page.store(static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)));
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &previous_);
  watched.guards.fetch_add(1);
}

BusErrorGuard::~BusErrorGuard() {
  watched.guards.fetch_sub(1);
  ::sigaction(SIGBUS, &previous_, nullptr);
  watched.giveBack.store(previousGiveBack_);
}

bool BusErrorGuard::Watch(const void* start, std::size_t length, int fd, off_t offset) {
  if (watched.guards.load() == 0) return false;
  for (Window& window : watched.windows) {
    if (window.start.load() != 0) continue;
    window.length.store(length);
    window.fd.store(fd);
    window.offset.store(offset);
    window.error.store(0);
    window.start.store(reinterpret_cast<std::uintptr_t>(start));
    return true;
  }
  return false;
}

void BusErrorGuard::Forget(const void* start) {
  for (Window& window : watched.windows) {
    if (window.start.load() == reinterpret_cast<std::uintptr_t>(start)) window.start.store(0);
  }
}

int BusErrorGuard::ReadError(const void* address) {
  const Window* window = Holding(reinterpret_cast<std::uintptr_t>(address));
  return window != nullptr ? window->error.load() : 0;
}

}  // namespace zok
