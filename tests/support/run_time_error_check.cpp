/*
 * Turns the parsed error line into test assertions: the line's form is checked first, then its
 * code, then the exit code, and the first mismatch gives the failure message.
 */
#include "support/run_time_error_check.h"

namespace zok::testing {

::testing::AssertionResult IsRunTimeErrorLine(std::string_view text, int code, LineEnd end) {
  const std::optional<RunTimeErrorLine> line = ReadRunTimeErrorLine(text, end);
  if (!line) return ::testing::AssertionFailure() << "no run-time error line: \"" << text << "\"";
  if (line->code != code) return ::testing::AssertionFailure() << "code " << line->code << ", expected " << code;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult StoppedWithRunTimeError(const ProgramStop& stop, int code) {
  ::testing::AssertionResult line = IsRunTimeErrorLine(stop.message, code);
  if (!line) return line;
  // An exit code keeps eight bits, so code 300 must end as 300 & 255 = 44.
  if (stop.exitCode != (code & 255))
    return ::testing::AssertionFailure() << "exit code " << stop.exitCode << ", expected " << (code & 255);
  return ::testing::AssertionSuccess();
}

}  // namespace zok::testing
