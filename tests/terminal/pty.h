// A pseudo-terminal of 80 x 25 without tmux, and the programs started on
// it: the test holds its master side, the program runs on its slave side,
// and nothing reads what the program writes unless the test does.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zok::terminal_test {

class Pty {
 public:
  Pty();
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  // Writes into the terminal until it holds all it can for its reader:
  // any further write to it waits.
  void FillOutput() const;
  // The terminal's modes as they are now.
  termios Modes() const;
  // All the program wrote, read once the test and every program on the
  // slave side have let go of it.
  std::string ReadAll();

  // Starts a program with the slave side as its standard input, output
  // and error (or output alone), in the directory, with only these
  // environment entries; gives its process id.
  pid_t Start(const std::vector<std::string>& command, const std::filesystem::path& dir,
              const std::vector<std::string>& environment, bool outputOnly = false) const;

 private:
  int master_ = -1;
  std::string slave_;
  int holder_ = -1;  // the test's own hold on the slave side
};

// The wait status of a child once it has ended; one that does not end in
// time is killed, which the status then shows.
int WaitForChild(pid_t child);

// Waits until the process waits in a write to descriptor 1; false if it
// does not come to that in time.
bool WaitUntilWritingToOutput(pid_t process);

}  // namespace zok::terminal_test
