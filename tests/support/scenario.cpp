/*
 * Builds the inputs and expected texts of the dialogue scenarios and takes reports apart again.
 * FileBlock and PrinterBlock share the heading made by Header and differ only in how they end.
 * SearchedBlocks looks for the literal text of that heading, so its two search strings and Header
 * have to change together.
 */
#include "support/scenario.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/scripted_terminal.h"

namespace zok::testing {
namespace {

std::string Line(std::string_view text) { return std::string(text) + "\r\n"; }

std::string Header(std::string_view query, std::string_view year) {
  return Line("Searching for \"" + std::string(query) + "\"") + Line("Searching in the index for " + std::string(year)) +
         Line("");
}

}  // namespace

// Gives "freport.txt\r": the letter f, the name, and the carriage return that ends the typed
// answer.
std::string ToReport() { return "f" + std::string(ReportName) + "\r"; }

std::map<std::string, std::string> ThreeYears() {
  std::map<std::string, std::string> files;
  // Each literal becomes a std::string here, because "ZOK" + year would not compile with two
  // character pointers.
  for (const std::string year : {"1990", "1991", "1995"})
    files["ZOK" + year] =
        IndexFile({"01 A DIPOLE FOR " + year, "07 A KEYER HINT " + year, "44 PROFILE " + year});
  return files;
}

std::map<std::string, std::string> SampleIndexes() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(ZOK_SAMPLES_DIR)) {
    const std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix without scanning the rest of the name.
    if (name.rfind("ZOK", 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[name] = bytes.str();
  }
  return files;
}

::testing::AssertionResult RunsToEndOfScript(Session& session) {
  // Only the end of the script counts as success; any other exception passes through to the test.
  try {
    const ProgramStop stop = session.Run();
    return ::testing::AssertionFailure() << "the program stopped with exit code " << stop.exitCode << " "
                                         << stop.message << "; the screen:\n"
                                         << session.ScreenText();
  } catch (const ScriptExhausted&) {
    return ::testing::AssertionSuccess();
  }
}

bool SameScreen(const Screen& a, const Screen& b) {
  if (a.CursorColumn() != b.CursorColumn() || a.CursorRow() != b.CursorRow()) return false;
  // Rows and columns count from 1, so the last index is included.
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      if (!(a.At(column, row) == b.At(column, row))) return false;
    }
  }
  return true;
}

std::string BlankRows(int count) { return std::string(static_cast<std::size_t>(count), '\n'); }

// The closing empty line comes even without the trailer: for 1990 a completed block ends in
// "Completed search of 1990\r\n\r\n", a stopped one in its last result and "\r\n".
std::string FileBlock(std::string_view query, std::string_view year, const std::vector<std::string>& results,
                      bool completed) {
  std::string block = Header(query, year);
  for (const std::string& result : results) block += Line(result);
  if (completed) block += Line("Completed search of " + std::string(year));
  return block + Line("");
}

std::string PrinterBlock(std::string_view query, std::string_view year, const std::vector<std::string>& results) {
  std::string block = Header(query, year);
  for (const std::string& result : results) block += Line(result);
  return block + Line("") + Line("Completed search of " + std::string(year)) + Line("");
}

std::string NotFound(std::string_view query, std::string_view year) {
  return std::string(query) + " not found in " + std::string(year);
}

Blocks SearchedBlocks(std::string_view report) {
  constexpr std::string_view Header = "Searching for \"";
  constexpr std::string_view YearLine = "\r\nSearching in the index for ";
  Blocks blocks;
  // The scan resumes one character on, so a skipped match cannot hide a later heading.
  for (std::size_t at = report.find(Header); at != std::string_view::npos; at = report.find(Header, at + 1)) {
    // A heading counts only at the start of the report or right after CR LF, so a result that
    // quotes these words inside its line is passed over. Testing at < 2 first keeps at - 2 from
    // wrapping around.
    if (at != 0 && (at < 2 || report.substr(at - 2, 2) != "\r\n")) continue;
    // The query ends at a quote followed by CR LF, so a quote inside it is kept. When no such end
    // is left, no later heading can have one either, and the scan stops.
    const std::size_t queryEnd = report.find("\"\r\n", at + Header.size());
    if (queryEnd == std::string_view::npos) break;
    const std::string query(report.substr(at + Header.size(), queryEnd - at - Header.size()));
    // Steps over the quote only, since YearLine itself begins with the CR LF.
    const std::size_t yearAt = queryEnd + 1;
    const std::string year = report.substr(yearAt, YearLine.size()) == YearLine
                                 ? std::string(report.substr(yearAt + YearLine.size(), 4))
                                 : std::string("?");
    blocks.emplace_back(query, year);
  }
  return blocks;
}

}  // namespace zok::testing
