// A Boolean query from the command line: the references it selects under
// the rules of a string search (each once a year, the limit of 150, the
// year blocks), in every output form and on threads, against a plain model
// of the grammar and of those rules; a query that cannot be read is a
// usage error that points at the place.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "support/boolean_model.h"
#include "support/captured_stream.h"
#include "support/session.h"
#include "text/escaped.h"

namespace zok::testing {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome Search(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "zoksearch");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = AnswerCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, AsciiCharset).value_or(-1);
  return {status, Collected(out), Collected(err)};
}

// Two years: dipoles and verticals for 40 and 80 metres, a reference that
// repeats another, a phrase, pieces that are prefixes of others, CP437
// letters; 1991 holds more than 150 DIPOLE lines, so it reaches the limit.
std::map<std::string, std::vector<std::string>> Years() {
  std::map<std::string, std::vector<std::string>> years;
  years["ZOK1990"] = {
      "01 A TRAP DIPOLE FOR 40 METRE",      "01 A TRAP DIPOLE FOR 40",           "01 A VERTICAL DIPOLE FOR 80 METRE",
      "01 A 40 METRE VERTICAL",             "09 QRP KEYER FOR THE FIELD",        "09 AN IAMBIC PADDLE",
      "09 A QRP PADDLE KEYER",              "11 AND OR NOT: THE WORDS",          "44 CAF\x82 R\x82SEAU DIPOLE",
      "07 DIPOLES AND DIPOLE TRAPS",        "07 a lower-case dipole",            "01 DIPOLE",
  };
  std::vector<std::string>& many = years["ZOK1991"];
  for (int k = 0; k < 160; ++k) many.push_back("01 DIPOLE " + std::to_string(k % 140) + (k % 3 ? " FOR 80" : ""));
  return years;
}

// The --lines a string search gives with the model's selection: newest year
// first, each reference once a year, 150 selected lines at most.
std::string ModelLines(const std::string& query) {
  std::string lines;
  const auto years = Years();
  for (auto year = years.rbegin(); year != years.rend(); ++year) {
    std::vector<std::string> found;
    for (const std::string& line : year->second) {
      const std::string reference = line.size() > 3 ? line.substr(3) : "";
      const auto verdict = ModelQuery(query, reference);
      if (!verdict || !verdict->selects || reference.empty()) continue;
      bool again = false;
      for (const std::string& earlier : found) again = again || earlier.find(reference) != std::string::npos;
      found.push_back(reference);
      if (found.size() > 150) break;
      if (!again) lines += year->first.substr(3) + "\t" + line.substr(0, 2) + "\t" + reference + "\n";
    }
  }
  return lines;
}

class BooleanSearch : public ::testing::Test {
 protected:
  BooleanSearch() {
    for (const auto& [name, lines] : Years()) {
      std::string bytes;
      for (const std::string& line : lines) bytes += line + "\r\n";
      folder_.Write(name, bytes);
    }
  }

 private:
  ScratchFolder folder_;
};

TEST_F(BooleanSearch, SelectsWhatTheModelSelectsUnderTheRulesOfAStringSearch) {
  const char* queries[] = {
      "dipole",                      // a single piece, the limit in 1991
      "dipole 40",                   // AND
      "dipole 40|80",                // OR binds tighter than AND
      "dipole 40|80 -vertical",      // NOT
      "\"trap dipole\" 40",          // a phrase
      "(qrp keyer)|paddle",          // a group
      "qrp and keyer or paddle",     // the spaced words
      "not vertical dipole",         // NOT at the start
      "-(vertical|trap) dipole",     // NOT of a group
      "dipole dipoles",              // a piece that is a prefix of another
      "caf\x82 r\x82seau",           // CP437 letters
      "\"and\" \"or\"",              // the words quoted are pieces
      "-dipole",                     // NOT alone: every line is tested
      "nowhere|nothing",             // found nowhere
  };
  for (const char* query : queries) {
    SCOPED_TRACE(query);
    const Outcome lines = Search({"--bool", "--lines", "-s", query});
    const std::string model = ModelLines(query);
    EXPECT_EQ(lines.out, model);
    EXPECT_EQ(lines.status, model.empty() ? 1 : 0) << lines.err;
    // On threads, the same.
    EXPECT_EQ(Search({"-%", "--lines", "-j", "2", "-s", query}).out, model);
  }
}

