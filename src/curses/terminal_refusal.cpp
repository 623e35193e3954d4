// The terminals the program cannot run on: it says why before it draws or
// reads anything, rather than hang or run blind.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "curses/curses_api.h"
#include "curses/curses_terminal.h"
#include "curses/terminfo.h"

// After the others: term.h defines many short macros.
#include <term.h>

namespace zok {
namespace {

// What of cursor positioning and clearing the entry lacks; empty when it has both.
std::string MissingScreenCapabilities() {
  const bool cup = HasStringCapability("cup");
  const bool clear = HasStringCapability("clear");
  if (cup && clear) return {};
  if (!cup && !clear) return "no cup and no clear";
  return cup ? "no clear" : "no cup";
}

std::optional<std::string> TerminalTypeRefusal(const std::string& name) {
  const std::string term = "TERM=" + name;
  int found = 0;
  if (setupterm(name.c_str(), STDOUT_FILENO, &found) != OK) {
    // ncurses refuses a hard-copy entry that it has found.
    if (found == 1) return "needs a terminal with a screen: " + term + " is a hard-copy terminal";
    return "needs a terminal type it knows: " + term + " has no usable terminfo entry";
  }
  const std::string missing = MissingScreenCapabilities();
  del_curterm(cur_term);
  if (missing.empty()) return std::nullopt;
  return "needs a terminal that can position the cursor and clear the screen: " + term + " has " + missing +
         " in its terminfo entry";
}

}  // namespace

std::string_view StringCapability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  return value != nullptr && value != reinterpret_cast<char*>(-1) ? value : "";
}

bool HasStringCapability(const char* name) { return !StringCapability(name).empty(); }

std::optional<std::string> TerminalRefusal() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) return "needs a terminal (standard input and output)";
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "needs a terminal type: TERM is not set";
  return TerminalTypeRefusal(term);
}

}  // namespace zok
