#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "command_line/command_line.h"
#include "driver/driver.h"
#include "program/version.h"
#include "query/topic_table.h"
#include "support/captured_stream.h"

namespace zok {
namespace {

// The manual pages as the build wrote them, to be installed.
std::string ManPage(const std::string& name) {
  std::ifstream in(std::string(ZOK_MAN_DIR) + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ManPage, ListsEveryTopicByItsNumberAndStoredName) {
  const std::string page = ManPage("zoksearch.1");
  const std::regex entry(R"(\.IP (\d\d) 4n\n(?:\.PD 0\n)?([^\n]*)\n)");
  int topics = 0;
  for (auto match = std::sregex_iterator(page.begin(), page.end(), entry); match != std::sregex_iterator();
       ++match) {
    const int number = std::stoi((*match)[1]);
    ASSERT_GE(number, 1);
    ASSERT_LE(number, TopicCount);
    EXPECT_EQ(number, topics + 1);
    EXPECT_EQ((*match)[2].str(), TopicTable[static_cast<std::size_t>(number - 1)].name) << number;
    ++topics;
  }
  EXPECT_EQ(topics, TopicCount);
}

TEST(ManPage, BothPagesCarryTheProgramVersion) {
  // ProgramVersion is "V 3.6.0~dev+g1a2b3c4"; the pages name the source as
  // "ZOK SEARCH 3.6.0~dev+g1a2b3c4", after a date, and nothing is left for
  // the build to fill in.
  const std::string version(ProgramVersion.substr(2));
  const std::regex heading(R"re(\.TH [A-Z-]+ 1 \d{4}-\d{2}-\d{2} "ZOK SEARCH ([^"]*)" "User Commands")re");
  for (const char* name : {"zoksearch.1", "zokindex-check.1"}) {
    const std::string page = ManPage(name);
    ASSERT_FALSE(page.empty()) << name;
    std::smatch match;
    const std::string first = page.substr(0, page.find('\n'));
    ASSERT_TRUE(std::regex_match(first, match, heading)) << name << ": " << first;
    EXPECT_EQ(match[1].str(), version) << name;
    EXPECT_EQ(page.find('@'), std::string::npos) << name;
  }
  EXPECT_NE(ManPage("zoksearch.1").find("\n.B ZOK SEARCH V " + version + "\n"), std::string::npos);
}

// The long options a text names, as --name.
std::set<std::string> LongOptionsIn(const std::string& text, const std::string& dash) {
  const std::regex option(dash + dash + R"(([a-z][a-z0-9]*(?:\\?-[a-z0-9]+)*))");
  std::set<std::string> names;
  for (auto match = std::sregex_iterator(text.begin(), text.end(), option); match != std::sregex_iterator(); ++match)
    names.insert(std::regex_replace((*match)[1].str(), std::regex(R"(\\-)"), "-"));
  return names;
}

TEST(ManPage, NamesTheSameLongOptionsAsTheHelp) {
  testing::CapturedStream out;
  testing::CapturedStream err;
  const char* argv[] = {"zoksearch", "--help"};
  ASSERT_EQ(AnswerCommandLine(2, argv, out.stream(), err.stream(), AsciiCharset), 0);
  const std::set<std::string> help = LongOptionsIn(out.Text(), "-");
  // The manual's options are the lines that follow .TP in its OPTIONS.
  const std::string page = ManPage("zoksearch.1");
  std::istringstream options(page.substr(page.find(".SH OPTIONS"), page.find(".SH USAGE") - page.find(".SH OPTIONS")));
  std::string tagged;
  for (std::string line, previous; std::getline(options, line); previous = line) {
    if (previous == ".TP") tagged += line + "\n";
  }
  EXPECT_EQ(LongOptionsIn(tagged, R"(\\-)"), help);
  EXPECT_GE(help.size(), 17u);
}

// The page as man shows it at 80 columns, as plain text; empty without groff.
std::string ShownAt80Columns(const std::string& name) {
  const std::string command =
      "groff -man -Tutf8 -rLL=80n -P-cbou " + std::string(ZOK_MAN_DIR) + "/" + name + " 2>/dev/null";
  std::FILE* groff = ::popen(command.c_str(), "r");
  std::string shown;
  if (groff == nullptr) return shown;
  for (int c = std::fgetc(groff); c != EOF; c = std::fgetc(groff)) shown += static_cast<char>(c);
  ::pclose(groff);
  return shown;
}

// Filled text is justified by widening the gaps between words: a word too
// long for the rest of a line (a JSON example, say) leaves the line's few
// words far apart. A sentence's end and the widening make three blanks at
// most; a tag's column, the first gap of a line at the page's indent,
// may be wider. The header, footer and headings stand at column 1.
TEST(ManPage, ShowsNoWideGapsBetweenWordsAt80Columns) {
  for (const char* name : {"zoksearch.1", "zokindex-check.1"}) {
    const std::string shown = ShownAt80Columns(name);
    if (shown.empty()) GTEST_SKIP() << "groff is not installed";
    std::istringstream lines(shown);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      const std::size_t text = line.find_first_not_of(' ');
      if (text == std::string::npos || text == 0) continue;
      std::size_t from = text;
      if (text == 7) from = line.find_first_not_of(' ', line.find(' ', text));
      EXPECT_EQ(line.find("    ", std::min(from, line.size())), std::string::npos)
          << name << ":" << number << ": " << line;
    }
  }
}

}  // namespace
}  // namespace zok
