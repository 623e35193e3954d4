/*
 * Checks the boolean query language from typed text to selected references, marked stretches and
 * error messages. Tables of cases give the expected results by hand, and a separate model of the
 * grammar is asked the same questions, so that a misreading has to occur in both to go unseen.
 * Most cases run against one shared list of references and name them by position. A sweep over
 * short generated queries then compares program and model where no table reaches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "scan/boolean_query.h"
#include "support/boolean_model.h"

namespace zok {
namespace {

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

// References for the queries, numbered as they stand.
const std::vector<std::string>& Fixture() {
  // The expected selections in the tests are positions in this list, so a new reference belongs at
  // the end, and each case it matches needs its number added. The escapes \x81 and \x9a are single
  // CP437 bytes, not UTF-8.
  static const std::vector<std::string> references = {
      "A SIMPLE DIPOLE FOR 40 METERS",  // 0
      "40 METER DIPOLE",                // 1
      "TRAP DIPOLE FOR 40 AND 80",      // 2
      "VERTICAL DIPOLE 80",             // 3
      "QRP KEYER WITH PADDLE",          // 4
      "KEYER FOR QRP",                  // 5
      "IAMBIC PADDLE",                  // 6
      "VE3-ABC ON 40-80",               // 7
      "THE AND GATE, OR NOT",           // 8
      "M\x81NCHEN MEETING",             // 9: u with diaeresis
      "M\x9aNCHEN",                     // 10: U with diaeresis
      "lower case dipole",              // 11
      "",                               // 12
      "DIPOLES AND DIP METERS",         // 13
      "-5V SUPPLY",                     // 14
      "TRAP  DIPOLE",                   // 15
  };
  return references;
}

// For queries a test expects to be readable. A query that fails to compile is reported with its
// message first; the std::get that follows then throws, which ends the test.
BooleanQuery Compiled(const std::string& typed) {
  auto compiled = BooleanQuery::Compile(typed);
  if (const auto* error = std::get_if<BooleanQueryError>(&compiled))
    ADD_FAILURE() << '"' << typed << "\": " << error->Message();
  return std::get<BooleanQuery>(std::move(compiled));
}

// Positions come out ascending, so the expected lists must be written in that order too.
std::vector<std::size_t> SelectedBy(const BooleanQuery& query) {
  std::vector<std::size_t> selected;
  for (std::size_t k = 0; k < Fixture().size(); ++k)
    if (query.Selects(Fixture()[k])) selected.push_back(k);
  return selected;
}

// The same selection worked out by the model, which takes the typed text afresh for each reference
// instead of a compiled query.
std::vector<std::size_t> SelectedByModel(const std::string& typed) {
  std::vector<std::size_t> selected;
  for (std::size_t k = 0; k < Fixture().size(); ++k) {
    const std::optional<testing::ModelVerdict> verdict = testing::ModelQuery(typed, Fixture()[k]);
    if (!verdict) {
      // The failure has to be recorded here: the empty list returned would otherwise pass for a
      // query that is expected to select nothing.
      ADD_FAILURE() << "the model cannot read \"" << typed << '"';
      return {};
    }
    if (verdict->selects) selected.push_back(k);
  }
  return selected;
}

// Gathers the reported stretches as pairs of offset and length, in the order the query reports
// them.
Spans SpansOf(const BooleanQuery& query, std::string_view reference) {
  Spans spans;
  query.ForEachMatch(reference, [&](std::size_t offset, std::size_t length) { spans.emplace_back(offset, length); });
  return spans;
}

// An empty list of needles gives false, so callers test for that first. The search is exact about
// letter case.
bool HoldsOneOf(std::string_view reference, const std::vector<std::string>& needles) {
  return std::any_of(needles.begin(), needles.end(),
                     [&](const std::string& needle) { return reference.find(needle) != std::string_view::npos; });
}

// A typed query and the positions in the fixture that it must select, ascending.
struct SelectionCase {
  std::string query;
  std::vector<std::size_t> selected;
};

TEST(BooleanQuery, SelectsByTheGrammarAsTheModelDoes) {
  // Precedence shows in pairs of cases: QRP KEYER|PADDLE means QRP and either of the two, giving 4
  // and 5, while (QRP KEYER)|PADDLE also lets in 6, which has no QRP.
  const SelectionCase cases[] = {
      {"DIPOLE 40|80 -VERTICAL", {0, 1, 2}},
      {"DIPOLE", {0, 1, 2, 3, 13, 15}},
      {"dipole", {0, 1, 2, 3, 13, 15}},  // upper-cased; the lower-case reference never matches
      {"\"TRAP DIPOLE\" 40", {2}},
      {"\"TRAP  DIPOLE\"", {15}},
      {"TRAP DIPOLE", {2, 15}},
      {"\" \"", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 14, 15}},
      {"(QRP KEYER)|PADDLE", {4, 5, 6}},
      {"QRP KEYER|PADDLE", {4, 5}},
      {"KEYER OR PADDLE AND QRP", {4, 5}},  // OR binds tighter
      {"80 OR 40 -DIPOLE", {7}},
      {"-VERTICAL", {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15}},  // never the empty one
      {"--VERTICAL", {3}},
      {"-(-VERTICAL)", {3}},
      {"NOT VERTICAL DIPOLE", {0, 1, 2, 13, 15}},
      {"DIPOLE AND NOT VERTICAL", {0, 1, 2, 13, 15}},
      {"dipole not vertical", {0, 1, 2, 13, 15}},
      {"DIPOLE NOT NOT VERTICAL", {3}},
      {"-DIPOLE|80", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14}},  // NOT binds tightest
      {"-(DIPOLE|80)", {4, 5, 6, 8, 9, 10, 11, 14}},
      {"VE3-ABC", {7}},
      {"40-", {7}},
      {"\"-5V\"", {14}},
      {"\"AND\"", {2, 8, 13}},
      {"\"OR\" \"NOT\"", {8}},
      {"NOTCH|METER", {0, 1, 13}},  // words that begin as an operator are pieces
      {"DIP -DIPOLE", {}},          // a piece that begins another
      {"DIPOLE -DIPOLES", {0, 1, 2, 3, 15}},
      {"DIP|DIPOLES 40", {0, 1, 2}},
      {"\"KEYER\"QRP", {4, 5}},  // touching terms are joined by AND
      {"(QRP)(KEYER)", {4, 5}},
      {"((QRP))", {4, 5}},
      {"M\x81NCHEN", {9}},
      {"m\x81nchen", {9}},  // only a to z are upper-cased
      {"M\x9aNCHEN", {10}},
  };
  for (const auto& c : cases) {
    const BooleanQuery query = Compiled(c.query);
    EXPECT_EQ(SelectedBy(query), c.selected) << '"' << c.query << '"';
    // Holding the model to the same handwritten list shows that the two do not merely agree on a
    // wrong answer.
    EXPECT_EQ(SelectedByModel(c.query), c.selected) << "model, \"" << c.query << '"';
  }
}

// Every query of up to five fragments: the program reads each as the model
// does, selects the same references and colours the same stretches, and
// every selected reference holds one of the required needles.
TEST(BooleanQuery, EveryShortQueryAgreesWithTheModel) {
  // The pieces are chosen to collide: DIP and OLE join into DIPOLE, an operator word may touch a
  // piece and become part of it, and quotes and parentheses may stay open.
  const std::string fragments[] = {"DIP", "OLE", " ", "-", "|", "(", ")", "\"", "and", "OR", "NOT"};
  // The empty text is just the seed that the first round extends; it is never compiled here.
  std::vector<std::string> queries{""};
  std::size_t readable = 0;
  for (int length = 1; length <= 5; ++length) {
    std::vector<std::string> longer;
    for (const std::string& query : queries)
      for (const std::string& fragment : fragments) longer.push_back(query + fragment);
    // Each round keeps only the queries of the current length, eleven times as many as before: 11,
    // 121, 1331, 14641 and 161051.
    queries = std::move(longer);
    for (const std::string& typed : queries) {
      const auto compiled = BooleanQuery::Compile(typed);
      const auto* query = std::get_if<BooleanQuery>(&compiled);
      for (const std::string& reference : Fixture()) {
        const std::optional<testing::ModelVerdict> verdict = testing::ModelQuery(typed, reference);
        // Both must read the query or both refuse it. An ASSERT leaves the test at the first
        // disagreement, which keeps a systematic fault from flooding the output.
        ASSERT_EQ(query != nullptr, verdict.has_value()) << '"' << typed << '"';
        // Whether a query can be read does not depend on the reference, so one comparison is
        // enough for a refused one.
        if (!query) break;
        ASSERT_EQ(query->Selects(reference), verdict->selects) << '"' << typed << "\" in \"" << reference << '"';
        ASSERT_EQ(query->Needles(), verdict->pieces) << '"' << typed << '"';
        ASSERT_EQ(SpansOf(*query, reference), testing::ModelSpans(verdict->marked, reference)) << '"' << typed << '"';
        // An empty list promises nothing about the reference, so there is nothing to check for it.
        if (verdict->selects && !query->RequiredAlternatives().empty()) {
          ASSERT_TRUE(HoldsOneOf(reference, query->RequiredAlternatives())) << '"' << typed << '"';
        }
      }
      // Adds one for a query that compiled, zero otherwise.
      readable += query != nullptr;
    }
  }
  EXPECT_GT(readable, 10000u);  // the sweep reads queries, not only errors
}

// A query that must be refused, with the whole message expected, position included.
struct ErrorCase {
  std::string query;
  std::string message;
};

TEST(BooleanQuery, MalformedQueriesPointAtTheFault) {
  // Positions count from 1 and may lie one past the end, as 4 does for three blanks. Where several
  // faults are present the table also fixes which is reported: A ( is an unclosed parenthesis, not
  // an empty one.
  const ErrorCase cases[] = {
      {"", "empty query at character 1"},
      {"   ", "empty query at character 4"},
      {"\"TRAP DIPOLE", "unclosed quote at character 1"},
      {"DIPOLE \"TRAP", "unclosed quote at character 8"},
      {"A \"B\" \"C", "unclosed quote at character 7"},
      {"A \"\" B", "empty quotes at character 3"},
      {"(QRP KEYER", "unclosed parenthesis at character 1"},
      {"((A) B", "unclosed parenthesis at character 1"},
      {"A (B|C", "unclosed parenthesis at character 3"},
      {"A (", "unclosed parenthesis at character 3"},
      {"A)", "unopened parenthesis at character 2"},
      {")A(", "unopened parenthesis at character 1"},
      {"(A))", "unopened parenthesis at character 4"},
      {"A () B", "empty parentheses at character 3"},
      {"( )", "empty parentheses at character 1"},
      {"-", "lone - at character 1"},
      {"DIPOLE -", "lone - at character 8"},
      {"A - B", "lone - at character 3"},
      {"--", "lone - at character 2"},
      {"-|A", "lone - at character 1"},
      {"-AND A", "nothing after - at character 1"},
      {"(-)", "lone - at character 2"},
      {"|A", "nothing before | at character 1"},
      {"A|", "nothing after | at character 2"},
      {"A||B", "nothing after | at character 2"},
      {"A| |B", "nothing after | at character 2"},
      {"(|A)", "nothing before | at character 2"},
      {"(A|)", "nothing after | at character 3"},
      {"A OR", "nothing after OR at character 3"},
      {"or A", "nothing before OR at character 1"},
      {"AND A", "nothing before AND at character 1"},
      {"A AND", "nothing after AND at character 3"},
      {"A and and B", "nothing after AND at character 3"},
      {"A AND | B", "nothing after AND at character 3"},
      {"A NOT", "nothing after NOT at character 3"},
      {"NOT", "nothing after NOT at character 1"},
      {std::string(65, '(') + "A" + std::string(65, ')'), "parentheses deeper than 64 at character 65"},
  };
  for (const auto& c : cases) {
    const auto compiled = BooleanQuery::Compile(c.query);
    const auto* error = std::get_if<BooleanQueryError>(&compiled);
    // This must be an ASSERT, because the next line reads through the pointer.
    ASSERT_NE(error, nullptr) << '"' << c.query << "\" was read";
    EXPECT_EQ(error->Message(), c.message) << '"' << c.query << '"';
    // The model need only refuse the query; its reason is not compared. The reference A is
    // arbitrary.
    EXPECT_FALSE(testing::ModelQuery(c.query, "A").has_value()) << "model, \"" << c.query << '"';
  }
}

// The deepest nesting allowed; the error table holds the other side of the limit, where the 65th
// parenthesis is refused.
TEST(BooleanQuery, SixtyFourGroupsInsideOneAnotherAreRead) {
  const BooleanQuery query = Compiled(std::string(64, '(') + "QRP" + std::string(64, ')'));
  EXPECT_EQ(SelectedBy(query), (std::vector<std::size_t>{4, 5}));
}

// Blanks, quotes and operators stay as typed, and the byte \x81 is unchanged because only a to z
// are upper-cased.
TEST(BooleanQuery, TextIsTheQueryAsTypedUpperCased) {
  EXPECT_EQ(Compiled("dipole  40|80 -Vertical").Text(), "DIPOLE  40|80 -VERTICAL");
  EXPECT_EQ(Compiled("m\x81nchen or \"qrp\"").Text(), "M\x81NCHEN OR \"QRP\"");
}

TEST(BooleanQuery, NeedlesAreTheDistinctPiecesInTheirOrder) {
  // The later dipole and the quoted 40 repeat earlier pieces once upper-cased and unquoted, so
  // they add nothing. VERTICAL is listed although it stands under NOT.
  EXPECT_EQ(Compiled("DIPOLE 40|80 -VERTICAL dipole (\"40\")").Needles(),
            (std::vector<std::string>{"DIPOLE", "40", "80", "VERTICAL"}));
  EXPECT_EQ(Compiled("\"TRAP DIPOLE\" \"AND\" VE3-ABC").Needles(),
            (std::vector<std::string>{"TRAP DIPOLE", "AND", "VE3-ABC"}));
}

// The stretches are pairs of offset, counted from 0, and length in bytes.
struct SpanCase {
  std::string query;
  std::string reference;
  Spans spans;
};

TEST(BooleanQuery, MatchesAreTheStretchesOfThePiecesOutsideNot) {
  // Overlapping finds merge: AA occurs in AAAB at 0 and at 1, giving one stretch of 3. Pieces
  // under a single NOT are left unmarked, but a second NOT cancels the first, so -(-VERTICAL)
  // marks VERTICAL again.
  const SpanCase cases[] = {
      {"DIPOLE 40", "A SIMPLE DIPOLE FOR 40 METERS", {{9, 6}, {20, 2}}},
      {"40", "VE3-ABC ON 40-80 40", {{11, 2}, {17, 2}}},
      {"DIP|DIPOLE", "DIPOLES AND DIP METERS", {{0, 6}, {12, 3}}},
      {"\"TRAP DIPOLE\" \"DIPOLE FOR\"", "TRAP DIPOLE FOR 40", {{0, 15}}},  // overlapping: one stretch
      {"TRAP \" DIPOLE\"", "TRAP DIPOLE", {{0, 4}, {4, 7}}},               // touching: two
      {"AA", "AAAB", {{0, 3}}},
      {"DIPOLE -VERTICAL", "VERTICAL DIPOLE", {{9, 6}}},
      {"-(-VERTICAL) DIPOLE", "VERTICAL DIPOLE", {{0, 8}, {9, 6}}},
      {"DIPOLE NOT(40 | VERTICAL)", "VERTICAL DIPOLE 40", {{9, 6}}},
      {"-VERTICAL", "A DIPOLE", {}},
      {"LOOP|DIPOLE", "", {}},
      {"m\x81nchen", "M\x81NCHEN", {{0, 7}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SpansOf(Compiled(c.query), c.reference), c.spans) << '"' << c.query << "\" in \"" << c.reference << '"';
}

TEST(BooleanQuery, NextMatchBeginsAtTheGivenOffset) {
  const BooleanQuery query = Compiled("40|80");
  // Starting at 1 passes over the 40 at offset 0. The offset given back counts from the start of
  // the text, hence 7 and not 6.
  const MatchSpan span = query.NextMatch("40 AND 80", 1);
  EXPECT_EQ(span.offset, 7u);
  EXPECT_EQ(span.length, 2u);
  // From 8 on only the last 0 is left, and a length of 0 means that no match follows.
  EXPECT_EQ(query.NextMatch("40 AND 80", 8).length, 0u);
}

// The needles of which any selected reference must hold at least one; empty when the query gives
// no such guarantee.
struct RequiredCase {
  std::string query;
  std::vector<std::string> required;
};

TEST(BooleanQuery, RequiredAlternativesComeFromTheStrongestTerm) {
  // Terms joined by AND compete by their shortest needle: in AB|C DEF|GH that is 1 against 2, so
  // DEF and GH win. An OR needs the needles of all its alternatives, so one without any, such as
  // -C, leaves the whole term with none.
  const RequiredCase cases[] = {
      {"DIPOLE 40|80 -VERTICAL", {"DIPOLE"}},
      {"40|80 DIPOLE", {"DIPOLE"}},  // the longest shortest needle
      {"AB|C DEF|GH", {"DEF", "GH"}},
      {"AB|CD EF", {"EF"}},  // as long: the fewer
      {"X|Y Y|X", {"X", "Y"}},
      {"(QRP KEYER)|PADDLE", {"KEYER", "PADDLE"}},
      {"(QRP|KEYER)|PADDLE|QRP", {"QRP", "KEYER", "PADDLE"}},
      {"--DIPOLE", {"DIPOLE"}},
      {"-VERTICAL", {}},
      {"NOT VERTICAL", {}},
      {"AB|-C", {}},          // an alternative that holds without any piece
      {"AB|-C DE", {"DE"}},
  };
  for (const auto& c : cases) {
    const BooleanQuery query = Compiled(c.query);
    EXPECT_EQ(query.RequiredAlternatives(), c.required) << '"' << c.query << '"';
    // Without needles HoldsOneOf would be false for every selected reference, so these cases stop
    // here.
    if (c.required.empty()) continue;
    for (std::size_t k : SelectedBy(query))
      EXPECT_TRUE(HoldsOneOf(Fixture()[k], c.required)) << '"' << c.query << "\" " << k;
  }
}

}  // namespace
}  // namespace zok
