#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "program/version.h"
#include "query/topic_table.h"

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

}  // namespace
}  // namespace zok
