// The tests run as the program does: index files are mapped under the
// bus-error guard that the mains make.
#include <gtest/gtest.h>

#include "system/bus_error_guard.h"

int main(int argc, char** argv) {
  const zok::BusErrorGuard busErrors;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
