// The terminal's output, so that a stop request ends a wait for a terminal
// that takes nothing (a pane that nobody reads). ncurses writes to
// standard output itself and retries a write that a signal interrupts; while
// it writes, a stop signal puts a descriptor that refuses writes in the
// terminal's place, so that ncurses gives up, and the terminal comes back
// once the calls return.
#pragma once

namespace zok {

class TerminalOutput {
 public:
  // Keeps the terminal's descriptor and the one that refuses writes.
  TerminalOutput();
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // Runs curses calls that write to the terminal; a stop signal during them
  // ends their wait, and what the terminal has not taken is thrown away.
  template <typename Writes>
  void Write(Writes writes) {
    Begin();
    writes();
    End();
  }

  // True once a stop signal has come: the program ends, and the terminal
  // may hold output it never takes.
  bool Stopping() const;
  // Throws away the output the terminal has not yet taken, so that the last
  // screen and the restoring sequences find room.
  void DiscardUnsent() const;

 private:
  void Begin();
  void End();
};

// From the stop-signal handler: notes the stop and ends a write in progress.
// Async-signal-safe.
void StopTerminalOutput();

}  // namespace zok
