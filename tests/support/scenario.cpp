#include "support/scenario.h"

#include "console/scripted_terminal.h"

namespace zok::testing {

std::string ToReport() { return "f" + std::string(ReportName) + "\r"; }

std::map<std::string, std::string> ThreeYears() {
  std::map<std::string, std::string> files;
  for (const std::string year : {"1990", "1991", "1995"})
    files["ZOK" + year] =
        IndexFile({"01 A DIPOLE FOR " + year, "07 A KEYER HINT " + year, "44 PROFILE " + year});
  return files;
}

::testing::AssertionResult RunsToEndOfScript(Session& session) {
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
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      if (!(a.At(column, row) == b.At(column, row))) return false;
    }
  }
  return true;
}

std::string BlankRows(int count) { return std::string(static_cast<std::size_t>(count), '\n'); }

Blocks SearchedBlocks(std::string_view report) {
  constexpr std::string_view Header = "Searching for \"";
  constexpr std::string_view YearLine = "\r\nSearching in the index for ";
  Blocks blocks;
  for (std::size_t at = report.find(Header); at != std::string_view::npos; at = report.find(Header, at + 1)) {
    if (at != 0 && (at < 2 || report.substr(at - 2, 2) != "\r\n")) continue;
    const std::size_t queryEnd = report.find("\"\r\n", at + Header.size());
    if (queryEnd == std::string_view::npos) break;
    const std::string query(report.substr(at + Header.size(), queryEnd - at - Header.size()));
    const std::size_t yearAt = queryEnd + 1;
    const std::string year = report.substr(yearAt, YearLine.size()) == YearLine
                                 ? std::string(report.substr(yearAt + YearLine.size(), 4))
                                 : std::string("?");
    blocks.emplace_back(query, year);
  }
  return blocks;
}

}  // namespace zok::testing
