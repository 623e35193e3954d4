/*
 * Runs the command line answerer in process, with captured streams in place of the real ones, and
 * checks the exit code and the exact text it gives. Most tests go through one helper that builds
 * the argument array and returns the result, where an empty exit code means the program should go
 * on and start. The last two tests call the colour choice and the quoting function directly, since
 * those depend only on their arguments.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "driver/driver.h"
#include "program/version.h"
#include "support/captured_stream.h"

namespace zok {
namespace {

// What one call answered: its exit code and both streams.
struct Answer {
  // Empty when the command line leaves the program to start. Comparing it with a plain int is fine
  // even then: an empty optional equals no number, so the check fails instead of throwing.
  std::optional<int> exitCode;
  std::string out;
  std::string err;
};

Answer Call(std::vector<const char*> arguments) {
  // The vector is this function's own copy, so the program name can go in front as argv[0].
  // Call({"-h"}) thus passes a count of 2.
  arguments.insert(arguments.begin(), "zoksearch");
  testing::CapturedStream out;
  testing::CapturedStream err;
  Answer answer;
  answer.exitCode = AnswerCommandLine(static_cast<int>(arguments.size()), arguments.data(), out.stream(),
                                      err.stream(), AsciiCharset);
  answer.out = out.Text();
  answer.err = err.Text();
  return answer;
}

TEST(CommandLine, WithoutArgumentsTheProgramStartsAndNothingIsWritten) {
  const Answer answer = Call({});
  EXPECT_FALSE(answer.exitCode.has_value());
  EXPECT_EQ(answer.out, "");
  EXPECT_EQ(answer.err, "");
}

TEST(CommandLine, DirectoryAloneStartsTheScreensThere) {
  // The working directory belongs to the whole process, so it is saved here and put back before
  // the folder is removed and the results are checked.
  const auto here = std::filesystem::current_path();
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("zok-screens-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "sub");
  std::filesystem::current_path(folder);
  const Answer started = Call({"-C", "sub"});
  const auto entered = std::filesystem::current_path();
  // The first call moved into "sub", so step back to make the second one start from the same
  // place.
  std::filesystem::current_path(folder);
  const Answer refused = Call({"--directory=nosuch"});
  std::filesystem::current_path(here);
  std::filesystem::remove_all(folder);
  EXPECT_FALSE(started.exitCode.has_value());
  EXPECT_EQ(started.err, "");
  EXPECT_EQ(entered, folder / "sub");
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.err, "zoksearch: cannot enter the directory 'nosuch': No such file or directory\n");
}

TEST(CommandLine, VersionIsOneExactLineOnStandardOutputByEveryName) {
  for (const char* name : {"--version", "-V", "--vers"}) {
    SCOPED_TRACE(name);
    const Answer answer = Call({name});
    EXPECT_EQ(answer.exitCode, 0);
    EXPECT_EQ(answer.out, "ZOK SEARCH " + std::string(ProgramVersion) + "\n");
    EXPECT_EQ(answer.err, "");
  }
}

TEST(CommandLine, HelpShowsEveryOptionAndTheExamplesByEveryName) {
  const Answer help = Call({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // Searching backwards from position 0 can match only at the very start, so this checks a prefix.
  EXPECT_EQ(help.out.rfind("Usage: zoksearch [-C DIR]\n", 0), 0u) << help.out;
  for (const char* shown :
       {"-s, --string=TEXT", "-t, --topic=NN", "-y, --years=LIST", "-C, --directory=DIR", "--lines", "-c, --count",
        "-l, --files-with-matches", "-q, --quiet", "--json", "--crlf", "--encoding=ENC", "--utf8", "--color[=WHEN]",
        "--list-years", "--list-topics", "-h, --help", "-V, --version", "1990-1995", "ALL", "Exit status: 0",
        "zoksearch --lines -s dipole | sort -k3", "zoksearch --json -t 07 | jq -r .reference",
        "zoksearch -q -s qrp -y 1995 && echo found", "ZOK_PRINTER"})
    EXPECT_NE(help.out.find(shown), std::string::npos) << shown;
  EXPECT_EQ(help.err, "");
  for (const char* name : {"-h", "--he"}) {
    SCOPED_TRACE(name);
    const Answer same = Call({name});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.out, help.out);
  }
}

TEST(CommandLine, ColourFollowsTheChoiceOrTheTerminalAndTheEnvironment) {
  struct Case {
    ColorChoice choice;
    bool terminal;
    const char* noColor;
    const char* term;
    bool wanted;
  };
  // Always wins over a file, "1" and "dumb", and Never wins over a capable terminal. Auto needs a
  // terminal and a terminal type that is neither null nor "dumb", and "1" in noColor turns it off.
  const Case cases[] = {
      {ColorChoice::Always, false, "1", "dumb", true},  {ColorChoice::Never, true, nullptr, "xterm", false},
      {ColorChoice::Auto, true, nullptr, "xterm", true}, {ColorChoice::Auto, false, nullptr, "xterm", false},
      {ColorChoice::Auto, true, "1", "xterm", false},    {ColorChoice::Auto, true, "", "xterm", true},
      {ColorChoice::Auto, true, nullptr, "dumb", false}, {ColorChoice::Auto, true, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.choice)) + (c.terminal ? " terminal" : " file"));
    EXPECT_EQ(ColorWanted(c.choice, c.terminal, c.noColor, c.term), c.wanted);
  }
}

TEST(CommandLine, QuotedShowsWhatCannotBeShownAsEscapes) {
  // With true, the two bytes of a valid UTF-8 letter pass unchanged, while control codes become \x
  // and two uppercase hex digits.
  EXPECT_EQ(Quoted("caf\xc3\xa9 \x01\x7f", true), "'caf\xc3\xa9 \\x01\\x7F'");
  EXPECT_EQ(Quoted("caf\xc3\xa9", false), "'caf\\xC3\\xA9'");
  // 0xFF never occurs in UTF-8 and 0xC3 lacks its second byte, so each is escaped by itself.
  EXPECT_EQ(Quoted("\xff\xc3", true), "'\\xFF\\xC3'");
  EXPECT_EQ(Quoted("\xc2\x85", true), "'\\xC2\\x85'");  // a C1 control code
  EXPECT_EQ(Quoted("a\\b", false), "'a\\\\b'");          // reads back as given
}

}  // namespace
}  // namespace zok
