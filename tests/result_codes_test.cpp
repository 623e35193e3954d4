// The one table of result codes and their meanings: the README and the
// manual page say the same, code for code.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "channel/io_result.h"

namespace zok {
namespace {

// Copies the file in one go through its stream buffer. A file that cannot be opened gives an empty
// string, not an exception; the callers then find no heading in it and stop at their ASSERT_NE.
std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(ZOK_SAMPLES_DIR) + "/../" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::map<int, std::string> Table() {
  std::map<int, std::string> codes;
  for (const ResultMeaning& entry : ResultMeanings) codes[entry.code] = entry.meaning;
  return codes;
}

// The pairs that a pattern of a code and a meaning finds in a text.
std::map<int, std::string> Pairs(const std::string& text, const std::regex& pattern) {
  std::map<int, std::string> codes;
  // The iterator keeps pointers to the text and the pattern, so both must outlive the loop. A
  // caller's temporary pattern does, as it lasts until the full call expression ends.
  for (auto match = std::sregex_iterator(text.begin(), text.end(), pattern); match != std::sregex_iterator();
       ++match)
    codes[std::stoi((*match)[1])] = (*match)[2];
  return codes;
}

TEST(ResultCodes, TheReadmeTableIsTheProgramsTable) {
  const std::string readme = SourceFile("README.md");
  const std::size_t table = readme.find("| Code | Meaning |");
  ASSERT_NE(table, std::string::npos);
  // The table ends at the first blank line. Without one, find gives npos, and substr cuts the huge
  // length to the rest of the text.
  const std::string rows = readme.substr(table, readme.find("\n\n", table) - table);
  // The digits keep the heading row and the rule under it from matching. A match ends at the last
  // bar and leaves the newline there, which the next row's match needs as its start.
  EXPECT_EQ(Pairs(rows, std::regex(R"(\n\| (\d+) \| ([^|]+) \|)")), Table());
}

TEST(ResultCodes, TheManualPageGivesEachCodeWithItsMeaning) {
  const std::string page = SourceFile("man/zoksearch.1");
  const std::size_t start = page.find(".SH DIAGNOSTICS");
  ASSERT_NE(start, std::string::npos);
  // The search for the next heading starts one character on, or it would find this section's own
  // heading and give an empty section.
  const std::string section = page.substr(start, page.find(".SH ", start + 1) - start);
  // Each description starts with the meaning, as a sentence does.
  const std::map<int, std::string> table = Table();
  std::map<int, std::string> starts;
  for (const auto& [code, text] : Pairs(section, std::regex(R"(\.B (\d+)\n([^\n]*))"))) {
    const auto meaning = table.find(code);
    // A code that the table lacks keeps its whole line, so it stays in the map as an extra entry
    // and the comparison fails.
    std::string start = text.substr(0, meaning != table.end() ? meaning->second.size() : text.size());
    // The manual starts with a capital and the table does not. The cast matters because tolower is
    // undefined for a negative char.
    if (!start.empty()) start[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(start[0])));
    starts[code] = start;
  }
  EXPECT_EQ(starts, table);
}

TEST(ResultCodes, AMessageGivesTheCodeWhatWentWrongAndTheFile) {
  const struct {
    std::uint16_t code;
    int error;
    const char* file;
    const char* explanation;
  } cases[] = {
      {Code::DiskFull, EPIPE, "standard output", "run-time error 101: Broken pipe: standard output"},
      {Code::DiskFull, EFBIG, "REPORT.TXT", "run-time error 101: File too large: REPORT.TXT"},
      {Code::AccessDenied, EACCES, "c:\\out.txt", "run-time error 005: Permission denied: c:\\out.txt"},
      {Code::ReadFault, EIO, "ZOK1990", "run-time error 154: Input/output error: ZOK1990"},
      {Code::PathNotFound, 0, "c:\\nosuchdir\\out.txt", "run-time error 003: path not found: c:\\nosuchdir\\out.txt"},
      {Code::WriteFault, 0, "", "run-time error 160: write or printer fault"},
      {151, 0, "x", "run-time error 151: input or output failure: x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RunTimeErrorExplanation(c.code, c.error, c.file), c.explanation) << c.code << " " << c.error;
}

}  // namespace
}  // namespace zok
