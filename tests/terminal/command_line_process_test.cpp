// The built program as a command-line search, the way scripts and cron start
// it: in a session of its own without a controlling terminal, standard input
// closed, no TERM, standard output a pipe. Signals end it as they end any
// Unix filter.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "program_dir.h"
#include "pty.h"

namespace zok::terminal_test {
namespace {

// How the child's standard output is given.
enum class Output : std::uint8_t { Pipe, Closed };

// How the caller starts the program: the environment beside PATH, whether
// SIGPIPE keeps the caller's disposition instead of the default, standard
// output, and the program itself.
struct Start {
  std::vector<std::string> environment;
  bool inheritSigpipe = false;
  Output output = Output::Pipe;
  std::string program = ProgramPath();
};

// The program started with these arguments; its standard output and error
// are the read ends of two pipes, or standard output is closed.
class Child {
 public:
  explicit Child(std::vector<std::string> arguments, Start start = {}) {
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    if (start.output == Output::Pipe) {
      posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    } else {
      posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    if (!start.inheritSigpipe) sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);
    arguments.insert(arguments.begin(), start.program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    start.environment.insert(start.environment.begin(), "PATH=/usr/bin:/bin");
    std::vector<char*> environment;
    for (std::string& entry : start.environment) environment.push_back(entry.data());
    environment.push_back(nullptr);
    const int failed = posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
    if (failed != 0) throw std::runtime_error("cannot start the program");
  }
  ~Child() {
    CloseOutput();
    ::close(err_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Reads standard output: to its end, or this many bytes at least.
  std::string Read(std::size_t atLeast = SIZE_MAX) {
    std::string text;
    char block[4096];
    while (text.size() < atLeast) {
      const ssize_t got = ::read(out_, block, sizeof block);
      if (got <= 0) break;
      text.append(block, static_cast<std::size_t>(got));
    }
    return text;
  }
  std::string ReadErrors() {
    std::string text;
    char block[4096];
    for (ssize_t got; (got = ::read(err_, block, sizeof block)) > 0;) text.append(block, static_cast<std::size_t>(got));
    return text;
  }
  void CloseOutput() {
    if (out_ >= 0) ::close(out_);
    out_ = -1;
  }
  void Signal(int signal) const { ::kill(pid_, signal); }
  // The wait status once the program has ended; a program that does not
  // end in time is killed, which the status then shows.
  int Wait() {
    const int status = WaitForChild(pid_);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
};

class CommandLineProcess : public ::testing::Test {
 protected:
  CommandLineProcess() {
    dir_.Write("ZOK1990", "01 A DIPOLE FOR 1990\r\n07 A KEYER HINT 1990\r\n");
    std::string many;
    for (int k = 0; k < 200'000; ++k) many += "07 A HINT THAT FILLS THE PIPE\r\n";
    dir_.Write("ZOK1991", many);
  }

  ProgramDir dir_{std::span<const std::string_view>()};
};

TEST_F(CommandLineProcess, SearchesWithoutTerminalOrInput) {
  Child child({"-C", dir_.path().string(), "-s", "dipole", "-y", "1990"});
  EXPECT_EQ(child.Read(),
            "Searching for \"DIPOLE\"\nSearching in the index for 1990\n\nA DIPOLE FOR 1990\n"
            "Completed search of 1990\n\n");
  EXPECT_EQ(child.ReadErrors(), "");
  const int status = child.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(CommandLineProcess, AReaderThatIsGoneEndsItBySigpipe) {
  Child child({"-C", dir_.path().string(), "-t", "07"});
  child.CloseOutput();
  const int status = child.Wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
}

TEST_F(CommandLineProcess, WithSigpipeIgnoredAReaderThatIsGoneIsAWriteError) {
  // The caller's ignored SIGPIPE is the program's: the write fails with EPIPE.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &before), 0);
  for (const char* form : {"--lines", "--crlf"}) {
    SCOPED_TRACE(form);
    Child child({"-C", dir_.path().string(), "-t", "07", form}, {{}, true, Output::Pipe, ProgramPath()});
    child.CloseOutput();
    EXPECT_EQ(child.ReadErrors(), "zoksearch: write error: Broken pipe\n");
    const int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
  }
  sigaction(SIGPIPE, &before, nullptr);
}

// What the locale of the environment makes of a search for CAFé in an
// index line that holds it in CP437.
struct LocaleCase {
  std::vector<std::string> environment;
  std::vector<std::string> options;
  std::string typed;
  int status;
  std::string out;
  std::string err;
};

// Each search of CAFé in the folder gives its output and status.
void ExpectLocaleCases(const ProgramDir& dir, std::span<const LocaleCase> cases) {
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE((c.environment.empty() ? std::string("no locale") : c.environment.back()) + " " + c.typed);
    std::vector<std::string> arguments = {"-C", dir.path().string(), "--lines", "-y", "1995", "-s", c.typed};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    Child child(arguments, {c.environment, false, Output::Pipe, ProgramPath()});
    EXPECT_EQ(child.Read(), c.out);
    const std::string err = child.ReadErrors();
    EXPECT_EQ(err.substr(0, err.find("Usage:")), c.err);
    const int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), c.status);
  }
}

// Makes the locale de_DE.ISO-8859-1 in the folder, for LOCPATH to name;
// what keeps it from being made, empty when it is.
std::string MadeLatin1Locale(const std::filesystem::path& folder) {
  const std::string localedef = "/usr/bin/localedef";
  if (!std::filesystem::exists(localedef) || !std::filesystem::exists("/usr/share/i18n/locales/de_DE"))
    return "localedef or the locale sources are not installed (package locales)";
  // It reads the compressed character map through gzip, which needs a
  // standard input.
  Child child({"-c", localedef + " -i de_DE -f ISO-8859-1 \"$0\" < /dev/null", (folder / "de_DE.ISO-8859-1").string()},
              {{}, false, Output::Pipe, "/bin/sh"});
  child.Read();
  const std::string errors = child.ReadErrors();
  const int status = child.Wait();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "localedef failed: " + errors;
}

TEST_F(CommandLineProcess, TheEncodingFollowsTheLocaleUnlessChosen) {
  dir_.Write("ZOK1995", "44 CAF\x82 PROFILE\r\n");
  const std::string utf8Line = "1995\t44\tCAF\xc3\xa9 PROFILE\n";
  const std::string bytesLine = "1995\t44\tCAF\x82 PROFILE\n";
  const LocaleCase cases[] = {
      {{"LANG=C.UTF-8"}, {}, "caf\xc3\xa9", 0, utf8Line, ""},
      {{"LC_ALL=C.UTF-8", "LANG=C"}, {}, "caf\xc3\xa9", 0, utf8Line, ""},
      {{"LC_CTYPE=C.UTF-8"}, {}, "caf\xc3\xa9", 0, utf8Line, ""},
      {{"LC_ALL=C", "LANG=C.UTF-8"}, {}, "caf\x82", 0, bytesLine, ""},
      {{"LANG=C"}, {}, "caf\x82", 0, bytesLine, ""},
      {{}, {}, "caf\x82", 0, bytesLine, ""},
      {{"LANG=C"}, {"--encoding=utf8"}, "caf\xc3\xa9", 0, utf8Line, ""},
      {{"LANG=C.UTF-8"}, {"--encoding=cp437"}, "caf\x82", 0, bytesLine, ""},
      {{"LANG=C"}, {}, "caf\xc3\xa9", 1, "", ""},
      {{"LANG=C.UTF-8"}, {}, "\xe2\x82\xac", 2, "",
       "zoksearch: '\xe2\x82\xac' has no CP437 form; index files hold CP437 characters only\n"},
      {{"LANG=C"}, {"--utf8"}, "\xe2\x82\xac", 2, "",
       "zoksearch: '\\xE2\\x82\\xAC' has no CP437 form; index files hold CP437 characters only\n"},
  };
  ExpectLocaleCases(dir_, cases);
}

// A locale of another character set than UTF-8: the search string is read
// in it, and the codes above 127 are written in it where it has their
// glyphs, else as \xHH.
TEST_F(CommandLineProcess, ALatin1LocaleSearchesAndWritesLatin1) {
  const ProgramDir locales{std::span<const std::string_view>()};
  if (const std::string missing = MadeLatin1Locale(locales.path()); !missing.empty()) GTEST_SKIP() << missing;
  dir_.Write("ZOK1995", "44 CAF\x82 PROFILE\r\n44 GRID \xB1 \xE1\r\n");
  const std::vector<std::string> latin1 = {"LOCPATH=" + locales.path().string(), "LC_ALL=de_DE.ISO-8859-1"};
  const LocaleCase cases[] = {
      {latin1, {}, "caf\xE9", 0, "1995\t44\tCAF\xE9 PROFILE\n", ""},
      {latin1, {}, "grid", 0, "1995\t44\tGRID \\xB1 \xDF\n", ""},
      {latin1, {}, "\xA4", 2, "", "zoksearch: '\\xA4' has no CP437 form; index files hold CP437 characters only\n"},
      {latin1, {"--encoding=cp437"}, "caf\x82", 0, "1995\t44\tCAF\x82 PROFILE\n", ""},
  };
  ExpectLocaleCases(dir_, cases);
}

TEST_F(CommandLineProcess, TheInterruptEndsItByTheSignal) {
  Child child({"-C", dir_.path().string(), "-t", "07", "-y", "1991"});
  // Its output fills the pipe that nobody reads any more: it waits in a write.
  ASSERT_GE(child.Read(4096).size(), 4096u);
  child.Signal(SIGINT);
  const int status = child.Wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
}

// Standard output past the file size limit fails as a write: told, exit 2.
TEST_F(CommandLineProcess, AFileSizeLimitOnStandardOutputIsAWriteFailure) {
  const std::string report = (dir_.path() / "REPORT").string();
  Child child({"-c", "ulimit -f 16; exec \"$0\" \"$@\" > " + report, ProgramPath(), "-C", dir_.path().string(), "-t",
               "07", "-y", "1991"},
              {{}, false, Output::Pipe, "/bin/sh"});
  EXPECT_EQ(child.ReadErrors(), "zoksearch: write error: File too large\n");
  const int status = child.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(std::filesystem::file_size(report), 16u * 512);
}

// Standard output closed by the caller: no index file opened later may take
// its number and the output, which is refused at once.
TEST_F(CommandLineProcess, ClosedStandardOutputIsRefused) {
  struct Case {
    std::string program;
    std::vector<std::string> arguments;
  };
  const std::string in = dir_.path().string();
  const Case cases[] = {
      {ProgramPath(), {"-C", in, "-s", "dipole", "-y", "1990"}},
      {ProgramPath(), {"-C", in, "-t", "01"}},
      {ProgramPath(), {"-C", in, "--list-years"}},
      {ProgramPath(), {"--version"}},
      {CheckerPath(), {(dir_.path() / "ZOK1990").string()}},
      {CheckerPath(), {"--help"}},
  };
  const std::string index = dir_.Read("ZOK1990");
  for (const Case& c : cases) {
    Child child(c.arguments, {{}, false, Output::Closed, c.program});
    const std::string name = std::filesystem::path(c.program).filename().string();
    EXPECT_EQ(child.ReadErrors(), name + ": standard output is closed\n") << c.arguments.back();
    const int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.arguments.back();
  }
  EXPECT_EQ(dir_.Read("ZOK1990"), index);
}

// Eight years of topic 07 and ANTENNA, large enough to be searched in
// many blocks, for a search on threads against one on a thread alone.
class ThreadedProcess : public CommandLineProcess {
 protected:
  ThreadedProcess() {
    // Open to the ordinary user who runs without root.
    std::filesystem::permissions(dir_.path(), std::filesystem::perms(0755));
    for (int year = 1990; year <= 1997; ++year) {
      std::string text;
      for (int k = 0; k < 20'000; ++k)
        text += (k % 5 == 0 ? "07 A HINT " : "01 AN ANTENNA ") + std::to_string(year * 100'000 + k) + "\r\n";
      dir_.Write("ZOK" + std::to_string(year), text);
    }
  }

  // What the program gave through a shell that sets up its standard output.
  struct Run {
    int status;
    std::string out;
    std::string err;
  };
  Run Shell(const std::string& setUp, const std::vector<std::string>& arguments) {
    std::vector<std::string> line = {"-c", setUp, ProgramPath(), "-C", dir_.path().string()};
    line.insert(line.end(), arguments.begin(), arguments.end());
    Child child(line, {{}, false, Output::Pipe, "/bin/sh"});
    Run run{0, child.Read(), child.ReadErrors()};
    run.status = child.Wait();
    return run;
  }
};

// Through the real program: on four threads the bytes, the status and what
// standard error says are those of one thread, whatever takes the output.
TEST_F(ThreadedProcess, ThreadsGiveWhatOneThreadGives) {
  struct Case {
    const char* what;
    std::string setUp;  // the shell's words before the program's arguments
    std::vector<std::string> search;
    std::string err;  // what both tell on standard error
  };
  const std::string index = (dir_.path() / "ZOK1990").string();
  const std::string report = (dir_.path() / "report").string();
  const std::string program = "exec \"$0\" \"$@\"";
  // Limits and permissions bind only without root.
  const std::string runAs = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string asUser = "exec " + runAs;
  // One process a user, as ulimit -u 1 gives it: no thread can be made.
  // The leak check of a sanitizer build would need a thread of its own at
  // the end.
  const std::string limited = asUser + "env ASAN_OPTIONS=detect_leaks=0 prlimit --nproc=1 \"$0\" \"$@\"";
  const std::string full = "zoksearch: write error: No space left on device\n";
  // A year the user may not read, and may again afterwards.
  const std::string year1993 = (dir_.path() / "ZOK1993").string();
  const std::string unreadable =
      "chmod 000 " + year1993 + "; " + runAs + "\"$0\" \"$@\"; s=$?; chmod 644 " + year1993 + "; exit $s";
  const Case cases[] = {
      {"a pipe", program, {"-t", "07"}, ""},
      {"a file", "\"$0\" \"$@\" > " + report + "; s=$?; cat " + report + "; exit $s",
       {"--lines", "-t", "01"}, ""},
      {"a full disk", program + " > /dev/full", {"-t", "07"}, full},
      {"a full disk, counts", program + " > /dev/full", {"-c", "-t", "07"}, full},
      {"appended to an index file", program + " >> " + index, {"--json", "-t", "07"},
       "zoksearch: run-time error 005: access denied or not a plain file: standard output is the index file "
       "ZOK1990\n"},
      {"a reader that is gone", "\"$0\" \"$@\" | true", {"-t", "07"}, ""},
      {"a reader that is gone, SIGPIPE ignored", "trap '' PIPE; \"$0\" \"$@\" | true", {"--lines", "-t", "07"},
       "zoksearch: write error: Broken pipe\n"},
      {"a year that does not open", unreadable, {"-t", "07"}, "zoksearch: ZOK1993: Permission denied\n"},
      {"no thread to be had", limited, {"-t", "07"}, ""},
      {"no thread to be had, the first find of each year", limited, {"-l", "-s", "hint"}, ""},
  };
  const std::string before = dir_.Read("ZOK1990");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> alone = {"-j", "1"};
    alone.insert(alone.end(), c.search.begin(), c.search.end());
    std::vector<std::string> side = {"-j", "4"};
    side.insert(side.end(), c.search.begin(), c.search.end());
    const Run one = Shell(c.setUp, alone);
    const Run four = Shell(c.setUp, side);
    EXPECT_TRUE(four.out == one.out) << four.out.size() << " bytes against " << one.out.size();
    EXPECT_EQ(one.err, c.err);
    EXPECT_EQ(four.err, one.err);
    if (c.err.empty() && c.setUp.find("true") == std::string::npos) {
      EXPECT_NE(one.out, "");
    }
    EXPECT_EQ(four.status, one.status);
    EXPECT_EQ(dir_.Read("ZOK1990"), before);
  }
}

// The catalogue holds the index files open for the searches; a process
// that may not hold them all (ulimit -n) searches every year all the same,
// on one thread and on four. 21 years: 20 descriptors hold only some of
// them, and leave room for the searches on four threads to open theirs,
// and for the pipe a sanitizer opens on each to look at memory.
TEST_F(ThreadedProcess, FewDescriptorsGiveWhatManyGive) {
  for (int year = 1977; year < 1990; ++year)
    dir_.Write("ZOK" + std::to_string(year), "07 A HINT OF " + std::to_string(year) + "\r\n");
  const std::string program = "exec \"$0\" \"$@\"";
  const std::string few = "exec prlimit --nofile=20 \"$0\" \"$@\"";
  for (const char* threads : {"1", "4"}) {
    SCOPED_TRACE(threads);
    for (const std::vector<std::string>& search : {std::vector<std::string>{"-t", "07"}, {"-c", "-s", "antenna"}}) {
      SCOPED_TRACE(search[0]);
      std::vector<std::string> arguments = {"-j", threads};
      arguments.insert(arguments.end(), search.begin(), search.end());
      const Run many = Shell(program, arguments);
      const Run limited = Shell(few, arguments);
      EXPECT_NE(many.out, "");
      EXPECT_TRUE(limited.out == many.out) << limited.out.size() << " bytes against " << many.out.size();
      EXPECT_EQ(limited.err, many.err);
      EXPECT_EQ(limited.status, many.status);
    }
  }
}

// A stop request in the middle of a search on threads ends it as any
// Unix filter ends, by the signal, after whole lines.
TEST_F(ThreadedProcess, TheInterruptEndsASearchOnThreadsByTheSignal) {
  for (const char* threads : {"1", "4"}) {
    SCOPED_TRACE(threads);
    Child child({"-C", dir_.path().string(), "-j", threads, "-t", "07"});
    const std::string start = child.Read(8192);
    ASSERT_GE(start.size(), 8192u);
    child.Signal(SIGINT);
    const std::string rest = child.Read();
    const int status = child.Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_TRUE((start + rest).starts_with("Searching for \"Hints and Kinks\"\nSearching in the index for 1997\n\n"));
  }
}

}  // namespace
}  // namespace zok::terminal_test
