#include <gtest/gtest.h>

#include <string>

#include "channel/io.h"

namespace zok {
namespace {

// The location in "Runtime error nnn at xxxx:yyyy." names the step by its
// file and line; it must not change with the folder the program was built
// in, whether the build gives the file's path whole or from the source tree.
TEST(ErrorLocation, DependsOnTheFileNameAndLineAlone) {
  const std::string here = RunTimeErrorMessage(2, {"src/query/destination.cpp", 0x123});
  EXPECT_EQ(RunTimeErrorMessage(2, {"/home/user/zoksearch/src/query/destination.cpp", 0x123}), here);
  EXPECT_EQ(RunTimeErrorMessage(2, {"./src/query/destination.cpp", 0x123}), here);
  EXPECT_EQ(RunTimeErrorMessage(2, {"destination.cpp", 0x123}), here);
  EXPECT_EQ(here.substr(0, 21), "Runtime error 002 at ");
  EXPECT_EQ(here.substr(25), ":0123.\r\n");
  EXPECT_NE(RunTimeErrorMessage(2, {"src/query/years.cpp", 0x123}).substr(21, 4), here.substr(21, 4));
  EXPECT_NE(RunTimeErrorMessage(2, {"src/query/destination.cpp", 0x124}), here);
}

}  // namespace
}  // namespace zok
