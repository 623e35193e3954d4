/*
 * Builds the expected screens as lists of 25 row strings that tests compare whole with what
 * TmuxSession::Rows returns. Rows are framed or plain, and empty rows then fill the list to the
 * full height, so a stray character anywhere on the screen shows up as a difference.
 */
#include "screens.h"

namespace zok::terminal_test {
namespace {

constexpr int BoxWidth = 79;

std::string Framed(std::string_view inner) {
  std::string row = "*";
  row += inner;
  // Leaves column 79 for the closing star: shorter text is padded to 78 characters, longer text
  // would be cut there.
  row.resize(BoxWidth - 1, ' ');
  return row + "*";
}

std::vector<std::string> FillTo25(std::vector<std::string> rows) {
  rows.resize(25);
  return rows;
}

}  // namespace

std::vector<std::string> TitleRows() {
  const std::string stars(BoxWidth, '*');
  const std::string blank = Framed("");
  std::vector<std::string> rows{stars, blank, blank, blank};
  rows.push_back(Framed(std::string(15, ' ') + "ZOK SEARCH " + "   V 3.5.0"));
  rows.push_back(blank);
  rows.push_back(Framed(std::string(17, ' ') + "A program for searching the indexes of ZOK"));
  while (rows.size() < 20) rows.push_back(blank);
  // This is row 21; with the two empty rows after it the prompt lands on row 24.
  rows.push_back(stars);
  rows.insert(rows.end(), {"", "", std::string(TitlePrompt)});
  return FillTo25(rows);
}

std::vector<std::string> ListingRows() {
  std::vector<std::string> rows{std::string(ListingHeading)};
  for (std::string_view year : IndexYears) rows.push_back("          ZOK for " + std::string(year));
  rows.push_back("Press any key to continue:");
  return FillTo25(rows);
}

// With exec the program replaces the shell, so the status tmux records for the pane is the
// program's own.
std::string ProgramCommand() { return "exec " + ShellQuote(ProgramPath()); }

}  // namespace zok::terminal_test
