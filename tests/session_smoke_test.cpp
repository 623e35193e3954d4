// Whole sessions over the sample index files, from the title to the exit:
// what every pass wrote, year by year in the order searched, is what the
// line rules find in those files.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/line_model.h"
#include "support/scenario.h"
#include "support/session.h"

namespace zok::testing {
namespace {

using Files = std::map<std::string, std::string>;
using Years = std::vector<std::string>;

// One search pass as the user asked for it.
struct Pass {
  std::string code;   // the topic code; empty for a string search
  std::string query;  // the topic's name, or the search string upper-cased
  Years years;        // in the order searched; empty for every year, newest first
};

Years NewestFirst(const Files& samples) {
  Years years;
  for (auto file = samples.rbegin(); file != samples.rend(); ++file) years.push_back(file->first.substr(3));
  return years;
}

// The blocks that the pass writes, each year's results taken from its file
// by the line rules.
std::string Written(const Files& samples, const Pass& pass, bool printer) {
  std::string text;
  for (const std::string& year : pass.years.empty() ? NewestFirst(samples) : pass.years) {
    const std::string& bytes = samples.at("ZOK" + year);
    std::vector<std::string> results;
    bool completed = true;
    if (pass.code.empty()) {
      StringFindings findings = StringResults(bytes, pass.query);
      results = std::move(findings.references);
      completed = findings.completed;
    } else {
      results = TopicResults(bytes, pass.code);
    }
    if (results.empty() && completed) results.push_back(NotFound(pass.query, year));
    text += printer ? PrinterBlock(pass.query, year, results) : FileBlock(pass.query, year, results, completed);
  }
  return text;
}

struct Road {
  const char* name;
  bool printer;  // else the report file
  std::string keys;  // after the start-up screens, to the exit
  std::vector<Pass> passes;  // what the output holds at the end
};

TEST(WholeSession, EveryPassWritesWhatTheSampleIndexesHold) {
  const Files samples = SampleIndexes();
  ASSERT_EQ(NewestFirst(samples), (Years{"1999", "1995", "1993", "1990", "1987", "1983", "1978"}));
  constexpr const char* Hints = "Hints and Kinks";
  const Road roads[] = {
      {"a string over every year, then another string", false, ToReport() + "sdipole\r\r" + "asSatellite\re",
       {{"", "DIPOLE", {}}, {"", "SATELLITE", {}}}},
      {"a topic over two typed years, then over every year", false, ToReport() + "t07\r1990 1978\r" + "ay\re",
       {{"07", Hints, {"1978", "1990"}}, {"07", Hints, {}}}},
      {"a string that every line holds, up to the limit", false, ToReport() + "sp.\r1999 1978\re",
       {{"", "P.", {"1978", "1999"}}}},
      {"a new search mode empties the report", false,
       ToReport() + "sdipole\r1990\r" + "n" + ToReport() + "t01\r1995\re",
       {{"01", "Antennas and Transmission Lines", {"1995"}}}},
      {"the printer takes every pass", true, "psqrp\r1983 1987\r" + std::string("asCW\re"),
       {{"", "QRP", {"1987", "1983"}}, {"", "CW", {"1987", "1983"}}}},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    Session session(samples);
    session.settings.printerPath = (session.folder.path() / "printer.out").string();
    session.keys.Type(StartUp);
    session.keys.Type(road.keys);
    const ProgramStop stop = session.Run();
    EXPECT_EQ(stop.exitCode, 0) << stop.message << session.ScreenText();
    EXPECT_EQ(stop.message, "");
    EXPECT_EQ(session.keys.KeysLeft(), 0u);
    std::string expected;
    for (const Pass& pass : road.passes) expected += Written(samples, pass, road.printer);
    EXPECT_EQ(session.folder.Read(road.printer ? "printer.out" : std::string(ReportName)), expected);
  }
}

}  // namespace
}  // namespace zok::testing
