// The bash completion of both programs, loaded into bash with
// bash-completion as an interactive shell loads it, the completion
// function called as bash calls it on a Tab.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "program_dir.h"

namespace zok::terminal_test {
namespace {

constexpr const char* BashCompletion = "/usr/share/bash-completion/bash_completion";

// Single quotes for the shell.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// What the completion offers for the words of a line, the last one being
// completed: the candidates, each between brackets.
std::string Complete(const std::filesystem::path& folder, const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + ShellQuoted(word);
  const std::string program = std::filesystem::path(ProgramPath()).parent_path().string();
  const std::string script = "source " + std::string(BashCompletion) + "; source " +
                             ShellQuoted(std::string(ZOK_SAMPLES_DIR) + "/../completion/zoksearch.bash") +
                             "; PATH=" + ShellQuoted(program) + ":$PATH; cd " + ShellQuoted(folder.string()) +
                             "; COMP_WORDS=(" + line + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1));"
                             " COMP_LINE=\"${COMP_WORDS[*]}\"; COMP_POINT=${#COMP_LINE};"
                             " f=$(complete -p ${COMP_WORDS[0]} | sed 's/.*-F \\([^ ]*\\) .*/\\1/');"
                             " $f ${COMP_WORDS[0]} \"${COMP_WORDS[-1]}\" \"${COMP_WORDS[-2]}\" 2>/dev/null;"
                             " printf '[%s]' \"${COMPREPLY[@]}\"";
  std::FILE* shell = ::popen(("bash --norc --noprofile -c " + ShellQuoted(script)).c_str(), "r");
  std::string offered;
  std::array<char, 4096> block;
  for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), shell)) > 0;)
    offered.append(block.data(), got);
  ::pclose(shell);
  return offered;
}

TEST(Completion, OffersOptionsTopicsYearsOfTheFolderAndFiles) {
  if (!std::filesystem::exists(BashCompletion)) GTEST_SKIP() << "bash-completion is not installed";
  ProgramDir dir{std::span<const std::string_view>()};
  dir.Write("ZOK1990", "01 A DIPOLE\r\n");
  dir.Write("zok1995", "01 A DIPOLE\r\n");
  dir.Write("ZOK1999.BAK", "");
  std::filesystem::create_directory(dir.path() / "SUB");
  dir.Write("SUB/ZOK1983", "01 A DIPOLE\r\n");
  struct Case {
    std::vector<std::string> words;
    std::string offered;
  };
  const Case cases[] = {
      {{"zoksearch", "--li"}, "[--lines][--list-years][--list-topics]"},
      {{"zoksearch", "--files"}, "[--files-with-matches]"},
      {{"zoksearch", "-t", "07"}, "[07]"},
      {{"zoksearch", "-t", "6"},
       "[60 Exploring RF - Column (1995 and up)][61 Construction/Projects (1995 and above)]"
       "[62 General Interest (1995 and above)][63 Technical (1995 and above)]"},
      {{"zoksearch", "--topic", "01"}, "[01]"},
      {{"zoksearch", "-y", ""}, "[1990][1995][ALL]"},
      {{"zoksearch", "-y", "1990,19"}, "[1990,1990][1990,1995]"},
      {{"zoksearch", "-C", "SUB", "-s", "a", "-y", ""}, "[1983][ALL]"},
      {{"zoksearch", "--directory=SUB", "-y", "19"}, "[1983]"},
      {{"zoksearch", "-C", "S"}, "[SUB]"},
      {{"zoksearch", "--color", "a"}, "[auto][always]"},
      {{"zoksearch", "--encoding", ""}, "[cp437][utf8]"},
      {{"zoksearch", "-s", "D"}, "[]"},
      {{"zokindex-check", "--v"}, "[--version]"},
      {{"zokindex-check", "zok1"}, "[zok1995]"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& word : c.words) shown += " [" + word + "]";
    SCOPED_TRACE(shown);
    EXPECT_EQ(Complete(dir.path(), c.words), c.offered);
  }
}

}  // namespace
}  // namespace zok::terminal_test