TEST_F(BooleanSearch, EveryFormKeepsTheRulesOfAStringSearch) {
  const Outcome report = Search({"--bool", "-y", "1990", "-s", "dipole 40|80 -vertical"});
  EXPECT_EQ(report.out,
            "Searching for \"DIPOLE 40|80 -VERTICAL\"\nSearching in the index for 1990\n\n"
            "A TRAP DIPOLE FOR 40 METRE\nCompleted search of 1990\n\n");
  // 1991 has more than 150 DIPOLE lines, repeats among them.
  const std::string model = ModelLines("dipole -trap");
  const auto finds = [&](const std::string& year) {
    std::size_t count = 0;
    for (std::size_t at = model.find(year + "\t"); at != std::string::npos; at = model.find("\n" + year + "\t", at + 1))
      ++count;
    return std::to_string(count);
  };
  const Outcome limit = Search({"--bool", "-c", "-s", "dipole -trap"});
  EXPECT_EQ(limit.out, "1991\t" + finds("1991") + "\n1990\t" + finds("1990") + "\n");
  EXPECT_EQ(limit.err,
            "zoksearch: Your SEARCHSTRING results in more than 150 articles found in the 1991 index. "
            "Please modify your SEARCHSTRING to narrow your search.\n");
  const Outcome none = Search({"--bool", "-y", "1990", "-s", "nowhere|nothing"});
  EXPECT_NE(none.out.find("NOWHERE|NOTHING not found in 1990\n"), std::string::npos) << none.out;
  EXPECT_EQ(Search({"--bool", "-l", "-s", "paddle"}).out, "ZOK1990\n");
  EXPECT_EQ(Search({"--bool", "-q", "-s", "paddle -qrp"}).status, 0);
  EXPECT_EQ(Search({"--bool", "-q", "-s", "paddle -qrp -iambic"}).status, 1);
  EXPECT_EQ(Search({"--bool", "--json", "-y", "1990", "-s", "iambic"}).out,
            "{\"year\":1990,\"topic\":\"09\",\"topic_name\":\"Keying and Control Circuits\","
            "\"reference\":\"AN IAMBIC PADDLE\"}\n");
  // Colour marks every piece that matched, none under a NOT.
  const std::string on(MatchStart);
  const std::string off(MatchEnd);
  EXPECT_EQ(Search({"--bool", "--lines", "--color=always", "-y", "1990", "-s", "qrp keyer -field"}).out,
            "1990\t09\tA " + on + "QRP" + off + " PADDLE " + on + "KEYER" + off + "\n");
}

TEST_F(BooleanSearch, AQueryThatCannotBeReadIsAUsageErrorThatPointsAtThePlace) {
  const std::string usage =
      "Usage: zoksearch [-s TEXT | -t NN] [-y LIST] [-C DIR] [OPTION]...\n"
      "Try 'zoksearch --help' for more information.\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"--bool", "-s", "\"trap dipole"}, "bad query '\"trap dipole': unclosed quote at character 1"},
      {{"--bool", "-s", "(qrp keyer"}, "bad query '(qrp keyer': unclosed parenthesis at character 1"},
      {{"--bool", "-s", "dipole -"}, "bad query 'dipole -': lone - at character 8"},
      {{"--bool", "-s", " "}, "bad query ' ': empty query at character 2"},
      {{"--bool", "-s", "dipole |"}, "bad query 'dipole |': nothing after | at character 8"},
      {{"--bool", "-s", "dipole ()"}, "bad query 'dipole ()': empty parentheses at character 8"},
      {{"--bool", "-t", "07"}, "'--bool' needs --string"},
      {{"--bool"}, "'--bool' needs --string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome run = Search(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zoksearch: " + c.message + "\n" + usage);
  }
}

}  // namespace
}  // namespace zok::testing
