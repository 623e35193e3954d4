#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "program/version.h"
#include "query/topic_table.h"

namespace zok {
namespace {

// The manual pages lie beside the samples in the source tree.
std::string ManPage(const std::string& name) {
  std::ifstream in(std::string(ZOK_SAMPLES_DIR) + "/../man/" + name);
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
  // ProgramVersion is "V 3.5.0"; the pages name the source as "ZOK SEARCH 3.5.0".
  const std::string source = "\"ZOK SEARCH " + std::string(ProgramVersion.substr(2)) + "\"";
  for (const char* name : {"zoksearch.1", "zokindex-check.1"}) {
    const std::string page = ManPage(name);
    ASSERT_FALSE(page.empty()) << name;
    EXPECT_NE(page.substr(0, page.find('\n')).find(source), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace zok
