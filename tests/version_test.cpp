/*
 * Holds the program's two version strings against the changelog file that ZOK_CHANGELOG names.
 * Both tests read its release headings anew, in file order: ProgramVersion must agree with the
 * first heading, dated or not, while TitleVersion must agree with the first one that has a date.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "program/version.h"

namespace zok {
namespace {

struct Heading {
  std::string number;
  std::string date;  // or "Unreleased"
};

// The release headings of the changelog the build took the version from.
std::vector<Heading> ChangelogHeadings() {
  std::ifstream in(ZOK_CHANGELOG);
  // The whole line has to match, so a heading with trailing text or a two-part number is passed
  // over.
  const std::regex form(R"(## (\d+\.\d+\.\d+) - (\d{4}-\d{2}-\d{2}|Unreleased))");
  std::vector<Heading> headings;
  std::smatch match;
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, match, form)) headings.push_back({match[1], match[2]});
  return headings;
}

// Escapes the dots for use in a pattern, so 1.2.0 becomes 1\.2\.0 and cannot match 1x2x0.
std::string Literal(const std::string& number) { return std::regex_replace(number, std::regex(R"(\.)"), R"(\.)"); }

TEST(Version, IsTheTopHeadingOfTheChangelogAndSaysWhetherItIsReleased) {
  const std::vector<Heading> headings = ChangelogHeadings();
  // A changelog that cannot be opened also gives an empty list, and front() below needs an
  // element.
  ASSERT_FALSE(headings.empty());
  ASSERT_EQ(ProgramVersion.substr(0, 2), "V ");
  const std::string version(ProgramVersion.substr(2));
  const Heading& top = headings.front();
  // The commit is there in a git work tree, left out outside one.
  const std::string form = top.date == "Unreleased" ? Literal(top.number) + R"(~dev(\+g[0-9a-f]{7,})?)"
                                                    : Literal(top.number) + R"((\+[1-9][0-9]*\.g[0-9a-f]{7,})?)";
  EXPECT_TRUE(std::regex_match(version, std::regex(form))) << version << " under " << top.number << " - "
                                                           << top.date;
}

TEST(Version, TitleBoxShowsTheLastReleaseWithinItsField) {
  const std::vector<Heading> headings = ChangelogHeadings();
  const auto released = std::find_if(headings.begin(), headings.end(),
                                     [](const Heading& heading) { return heading.date != "Unreleased"; });
  ASSERT_NE(released, headings.end());
  EXPECT_EQ(TitleVersion, "V " + released->number);
  EXPECT_LE(TitleVersion.size(), 10u);  // the field of the title box
}

}  // namespace
}  // namespace zok
