/*
 * Opens a pseudo-terminal pair, starts programs on its slave side and observes them by polling the
 * kernel. The object keeps a slave descriptor open from construction until ReadAll, so modes and
 * unread output outlast a program that has ended. ReadAll gives up that hold, so it comes last,
 * after Start, FillOutput and Modes.
 */
#include "pty.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "tmux_session.h"

namespace zok::terminal_test {

Pty::Pty() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pty");
  // ptsname may reuse its buffer on the next call, so the name is copied.
  slave_ = ::ptsname(master_);
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  ::ioctl(master_, TIOCSWINSZ, &size);
  // The terminal lives, with what it holds, while the slave side is open.
  holder_ = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

Pty::~Pty() {
  if (holder_ >= 0) ::close(holder_);
  ::close(master_);
}

void Pty::FillOutput() const {
  // A description of its own, so that O_NONBLOCK stays with the test.
  const int fd = ::open(slave_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open the slave side");
  // What is written moves on to the master side's line discipline a while
  // later and frees room: it is full once a pause frees none.
  const std::string block(4096, 'x');
  // Each round tries 4096 bytes, then halves down to 1, so that even a gap too small for a large
  // block is filled.
  for (bool took = true; took;) {
    took = false;
    for (std::size_t size = block.size(); size > 0; size /= 2) {
      while (::write(fd, block.data(), size) > 0) took = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::close(fd);
}

termios Pty::Modes() const {
  termios modes{};
  ::tcgetattr(master_, &modes);
  return modes;
}

std::string Pty::ReadAll() {
  ::close(holder_);
  // Keeps the destructor from closing the same descriptor number again.
  holder_ = -1;
  std::string text;
  char block[4096];
  // The master side reads EIO once nobody holds the slave side.
  for (ssize_t got; (got = ::read(master_, block, sizeof block)) > 0;) text.append(block, static_cast<std::size_t>(got));
  return text;
}

pid_t Pty::Start(const std::vector<std::string>& command, const std::filesystem::path& dir,
                 const std::vector<std::string>& environment, bool outputOnly) const {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputOnly) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, slave_.c_str(), O_WRONLY | O_NOCTTY, 0);
  } else {
    // Without O_NOCTTY, the new session's leader gets this terminal as its controlling terminal.
    // The output-only branch avoids that and leaves standard input and error as inherited.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, slave_.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
  }
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigfillset(&defaults);
  // Ignored signals stay ignored across an exec, so all are reset to their defaults here.
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);
  // argv needs writable strings; the pointers stay valid because the copies are not changed after
  // this.
  std::vector<std::string> words = command;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> entries = environment;
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t child = -1;
  // posix_spawn does not search PATH, so the command's first word must be a path. It returns the
  // error number itself.
  const int failed = ::posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) throw std::runtime_error("cannot start " + command[0]);
  return child;
}

int WaitForChild(pid_t child) {
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + PatienceLimit;
  // Zero means still running. After the kill the loop goes on until waitpid has collected the
  // child, so no zombie is left.
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) ::kill(child, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status;
}

bool WaitUntilWritingToOutput(pid_t process) {
  // /proc/PID/syscall: the number of the call the process waits in, then
  // its arguments.
  const std::string writing = std::to_string(SYS_write) + " 0x1 ";
  const std::string file = "/proc/" + std::to_string(process) + "/syscall";
  const auto deadline = std::chrono::steady_clock::now() + PatienceLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    std::string call;
    // If the file cannot be read, the line stays empty, matches nothing and is tried again until
    // the deadline.
    std::getline(std::ifstream(file), call);
    if (call.starts_with(writing)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace zok::terminal_test
