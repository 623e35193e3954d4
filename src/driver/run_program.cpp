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
  const TerminalGivenBack guard(context);
  try {
    Main(context);
  } catch (const ProgramStop& stop) {
    return stop;
  }
}

int RunAndReport(Context& context, std::FILE* out, std::FILE* err) {
  try {
    const ProgramStop stop = RunProgram(context);
    std::fputs(stop.message.c_str(), out);
    return stop.exitCode;
  } catch (const std::exception& failure) {
    std::fprintf(err, "zoksearch: stopped by an internal failure: %s\n", failure.what());
  } catch (...) {
    std::fputs("zoksearch: stopped by an internal failure\n", err);
  }
  return FailureExitCode;
}

}  // namespace zok
