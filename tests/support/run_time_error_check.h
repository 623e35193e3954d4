// Assertions on the run-time error line, for the tests' failure messages.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "console/program_stop.h"
#include "support/run_time_error_line.h"

namespace zok::testing {

// The text is the run-time error line of the code.
::testing::AssertionResult IsRunTimeErrorLine(std::string_view text, int code, LineEnd end = LineEnd::CrLf);

// The stop is the run-time error of the code: its line as the message and
// the code's low byte as the exit code.
::testing::AssertionResult StoppedWithRunTimeError(const ProgramStop& stop, int code);

}  // namespace zok::testing
