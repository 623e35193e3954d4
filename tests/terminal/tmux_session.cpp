/*
 * Drives a program in a private tmux server by running the tmux client once for each request.
 * Requests go through TmuxSession::Tmux, which adds the words that select the server, and then
 * Run, which spawns the client and collects its output. The only state kept is the socket name;
 * the server holds the rest. Waiting is done by polling: the screen or the pane's state is read
 * again and again until a condition holds or the limit passes.
 */
#include "tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zok::terminal_test {
namespace {

constexpr std::string_view Target = "zok";
constexpr auto PollInterval = 20ms;

// The shell that runs each session's command (and that tmux hands on as
// SHELL), whatever the user's login shell is: it may well be nologin.
constexpr std::string_view SessionShell = "/bin/sh";

// The environment of the tmux server and so of the program: a UTF-8 locale,
// and nothing of a tmux that the tests themselves may run in.
std::vector<std::string> TmuxEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    // Any LC_ variable would take precedence over the LANG set below, so the whole group has to
    // go.
    if (variable.starts_with("LANG=") || variable.starts_with("LC_") || variable.starts_with("TMUX")) continue;
    environment.emplace_back(variable);
  }
  environment.emplace_back("LANG=C.UTF-8");
  return environment;
}

// The pointers lead into the given strings, which must therefore outlive the result and stay
// unchanged. The closing null is what ends an argv or environment list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A status of -1 stands for a child that did not exit by itself, for example one killed by a
// signal.
struct Outcome {
  int status = -1;
  std::string output;
};

// Runs a program without a shell and collects its standard output.
Outcome Run(std::vector<std::string> arguments) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> environment = TmuxEnvironment();
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its own write end before reading, or the loop below would never see
  // end of file.
  close(pipeEnds[1]);
  Outcome outcome;
  char buffer[4096];
  // The output is drained before the wait for the child; the other way round, a child that fills
  // the pipe would block in its write while the parent waits for it.
  for (long got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) outcome.output.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  // A failed spawn is reported only here, once both pipe ends are closed, so the exception leaks
  // no descriptor. The read above has then ended at once, as no writer was left.
  if (spawned != 0) throw std::runtime_error(std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned));
  int status = 0;
  waitpid(child, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

// The process id keeps test programs running side by side apart, and the counter does so for
// sessions within one of them: process 1234 gets zok-test-1234-0, then zok-test-1234-1.
std::string UniqueSocket() {
  static std::atomic<int> counter{0};
  return "zok-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

std::string Chomp(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

// One tmux call carries all the commands, separated by the ";" words. The options are thus in
// force when new-session runs, and the server has a session before it could exit for want of one.
TmuxSession::TmuxSession(const std::string& command, const std::string& directory, int columns, int rows)
    : socket_(UniqueSocket()) {
  // remain-on-exit is set before the command starts, so a quick exit still
  // leaves its status to be read.
  Tmux({"start-server", ";", "set-option", "-g", "remain-on-exit", "on", ";", "set-option", "-g",
        "default-terminal", "tmux-256color", ";", "set-option", "-g", "default-shell", std::string(SessionShell),
        ";", "new-session", "-d", "-s", std::string(Target), "-x", std::to_string(columns), "-y",
        std::to_string(rows), "-c", directory, command});
}

// Calls Run rather than Tmux, so that a non-zero status from kill-server is ignored instead of
// thrown out of a destructor.
TmuxSession::~TmuxSession() { Run({"tmux", "-L", socket_, "kill-server"}); }

std::string TmuxSession::Tmux(std::vector<std::string> arguments) {
  // Six words go in front, which makes arguments[6] below the first tmux command, the one named in
  // the error. Reading /dev/null as the configuration keeps the user's own settings out.
  arguments.insert(arguments.begin(), {"tmux", "-u", "-L", socket_, "-f", "/dev/null"});
  Outcome outcome = Run(arguments);
  if (outcome.status != 0) throw std::runtime_error("tmux " + arguments[6] + " failed");
  return outcome.output;
}

void TmuxSession::Type(std::string_view text) {
  // With -l tmux looks up no key names: "Enter" is typed as five letters, where Press would send
  // the key.
  Tmux({"send-keys", "-t", std::string(Target), "-l", std::string(text)});
}

void TmuxSession::Press(std::string_view key) { Tmux({"send-keys", "-t", std::string(Target), std::string(key)}); }

void TmuxSession::SendBytes(std::string_view bytes) {
  std::vector<std::string> arguments{"send-keys", "-t", std::string(Target), "-H"};
  // The byte has to be unsigned: a negative char would widen to something like ffffffe9, and the
  // buffer would keep only "ff" of it.
  for (unsigned char byte : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    arguments.emplace_back(hex);
  }
  Tmux(arguments);
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", std::string(Target), "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxSession::Screen() { return Tmux({"capture-pane", "-p", "-t", std::string(Target)}); }

std::string TmuxSession::ScreenWithAttributes() {
  return Tmux({"capture-pane", "-p", "-e", "-t", std::string(Target)});
}

std::vector<std::string> TmuxSession::Rows() {
  std::vector<std::string> rows;
  const std::string screen = Screen();
  std::size_t start = 0;
  // Each row ends with a newline, so empty rows are kept as empty strings and nothing is added
  // after the last one.
  for (std::size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1)
    rows.push_back(screen.substr(start, end - start));
  return rows;
}

std::string TmuxSession::Format(std::string_view format) {
  return Chomp(Tmux({"display-message", "-p", "-t", std::string(Target), std::string(format)}));
}

bool TmuxSession::WaitForScreen(const std::function<bool(const std::string&)>& done,
                                std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // The screen is looked at before the clock, so even a limit of zero gives one try.
    if (done(Screen())) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(PollInterval);
  }
}

bool TmuxSession::WaitForText(std::string_view text, std::chrono::milliseconds limit) {
  // The screen is searched as one string, so a text that runs over several rows must contain the
  // newlines between them.
  return WaitForScreen([text](const std::string& screen) { return screen.find(text) != std::string::npos; },
                       limit);
}

bool TmuxSession::Running() { return Format("#{pane_dead}") == "0"; }

std::optional<int> TmuxSession::WaitForExit(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Reads "0::" while the command runs, "1:255:" after exit status 255 and "1::15" after signal
    // 15. In the second, status is 2 and signal is 6, so the three characters between them are
    // taken; in the third, signal is 3 and the text goes on beyond it, which gives 128 + 15 = 143.
    const std::string ending = Format("#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}");
    const std::size_t status = ending.find(':') + 1;
    const std::size_t signal = ending.find(':', status) + 1;
    if (ending.size() > signal) return 128 + std::stoi(ending.substr(signal));  // as a shell reports it
    // The difference counts the colon too, so 1 means an empty status field and the wait goes on.
    if (signal - status > 1) return std::stoi(ending.substr(status, signal - status - 1));
    // tmux 3.3 at times misses the SIGCHLD of a pane whose terminal closed
    // first, and leaves the command a zombie; another one makes it reap.
    if (ending.starts_with("1:")) kill(std::stoi(Format("#{pid}")), SIGCHLD);
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(PollInterval);
  }
}

std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
      // and a new one opened: it's becomes 'it'\''s'. Empty text still gives a word, ''.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace zok::terminal_test
