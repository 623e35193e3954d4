#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "channel/io.h"
#include "support/fault_injector.h"
#include "support/run_time_error_check.h"
#include "support/run_time_error_line.h"
#include "support/scenario.h"
#include "support/session.h"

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

// The location the run-time error line of the step shows.
std::string LocationShown(Step step) {
  const std::string message = RunTimeErrorMessage(160, LocationOf(step));
  const std::optional<RunTimeErrorLine> line = ReadRunTimeErrorLine(message);
  return line ? line->location : message;
}

// Every step of the program that can fail, as the table lists them: the
// line each stops with tells it apart from every other.
TEST(ErrorLocation, EveryStepOfTheTableHasALocationOfItsOwn) {
  std::map<std::string, std::size_t> steps;  // a location and the first step of the table at it
  for (std::size_t k = 0; k < std::size(AllSteps); ++k) {
    const std::string location = LocationShown(AllSteps[k]);
    const auto [first, added] = steps.emplace(location, k);
    EXPECT_TRUE(added) << "steps " << first->second << " and " << k << " of the table are both at " << location;
  }
}

// A whole session whose printer or report file is a device that fails its
// nth write with ENOSPC, or every write (EveryCall) as /dev/full does.
struct DeviceCase {
  const char* name;
  bool printer;
  int failingWrite;
  int code;
  Step step;  // the step that fails
};

std::string LocationOfTheStop(const DeviceCase& c) {
  constexpr const char* Device = "device";
  constexpr const char* Target = "/dev/null";
  // The printer writes to the name it is given, the report to the link's target.
  HostSystem host;
  const Fault fault{CallKind::Write, c.printer ? Device : Target, c.failingWrite, Effect::Error, ENOSPC};
  FaultInjector system(host, fault);
  Session session({{"ZOK1990", IndexFile({"01 A DIPOLE"})}}, &system);
  std::filesystem::create_symlink(Target, session.folder.path() / Device);
  session.settings.printerPath = Device;
  session.keys.Type(StartUp);
  session.keys.Type(c.printer ? std::string("p") : "f" + std::string(Device) + "\r");
  session.keys.Type("t01\r\r");
  const ProgramStop stop = session.Run();
  session.context().io.LetGoOfFiles();
  EXPECT_TRUE(system.Hit());
  EXPECT_TRUE(StoppedWithRunTimeError(stop, c.code));
  const std::optional<RunTimeErrorLine> line = ReadRunTimeErrorLine(stop.message);
  return line ? line->location : stop.message;
}

// The printer and the report file each fail at their first write (the
// header line of the year) and at their fourth (its one result line): four
// steps, four locations.
TEST(ErrorLocation, ThePrinterAndTheReportFailAtLocationsOfTheirOwn) {
  const DeviceCase cases[] = {
      {"the printer's every write", true, EveryCall, 160, Step::PrinterHeader},
      {"the report's every write", false, EveryCall, 101, Step::ReportHeader},
      {"the printer's result line", true, 4, 160, Step::ResultOnPrinter},
      {"the report's result line", false, 4, 101, Step::ResultToReport},
  };
  std::set<std::string> locations;
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string location = LocationOfTheStop(c);
    EXPECT_EQ(location, LocationShown(c.step));
    EXPECT_TRUE(locations.insert(location).second) << location << " is the location of an earlier case";
  }
}

}  // namespace
}  // namespace zok::testing
