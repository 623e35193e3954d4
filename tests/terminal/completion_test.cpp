// The completion of both programs: the bash one loaded into bash with
// bash-completion as an interactive shell loads it, the completion
// function called as bash calls it on a Tab; the zsh one found by compinit
// in an interactive zsh on a terminal of its own, and a Tab typed there.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "program_dir.h"

namespace zok::terminal_test {
namespace {

constexpr const char* BashCompletion = "/usr/share/bash-completion/bash_completion";
constexpr const char* Zsh = "/usr/bin/zsh";

std::string CompletionDir() { return std::string(ZOK_SAMPLES_DIR) + "/../completion"; }

// Single quotes for the shell.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// What a shell command writes to standard output.
std::string Output(const std::string& command) {
  std::FILE* shell = ::popen(command.c_str(), "r");
  std::string output;
  std::array<char, 4096> block;
  for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), shell)) > 0;)
    output.append(block.data(), got);
  ::pclose(shell);
  return output;
}

// What the completion offers for the words of a line, the last one being
// completed: the candidates, each between brackets.
std::string Complete(const std::filesystem::path& folder, const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + ShellQuoted(word);
  const std::string program = std::filesystem::path(ProgramPath()).parent_path().string();
  const std::string script = "source " + std::string(BashCompletion) + "; source " + ShellQuoted(CompletionDir() + "/zoksearch.bash") +
                             "; PATH=" + ShellQuoted(program) + ":$PATH; cd " + ShellQuoted(folder.string()) +
                             "; COMP_WORDS=(" + line + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1));"
                             " COMP_LINE=\"${COMP_WORDS[*]}\"; COMP_POINT=${#COMP_LINE};"
                             " f=$(complete -p ${COMP_WORDS[0]} | sed 's/.*-F \\([^ ]*\\) .*/\\1/');"
                             " $f ${COMP_WORDS[0]} \"${COMP_WORDS[-1]}\" \"${COMP_WORDS[-2]}\" 2>/dev/null;"
                             " printf '[%s]' \"${COMPREPLY[@]}\"";
  return Output("bash --norc --noprofile -c " + ShellQuoted(script));
}

// Index files in two letter cases, a file that only starts like one, and
// folders with an index file of their own, two of them with names the
// shell wants quoted.
void WriteFolder(ProgramDir& dir) {
  dir.Write("ZOK1990", "01 A DIPOLE\r\n");
  dir.Write("zok1995", "01 A DIPOLE\r\n");
  dir.Write("ZOK1999.BAK", "");
  for (const auto& [folder, year] : {std::pair{"SUB", "1983"}, {"my dir", "1984"}, {"it's", "1986"}}) {
    std::filesystem::create_directory(dir.path() / folder);
    dir.Write(std::string(folder) + "/ZOK" + year, "01 A DIPOLE\r\n");
  }
}

