// Index files are read through windows of them mapped into memory. Touching
// a page of a window that the file no longer has (it was cut short) or that
// cannot be read (a failing disk) is a bus error, SIGBUS, which would end the
// program with the terminal left raw.
//
// While a BusErrorGuard lives, a bus error inside a window that HostSystem has
// mapped maps zeros over the window from that page to its end and goes on; it
// notes a read error when the page still lies within the file. The reader
// tells zeros that stand for such pages from the file's own bytes (see
// Io::TrimWindow). Any other bus error, or one sent by kill, gives the
// terminal back and ends the program by the signal. The mains make one for
// the whole run; without one HostSystem maps nothing and files are read.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstddef>

namespace zok {

class BusErrorGuard {
 public:
  // giveBack gives the terminal back from inside a signal handler, so it may
  // make async-signal-safe calls only; none where there is no terminal.
  explicit BusErrorGuard(void (*giveBack)() = nullptr);
  // Puts back the action and the give-back that were there before.
  ~BusErrorGuard();
  BusErrorGuard(const BusErrorGuard&) = delete;
  BusErrorGuard& operator=(const BusErrorGuard&) = delete;

  // For HostSystem: notes the mapping of length bytes at start, which holds
  // the file fd from offset; false when no guard lives or too many windows
  // are noted already (the file is then read instead).
  static bool Watch(const void* start, std::size_t length, int fd, off_t offset);
  // Forgets the mapping at start, before it is unmapped.
  static void Forget(const void* start);
  // The error that a page of the mapping holding the address met since it
  // was noted: 0, or EIO when a page within the file could not be read.
  static int ReadError(const void* address);

 private:
  struct sigaction previous_ {};
  void (*previousGiveBack_)();
};

}  // namespace zok
