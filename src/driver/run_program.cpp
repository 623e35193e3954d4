#include <exception>

#include "driver/driver.h"
#include "driver/steps.h"

namespace zok {
namespace {

// Gives the terminal back when the program leaves, whichever way.
class TerminalGivenBack {
 public:
  explicit TerminalGivenBack(Context& context) : context_(context) {}
  ~TerminalGivenBack() { context_.console.terminal().Finish(context_.console.screen()); }
  TerminalGivenBack(const TerminalGivenBack&) = delete;
  TerminalGivenBack& operator=(const TerminalGivenBack&) = delete;

 private:
  Context& context_;
};

constexpr int FailureExitCode = 1;

}  // namespace

ProgramStop RunProgram(Context& context) {
  // Stands outside the try so that its destructor runs on both ways out, after the returned stop
  // has been copied.
  const TerminalGivenBack guard(context);
  try {
    Main(context);
  } catch (const ProgramStop& stop) {
    return stop;
  }
}

int RunAndReport(Context& context, std::FILE* out, std::FILE* err) {
  return ReportingInternalFailures(err, FailureExitCode, [&] {
    const ProgramStop stop = RunProgram(context);
    std::fputs(stop.message.c_str(), out);
    // Flushed so that the error line is out before its explanation goes to err.
    std::fflush(out);
    // The terminal is back: what a run-time error means, or where to find
    // index files, in plain words.
    if (!stop.explanation.empty()) std::fprintf(err, "zoksearch: %s\n", stop.explanation.c_str());
    return stop.exitCode;
  });
}

int ReportingInternalFailures(std::FILE* err, int failureStatus, const std::function<int()>& run) {
  try {
    return run();
  } catch (const std::exception& failure) {
    std::fprintf(err, "zoksearch: stopped by an internal failure: %s\n", failure.what());
  } catch (...) {
    std::fputs("zoksearch: stopped by an internal failure\n", err);
  }
  return failureStatus;
}

}  // namespace zok