TEST(Completion, OffersOptionsTopicsYearsOfTheFolderAndFiles) {
  if (!std::filesystem::exists(BashCompletion)) GTEST_SKIP() << "bash-completion is not installed";
  ProgramDir dir{std::span<const std::string_view>()};
  WriteFolder(dir);
  struct Case {
    std::vector<std::string> words;
    std::string offered;
  };
  const Case cases[] = {
      {{"zoksearch", "--li"}, "[--lines][--list-years][--list-topics]"},
      {{"zoksearch", "--files"}, "[--files-with-matches]"},
      {{"zoksearch", "--bo"}, "[--bool]"},
      {{"zoksearch", "--thr"}, "[--threads=]"},
      {{"zoksearch", "-t", "07"}, "[07]"},
      {{"zoksearch", "-t", "6"},
       "[60 Exploring RF - Column (1995 and up)][61 Construction/Projects (1995 and above)]"
       "[62 General Interest (1995 and above)][63 Technical (1995 and above)]"},
      {{"zoksearch", "--topic", "01"}, "[01]"},
      {{"zoksearch", "-y", ""}, "[1990][1995][ALL]"},
      {{"zoksearch", "-y", "1990,19"}, "[1990,1990][1990,1995]"},
      {{"zoksearch", "-C", "SUB", "-s", "a", "-y", ""}, "[1983][ALL]"},
      {{"zoksearch", "--directory=SUB", "-y", "19"}, "[1983]"},
      // The folder as typed, quoted or escaped.
      {{"zoksearch", "-C", "'my dir'", "-y", ""}, "[1984][ALL]"},
      {{"zoksearch", "-C", "\"my dir\"", "-y", ""}, "[1984][ALL]"},
      {{"zoksearch", "-C", "my\\ dir", "-y", ""}, "[1984][ALL]"},
      {{"zoksearch", "-C", "it\\'s", "-y", ""}, "[1986][ALL]"},
      {{"zoksearch", "--directory='it'\\''s'", "-y", "19"}, "[1986]"},
      {{"zoksearch", "-C'my dir'", "-y", "19"}, "[1984]"},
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

// What a Tab at the end of the line offers in an interactive zsh, the
// candidates sorted, each between brackets. The shell runs on a terminal
// of zpty's; every candidate the completion adds is written to a file, and
// the line is given up once the Tab has said it is done: keys typed ahead
// of a slow first completion would cut it short.
std::string CompleteInZsh(const std::filesystem::path& folder, const std::string& line) {
  const std::filesystem::path added = folder / "zsh-candidates";
  std::filesystem::remove(added);
  const std::string program = std::filesystem::path(ProgramPath()).parent_path().string();
  // Each command for the inner shell, quoted for the outer one; a marker
  // is written split, so that the echo of its command does not match it.
  const std::string setup = "PS1='%% '; PATH=" + ShellQuoted(program) + ":$PATH; fpath=(" +
                            ShellQuoted(CompletionDir()) + " $fpath); autoload -U compinit; compinit -u -D; " +
                            "compadd() { local -a hits; builtin compadd -A hits \"$@\"; print -rl -- $hits >> " +
                            ShellQuoted(added.string()) + "; builtin compadd \"$@\"; }; " +
                            "tab-marked() { zle expand-or-complete; zle -M TAB''DONE; }; zle -N tab-marked; " +
                            "bindkey '^I' tab-marked; cd " + ShellQuoted(folder.string()) + "; print -r -- READ''Y";
  const std::string script = "zmodload zsh/zpty; zpty z zsh -f -i; zpty -w z " + ShellQuoted(setup) +
                             "; zpty -r z out '*READY*'; zpty -w -n z " + ShellQuoted(line) +
                             "$'\\t'; zpty -r z out '*TABDONE*'; zpty -w -n z $'\\C-g\\C-u'; zpty -w z 'print -r -- DO''NE';"
                             " zpty -r z out '*DONE*'; zpty -d z";
  Output(std::string(Zsh) + " -f -c " + ShellQuoted(script) + " >/dev/null 2>&1");
  std::ifstream in(added);
  std::set<std::string> candidates;
  for (std::string candidate; std::getline(in, candidate);) {
    if (!candidate.empty()) candidates.insert(candidate);
  }
  std::string offered;
  for (const std::string& candidate : candidates) offered += "[" + candidate + "]";
  return offered;
}

TEST(Completion, InZshOffersOptionsTopicsYearsOfTheFolderAndFiles) {
  if (!std::filesystem::exists(Zsh)) GTEST_SKIP() << "zsh is not installed";
  ProgramDir dir{std::span<const std::string_view>()};
  WriteFolder(dir);
  const struct {
    std::string line;
    std::string offered;
  } cases[] = {
      {"zoksearch --li", "[--lines][--list-topics][--list-years]"},
      {"zoksearch --files", "[--files-with-matches]"},
      {"zoksearch --bo", "[--bool]"},
      {"zoksearch --thr", "[--threads]"},
      {"zoksearch -t 6", "[60][61][62][63]"},
      {"zoksearch --topic 01", "[01]"},
      {"zoksearch -y ", "[1990][1995][ALL]"},
      {"zoksearch -y 1990,19", "[1990][1995]"},
      {"zoksearch -C SUB -s a -y ", "[1983][ALL]"},
      {"zoksearch --directory=SUB -y 19", "[1983]"},
      {"zoksearch -C 'my dir' -y ", "[1984][ALL]"},
      {"zoksearch -C \"my dir\" -y ", "[1984][ALL]"},
      {"zoksearch -C my\\ dir -y ", "[1984][ALL]"},
      {"zoksearch -C it\\'s -y ", "[1986][ALL]"},
      {"zoksearch --directory='it'\\''s' -y 19", "[1986]"},
      {"zoksearch -C$'it\\'s' -y 19", "[1986]"},
      {"zoksearch -C S", "[SUB]"},
      {"zoksearch --color=a", "[always][auto]"},
      {"zoksearch --encoding=", "[cp437][utf8]"},
      {"zokindex-check --v", "[--version]"},
      {"zokindex-check zok1", "[zok1995]"},
  };
  for (const auto& c : cases) EXPECT_EQ(CompleteInZsh(dir.path(), c.line), c.offered) << c.line;
}

}  // namespace
}  // namespace zok::terminal_test
