// Terminals the program cannot draw on are refused before anything is drawn
// or read: one line on stderr naming TERM and what is missing, status 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "screens.h"
#include "shell_run.h"

namespace zok::terminal_test {
namespace {

// Terminal types of our own, compiled with tic into the test's directory.
constexpr std::string_view OwnTypes =
    "zok-teletype|a hard-copy terminal,\n"
    "\thc, os, cols#72, bel=^G, cr=\\r, cud1=\\n, ind=\\n,\n"
    "zok-nocup|a screen that cannot place the cursor,\n"
    "\tcols#80, lines#25, clear=\\E[H\\E[J, cr=\\r, cud1=\\n, ind=\\n,\n";

// The screen's rows run together, as a long line wraps at the window's edge.
std::string Unwrapped(std::string screen) {
  std::erase(screen, '\n');
  return screen;
}

struct RefusedCase {
  std::string term;
  std::string message;
};

TEST(RefusedTerminal, SaysWhyOnOneLineAndEndsWithStatus1) {
  const RefusedCase cases[] = {
      {"dumb",
       "zoksearch: needs a terminal that can position the cursor and clear the screen: TERM=dumb has no cup and "
       "no clear in its terminfo entry"},
      {"zok-nocup",
       "zoksearch: needs a terminal that can position the cursor and clear the screen: TERM=zok-nocup has no cup "
       "in its terminfo entry"},
      {"zok-teletype", "zoksearch: needs a terminal with a screen: TERM=zok-teletype is a hard-copy terminal"},
      {"zok-unheard-of", "zoksearch: needs a terminal type it knows: TERM=zok-unheard-of has no usable terminfo entry"},
      {"", "zoksearch: needs a terminal type: TERM is not set"},
  };
  ProgramDir dir{IndexFiles};
  dir.Write("types.src", OwnTypes);
  const std::filesystem::path types = dir.path() / "terminfo";
  ASSERT_EQ(std::system(("tic -o " + ShellQuote(types.string()) + " " +
                         ShellQuote((dir.path() / "types.src").string()))
                            .c_str()),
            0);
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE("TERM=" + c.term);
    const std::string command = "export TERMINFO=" + ShellQuote(types.string()) + "; " +
                                ProgramFromShell(dir, "TERM=" + c.term);
    TmuxSession tmux{command, dir.path().string()};
    ASSERT_TRUE(tmux.WaitForText("status=")) << tmux.Screen();
    // The message is the program's whole output: nothing was drawn.
    EXPECT_TRUE(Unwrapped(tmux.Screen()).starts_with(c.message + "status=1")) << tmux.Screen();
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "zokzok.sch"));
}

}  // namespace
}  // namespace zok::terminal_test
