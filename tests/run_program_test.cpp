/*
 * Runs the program as a whole on the real HostSystem, with a small terminal class or a script in
 * place of the user, and checks what is left when the run ends. RunAndReport turns the end of a
 * run into a status and texts on two streams, which the tests pass as temporary files and read
 * back; RunProgram lets the exception out. The terminal, the system and the context are separate
 * objects, and the context is made last because it is built on the other two. Each test makes its
 * ScratchFolder first, and the run then looks for its index files there.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "console/scripted_terminal.h"
#include "driver/driver.h"
#include "support/run_time_error_check.h"
#include "support/samples_note.h"
#include "support/session.h"
#include "system/host_system.h"

namespace zok::testing {
namespace {

// The keys of a script, except that the first wait for a key fails as a
// library failure would; counts how often the terminal is given back.
class FailingTerminal final : public Terminal {
 public:
  bool KeyWaiting() override { return false; }
  // std::bad_alloc stands for a failure that is no ProgramStop; the program has no code of its own
  // for it.
  Keystroke WaitKey(const Screen&) override { throw std::bad_alloc(); }
  void Show(const Screen&) override {}
  void Bell() override {}
  void DiscardKeys() override {}
  void Finish(const Screen&) override { ++givenBack; }

  int givenBack = 0;
};

// What a stream received, read back from its file.
std::string Received(std::FILE* stream) {
  // C wants a repositioning between writing a stream and reading it. Reading on to end of file
  // matters too: it lets the program write to the stream again after Finish has read it in
  // mid-run.
  std::rewind(stream);
  std::string text;
  // c stays an int until the test against EOF, since a byte 0xFF held in a char could pass for the
  // end.
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) text += static_cast<char>(c);
  return text;
}

struct Outcome {
  int status;
  std::string out, err;
};

Outcome RunAndReportOn(Terminal& terminal) {
  HostSystem system;
  const auto context = std::make_unique<Context>(terminal, system, Settings{});
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = RunAndReport(*context, out, err);
  // Both texts are copied before the streams are closed, because closing a tmpfile deletes it.
  Outcome outcome{status, Received(out), Received(err)};
  std::fclose(out);
  std::fclose(err);
  return outcome;
}

TEST(RunAndReport, AFailureThatIsNoStopGivesTheTerminalBackAndEndsWithStatus1) {
  ScratchFolder folder;
  folder.Write("ZOK1990", IndexFile({"01 A DIPOLE"}));
  FailingTerminal terminal;
  const Outcome outcome = RunAndReportOn(terminal);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(terminal.givenBack, 1);
  EXPECT_EQ(outcome.out, "");
  // The words after the last colon are the what() text of the exception.
  EXPECT_EQ(outcome.err, "zoksearch: stopped by an internal failure: std::bad_alloc\n");
}

TEST(RunAndReport, ARunTimeErrorGoesToStandardOutputWithItsCodeAsStatusAndItsMeaningToStandardError) {
  ScratchFolder folder;
  folder.Write("ZOK1990", IndexFile({"01 A DIPOLE"}));
  ScriptedTerminal terminal("  fnodir\\out.sch\r");
  const Outcome outcome = RunAndReportOn(terminal);
  EXPECT_EQ(outcome.status, 3);
  EXPECT_TRUE(terminal.Finished());
  EXPECT_TRUE(IsRunTimeErrorLine(outcome.out, 3));
  // The message repeats the path as typed, backslash included.
  EXPECT_EQ(outcome.err, "zoksearch: run-time error 003: No such file or directory: nodir\\out.sch\n");
}

// Answers every wait with a blank; notes what standard error held when the
// terminal was given back.
class WatchedTerminal final : public Terminal {
 public:
  explicit WatchedTerminal(std::FILE* err) : err_(err) {}
  bool KeyWaiting() override { return false; }
  Keystroke WaitKey(const Screen&) override {
    ++waits;
    return {' '};
  }
  void Show(const Screen&) override {}
  void Bell() override {}
  void DiscardKeys() override {}
  void Finish(const Screen&) override { errWhenGivenBack = Received(err_); }

  int waits = 0;
  // Starts as a text that no check expects, so a Finish that is not called cannot pass for an
  // empty stream.
  std::string errWhenGivenBack = "(not given back)";

 private:
  std::FILE* err_;
};

TEST(RunAndReport, WithoutIndexFilesSaysWhereToLookOnStandardErrorOnceTheTerminalIsBack) {
  ScratchFolder folder;
  HostSystem system;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  WatchedTerminal terminal(err);
  const auto context = std::make_unique<Context>(terminal, system, Settings{});
  EXPECT_EQ(RunAndReport(*context, out, err), 0);
  EXPECT_EQ(terminal.waits, 1);  // the title only
  // Empty here but filled after the run: the message was written after Finish, when the screen
  // could no longer hide it.
  EXPECT_EQ(terminal.errWhenGivenBack, "");
  EXPECT_EQ(Received(out), "");
  // The message names the resolved folder, so the expected path is made canonical in case the
  // temporary folder lies behind a symbolic link.
  EXPECT_EQ(Received(err), "zoksearch: no index files ZOK1977 to ZOK2000 in '" +
                               std::filesystem::canonical(folder.path()).string() +
                               "'; start zoksearch -C DIR to look in another folder" + SamplesNote() + "\n");
  std::fclose(out);
  std::fclose(err);
}

TEST(RunProgram, AScriptThatRunsOutStillGivesTheTerminalBack) {
  ScratchFolder folder;
  folder.Write("ZOK1990", IndexFile({"01 A DIPOLE"}));
  ScriptedTerminal terminal(" ");
  HostSystem system;
  const auto context = std::make_unique<Context>(terminal, system, Settings{});
  // The blank answers the first wait and the next one finds no key. The exception must reach the
  // caller, with the terminal finished on the way out.
  EXPECT_THROW(RunProgram(*context), ScriptExhausted);
  EXPECT_TRUE(terminal.Finished());
}

}  // namespace
}  // namespace zok::testing
