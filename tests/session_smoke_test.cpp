#include <gtest/gtest.h>

#include "support/session.h"

namespace zok::testing {
namespace {

TEST(WholeSession, StringSearchOnTheMonitorThenExit) {
  Session session({{"ZOK1990", IndexFile({"01 A FOLDED DIPOLE FOR 40 M", "19 A QRP RECEIVER"})}});
  session.keys.Type("  ms");
  session.keys.Type("dipole\r");
  session.keys.Type("\r");
  session.keys.Type(" e");
  const ProgramStop stop = session.Run();
  EXPECT_EQ(stop.exitCode, 0) << stop.message << session.ScreenText();
  EXPECT_EQ(stop.message, "");
  EXPECT_EQ(session.keys.KeysLeft(), 0u);
}

}  // namespace
}  // namespace zok::testing
