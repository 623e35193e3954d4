// A call that waits (a FIFO or device that takes nothing, the spooler at
// work) ends at once on a stop request, as the Ctrl-Break stop; a pipe whose
// reader has gone is a write failure of its channel.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "support/run_time_error_check.h"
#include "support/session.h"
#include "support/step_rig.h"
#include "system/break_flag.h"
#include "system/directory_notice.h"
#include "system/host_system.h"

namespace zok::testing {
namespace {

using namespace std::chrono_literals;

// One waiting call for the table below. The preparation is kept apart from the step because it has
// to succeed, and the stop is requested only between the two.
struct StepCase {
  std::string name;
  std::function<void(StepRig&)> prepare;  // opens what the step needs, then sets the fault
  std::function<void(StepRig&)> step;
};

// Goes through the four kinds of call that can wait. In each the injected EINTR comes back on
// every call, so trying again cannot succeed and only the pending request can decide how the step
// ends.
TEST(StopRequest, ACallGivenUpForAStopEndsTheProgramAsCtrlBreak) {
  const StepCase cases[] = {
      {"write",
       [](StepRig& rig) {
         rig.io().BindChannel(rig.state().ReportFile, "/dev/null");
         rig.io().OpenForWriting(rig.state().ReportFile);
         // Set after the channel is open, so the fault meets the write of the step and not the
         // preparation.
         rig.faults.Arm({.kind = CallKind::Write, .nth = EveryCall, .error = EINTR});
       },
       [](StepRig& rig) { rig.io().WriteLine(rig.state().ReportFile, "RESULT", Step::ResultToReport); }},
      {"read",
       [](StepRig& rig) {
         rig.folder.Write("ZOK1990", "01 A DIPOLE\r\n");
         rig.io().BindChannel(rig.state().IndexFile, "ZOK1990");
         rig.io().OpenForReading(rig.state().IndexFile);
         rig.faults.Arm({.kind = CallKind::Read, .nth = EveryCall, .error = EINTR});
       },
       [](StepRig& rig) {
         Text255 line;
         rig.io().ReadLine(rig.state().IndexFile, line);
       }},
      {"open",
       [](StepRig& rig) {
         // Opening is itself the step here, so the preparation only binds the name and sets the
         // fault.
         rig.io().BindChannel(rig.state().ReportFile, "report.txt");
         rig.faults.Arm({.kind = CallKind::Open, .nth = EveryCall, .error = EINTR});
       },
       [](StepRig& rig) { rig.io().OpenForWriting(rig.state().ReportFile); }},
      {"spooler wait",
       [](StepRig& rig) {
         // Gives the printer a line first, so that there is a job to hand over when the step ends
         // it.
         rig.io().WriteLine(rig.state().Printer, "RESULT", Step::ResultOnPrinter);
         rig.faults.Arm({.kind = CallKind::Spool, .nth = EveryCall, .error = EINTR});
       },
       [](StepRig& rig) { rig.io().EndPrinterJob(rig.state().Printer); }},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    StepRig rig;
    c.prepare(rig);
    // Shows that the preparation left no error behind, which could otherwise be taken for the
    // result of the step.
    ASSERT_EQ(rig.io().PendingResult(), 0);
    RequestBreak();
    const ProgramStop stop = StopOf([&] { c.step(rig); });
    EXPECT_EQ(stop.exitCode, 255);
    EXPECT_EQ(stop.message, "");
    EXPECT_EQ(RowText(rig.screen(), 1), "^C");
    // The stop uses up the request. If it stayed set, the next case would start with a stop
    // already pending.
    EXPECT_FALSE(BreakRequested());
  }
}

TEST(StopRequest, APipeWithoutReaderIsAWriteFailureOfItsChannel) {
  const struct {
    const char* name;
    bool printer;
    // The run-time error expected for the same EPIPE: 101 when the report file is written and 160
    // when the printer is, so the code depends on the channel and not on the errno value.
    int code;
  } cases[] = {{"report file", false, 101}, {"printer", true, 160}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StepRig rig("printer.out");
    TextChannel& channel = c.printer ? rig.state().Printer : rig.state().ReportFile;
    // Only the report file is bound and opened here; the printer is written to as the rig provides
    // it.
    if (!c.printer) {
      rig.io().BindChannel(channel, "/dev/null");
      rig.io().OpenForWriting(channel);
    }
    rig.faults.Arm({.kind = CallKind::Write, .nth = EveryCall, .error = EPIPE});
    const Step result = c.printer ? Step::ResultOnPrinter : Step::ResultToReport;
    const ProgramStop stop = StopOf([&] { rig.io().WriteLine(channel, "RESULT", result); });
    EXPECT_TRUE(StoppedWithRunTimeError(stop, c.code));
  }
}

// A pipe that holds all it can take, as a printer FIFO whose reader has
// stopped reading.
struct FullPipe {
  FullPipe() {
    // Without O_NONBLOCK the write that finds the pipe full would block for good. With it that
    // write returns -1 and ends the loop. The flag holds for both ends, which the reader in the
    // test below relies on. EXPECT is used because a constructor cannot use ASSERT.
    EXPECT_EQ(::pipe2(ends, O_NONBLOCK), 0);
    const std::string block(4096, 'x');
    while (::write(ends[1], block.data(), block.size()) > 0) {
    }
  }
  ~FullPipe() {
    ::close(ends[0]);
    ::close(ends[1]);
  }
  int ends[2] = {-1, -1};
};

TEST(HostSystemWaits, AWriteToAFullPipeWaitsForTheReader) {
  HostSystem host;
  FullPipe pipe;
  std::thread reader([&] {
    std::this_thread::sleep_for(100ms);  // the write is waiting by now
    char block[4096];
    // Empties the pipe and then ends, because a read from an empty non-blocking pipe returns -1
    // instead of waiting for more. The room it has made is enough for the 1000 bytes, even if the
    // write gets them in only afterwards.
    while (::read(pipe.ends[0], block, sizeof block) > 0) {
    }
  });
  const std::string line(1000, 'y');
  const long written = host.Write(pipe.ends[1], line.data(), line.size());
  // The thread uses the pipe by reference, and destroying a thread that has not been joined ends
  // the program, so the join comes before any check.
  reader.join();
  EXPECT_EQ(written, 1000);
}

// The stop request comes as a signal while the write waits.
TEST(HostSystemWaits, AStopRequestEndsTheWaitWithEintr) {
  // Nobody reads from this pipe, so the wait can end only through the signal, which arrives once
  // after 100,000 microseconds, a tenth of a second.
  HostSystem host;
  FullPipe pipe;
  ClearBreak();
  struct sigaction request {};
  // The handler may not capture anything, as it has to convert to a plain function pointer. The
  // flags stay 0, without SA_RESTART, so an interrupted system call reports EINTR.
  request.sa_handler = [](int) { RequestBreak(); };
  struct sigaction old {};
  ASSERT_EQ(::sigaction(SIGALRM, &request, &old), 0);
  ::ualarm(100'000, 0);
  const std::string line(1000, 'y');
  const long written = host.Write(pipe.ends[1], line.data(), line.size());
  ::sigaction(SIGALRM, &old, nullptr);
  EXPECT_EQ(written, -EINTR);
  // Takes back the request made by the handler, so that later tests in this process do not start
  // with it.
  ClearBreak();
}

// Sets an environment variable for one test and puts the old value back.
class EnvironmentValue {
 public:
  EnvironmentValue(const char* name, const std::string& value) : name_(name) {
    // Copies the old value into a string, because the pointer from getenv may no longer be valid
    // after setenv.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvironmentValue() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would put the old value back a second time, possibly over a value set in between.
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  // Empty when the variable was not set, which differs from being set to an empty string: the
  // destructor then removes the variable.
  std::optional<std::string> old_;
};

TEST(HostSystemSpooler, AJobFileIsMadeInTmpWhenTmpdirIsMissing) {
  ScratchFolder folder;
  const EnvironmentValue tmpdir("TMPDIR", (folder.path() / "missing").string());
  HostSystem host;
  const int job = host.TempFile();
  EXPECT_GE(job, 0);
  if (job >= 0) ::close(job);
}

TEST(HostSystemSpooler, AnLpMissingFromThePathFails) {
  ScratchFolder folder;
  // PATH holds only the empty scratch folder, so an lp installed on the machine cannot be found.
  const EnvironmentValue path("PATH", folder.path().string());
  HostSystem host;
  const int job = host.TempFile();
  ASSERT_GE(job, 0);
  EXPECT_LT(host.Spool(job), 0);
  ::close(job);
}

// lp starts with SIGIO as a program usually has it, neither held nor
// ignored, though the notice of a watched folder holds it meanwhile.
TEST(HostSystemSpooler, StartsLpWithSigioAsUsual) {
  ScratchFolder folder;
  // This lp is a script that uses nothing but shell built-ins, since PATH names only the scratch
  // folder. It copies the blocked and ignored signal masks of its own process to a file in the
  // current directory.
  folder.Write("lp",
               "#!/bin/sh\n"
               "while read -r name value; do\n"
               "  case $name in SigBlk:|SigIgn:) echo \"$name $value\";; esac\n"
               "done < /proc/self/status > signals\n");
  std::filesystem::permissions(folder.path() / "lp", std::filesystem::perms::owner_all);
  const EnvironmentValue path("PATH", folder.path().string());
  const int directory = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The notice may be null where the file system does not support it. The test then still runs,
  // and the trace says which of the two situations was checked.
  auto notice = DirectoryNotice::Ask(directory);
  SCOPED_TRACE(notice != nullptr ? "while a notice holds SIGIO" : "no notice on this file system");
  HostSystem host;
  const int job = host.TempFile();
  ASSERT_GE(job, 0);
  EXPECT_EQ(host.Spool(job), 0);
  notice.reset();
  ::close(directory);
  ::close(job);
  std::istringstream signals(folder.Read("signals"));
  int masks = 0;
  for (std::string name, mask; signals >> name >> mask; ++masks) {
    SCOPED_TRACE(name);
    // The masks are hexadecimal, with signal n at bit n - 1. Where SIGIO is 29, that is bit 28, or
    // 10000000 in the mask.
    EXPECT_EQ(std::stoull(mask, nullptr, 16) & (1ull << (SIGIO - 1)), 0u) << mask;
  }
  // Both masks must have been read; with an empty file the loop above would check nothing and the
  // test would pass.
  EXPECT_EQ(masks, 2);
}

// What SpoolerFound takes for the spooler that Spool would start: an
// executable file named lp in a directory of PATH.
TEST(HostSystemSpooler, IsFoundOnlyAsAnExecutableFileOnThePath) {
  struct Case {
    std::string name;
    std::string path;  // PATH, with the scratch folder for %
    std::function<void(const ScratchFolder&)> make;
    bool found;
  };
  const auto program = [](const char* at, std::filesystem::perms perms) {
    // Captures by value, because the returned function runs after the parameters of the outer one
    // are gone.
    return [=](const ScratchFolder& folder) {
      std::filesystem::create_directories((folder.path() / at).parent_path());
      folder.Write(at, "#!/bin/sh\n");
      std::filesystem::permissions(folder.path() / at, perms);
    };
  };
  using std::filesystem::perms;
  const Case cases[] = {
      {"executable in the second directory", "%/none:%/bin", program("bin/lp", perms::owner_all), true},
      {"not executable", "%/bin", program("bin/lp", perms::owner_read | perms::owner_write), false},
      {"a directory", "%/bin",
       [](const ScratchFolder& folder) { std::filesystem::create_directories(folder.path() / "bin/lp"); }, false},
      {"another name", "%/bin", program("bin/lpr", perms::owner_all), false},
      {"an empty entry is the current directory", "%/none:", program("lp", perms::owner_all), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    c.make(folder);
    std::string path = c.path;
    // Replaces each % in turn, so "%/none:%/bin" becomes two directories below the scratch folder.
    // The search starts from the front each time, so the folder's own path must not contain a %.
    for (std::size_t at; (at = path.find('%')) != std::string::npos;) path.replace(at, 1, folder.path().string());
    const EnvironmentValue value("PATH", path);
    HostSystem host;
    EXPECT_EQ(host.SpoolerFound(), c.found);
  }
}

}  // namespace
}  // namespace zok::testing
