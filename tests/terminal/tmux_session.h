// A program running in a detached tmux session of its own, at 80 x 25 unless
// asked otherwise: keys are typed with send-keys and the screen is read with
// capture-pane.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zok::terminal_test {

using namespace std::chrono_literals;

// Long enough for a loaded machine; a wait ends as soon as its condition holds.
inline constexpr std::chrono::milliseconds PatienceLimit = 15s;

class TmuxSession {
 public:
  // Runs the shell command in the directory, on a private tmux server, in a
  // window of that size.
  TmuxSession(const std::string& command, const std::string& directory, int columns = 80, int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Literal text, and keys by their tmux names (Enter, C-c, F1, Up ...).
  void Type(std::string_view text);
  void Press(std::string_view key);
  // Bytes as they are, such as a terminal sends for a meta key.
  void SendBytes(std::string_view bytes);
  void Resize(int columns, int rows);

  // The screen as text, one line per row with trailing blanks cut; and the
  // same with the attributes as SGR escapes.
  std::string Screen();
  std::string ScreenWithAttributes();
  std::vector<std::string> Rows();
  // A tmux format such as #{cursor_x} for the pane.
  std::string Format(std::string_view format);

  // Waits until the screen shows the text, or the screen fulfils the test.
  bool WaitForText(std::string_view text, std::chrono::milliseconds limit = PatienceLimit);
  bool WaitForScreen(const std::function<bool(const std::string&)>& done,
                     std::chrono::milliseconds limit = PatienceLimit);

  bool Running();
  // The exit status of the command once it has ended; nothing if it does not end.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = PatienceLimit);

 private:
  std::string Tmux(std::vector<std::string> arguments);

  std::string socket_;
};

// A shell word that stands for the text as it is.
std::string ShellQuote(std::string_view text);

}  // namespace zok::terminal_test
