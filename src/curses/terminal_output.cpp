#include "curses/terminal_output.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace zok {
namespace {

// What the stop-signal handler reads and changes: published here, as it
// cannot be handed to a handler. Lock-free atomics are safe there.
struct Published {
  std::atomic<int> terminal{-1};  // a copy of the terminal's descriptor
  std::atomic<int> refusing{-1};  // the read end of a pipe: writes fail with EBADF
  std::atomic<bool> writing{false};
  std::atomic<bool> cut{false};
  std::atomic<bool> stopping{false};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

Published published;

void CloseKept(std::atomic<int>& kept) {
  const int fd = kept.exchange(-1);
  if (fd >= 0) ::close(fd);
}

}  // namespace

TerminalOutput::TerminalOutput() {
  published.terminal = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) == 0) {
    ::close(pipe[1]);
    published.refusing = pipe[0];
  }
}

TerminalOutput::~TerminalOutput() {
  CloseKept(published.refusing);
  CloseKept(published.terminal);
}

bool TerminalOutput::Stopping() const { return published.stopping; }

void TerminalOutput::DiscardUnsent() const { ::tcflush(STDOUT_FILENO, TCOFLUSH); }

void TerminalOutput::Begin() { published.writing = true; }

void TerminalOutput::End() {
  published.writing = false;
  if (!published.cut) return;
  ::dup2(published.terminal, STDOUT_FILENO);
  published.cut = false;
  DiscardUnsent();
}

void StopTerminalOutput() {
  published.stopping = true;
  if (!published.writing || published.cut || published.refusing < 0 || published.terminal < 0) return;
  const int error = errno;
  if (::dup2(published.refusing, STDOUT_FILENO) == STDOUT_FILENO) published.cut = true;
  errno = error;
}

}  // namespace zok
