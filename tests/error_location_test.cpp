#include <gtest/gtest.h>

#include <string>

#include "channel/io.h"

namespace zok::testing {
namespace {

// The location in "Runtime error nnn at SSSS:OOOO." is the two numbers it is
// given, in four upper-case hexadecimal digits each.
TEST(ErrorLocation, ShowsThePartAndTheNumberOfTheStep) {
  const std::string here = RunTimeErrorMessage(2, {0x1A2B, 0x123});
  EXPECT_EQ(here, "Runtime error 002 at 1A2B:0123.\r\n");
  EXPECT_EQ(here.substr(0, 21), "Runtime error 002 at ");
  EXPECT_EQ(here.substr(25), ":0123.\r\n");
  EXPECT_NE(RunTimeErrorMessage(2, {0x1A2C, 0x123}).substr(21, 4), here.substr(21, 4));
  EXPECT_NE(RunTimeErrorMessage(2, {0x1A2B, 0x124}), here);
  const StepLocation created = LocationOf(Step::CreationTestCreated);
  EXPECT_EQ(RunTimeErrorMessage(5, created), "Runtime error 005 at 0003:000D.\r\n");
}

}  // namespace
}  // namespace zok::testing
