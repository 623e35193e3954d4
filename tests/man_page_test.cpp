#include <gtest/gtest.h>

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
  ASSERT_EQ(AnswerCommandLine(2, argv, out.stream(), err.stream(), false), 0);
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

}  // namespace
}  // namespace zok
