#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "program/version.h"
#include "support/captured_stream.h"

namespace zok {
namespace {

// What one call answered: its exit code and both streams.
struct Answer {
  std::optional<int> exitCode;
  std::string out;
  std::string err;
};

Answer Call(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "zoksearch");
  testing::CapturedStream out;
  testing::CapturedStream err;
  Answer answer;
  answer.exitCode = AnswerCommandLine(static_cast<int>(arguments.size()), arguments.data(), out.stream(),
                                      err.stream());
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

TEST(CommandLine, VersionIsOneExactLineOnStandardOutput) {
  const Answer answer = Call({"--version"});
  EXPECT_EQ(answer.exitCode, 0);
  EXPECT_EQ(answer.out, "ZOK SEARCH " + std::string(ProgramVersion) + "\n");
  EXPECT_EQ(answer.err, "");
}

TEST(CommandLine, HelpShowsTheUsageOnStandardOutput) {
  const Answer answer = Call({"--help"});
  EXPECT_EQ(answer.exitCode, 0);
  EXPECT_EQ(answer.out.rfind("Usage: zoksearch\n", 0), 0u) << answer.out;
  EXPECT_NE(answer.out.find("--version"), std::string::npos);
  EXPECT_NE(answer.out.find("ZOK_PRINTER"), std::string::npos);
  EXPECT_EQ(answer.err, "");
}

}  // namespace
}  // namespace zok
