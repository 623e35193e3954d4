// Any Boolean query over any references: reading never crashes; the query
// is unreadable exactly when the plain reading of the grammar (the tests'
// model) cannot reduce it, and then the place at fault lies within it or
// just past its end; otherwise its text is the query upper-cased, its
// needles the model's pieces, and for every reference it selects what the
// model selects, its stretches lie within the reference, left to right and
// apart, as the model's are, and a selected reference holds one of the
// required needles when there are any.
//
// Input: the query up to the first LF, then the references, one a line;
// the empty reference is taken too.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "harness.h"
#include "scan/boolean_query.h"
#include "support/boolean_model.h"
#include "text/text_ops.h"

namespace zok::fuzz {
namespace {

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

std::vector<std::string_view> Lines(std::string_view data) {
  std::vector<std::string_view> lines;
  for (std::size_t end; (end = data.find('\n')) != std::string_view::npos; data.remove_prefix(end + 1))
    lines.push_back(data.substr(0, end));
  lines.push_back(data);
  return lines;
}

void CheckText(const BooleanQuery& query, std::string_view typed) {
  if (query.Text().size() != typed.size()) Fail("the text gained or lost characters");
  for (std::size_t k = 0; k < typed.size(); ++k)
    if (query.Text()[k] != UpperChar(typed[k])) Fail("the text is not the query upper-cased");
}

void CheckSpans(const BooleanQuery& query, std::string_view reference, const testing::ModelVerdict& verdict) {
  Spans spans;
  std::size_t end = 0;
  query.ForEachMatch(reference, [&](std::size_t offset, std::size_t length) {
    if (length == 0 || offset < end || offset + length > reference.size()) Fail("a stretch out of place");
    end = offset + length;
    spans.emplace_back(offset, length);
  });
  if (spans != testing::ModelSpans(verdict.marked, reference)) Fail("the stretches differ from the model's");
}

bool HoldsOneOf(std::string_view reference, const std::vector<std::string>& needles) {
  for (const std::string& needle : needles)
    if (reference.find(needle) != std::string_view::npos) return true;
  return false;
}

void CheckReference(const BooleanQuery& query, std::string_view typed, std::string_view reference) {
  const std::optional<testing::ModelVerdict> verdict = testing::ModelQuery(typed, reference);
  if (!verdict) Fail("read a query the model cannot reduce");
  if (query.Needles() != verdict->pieces) Fail("the needles differ from the model's pieces");
  const bool selects = query.Selects(reference);
  if (selects != verdict->selects) Fail("selects otherwise than the model");
  CheckSpans(query, reference, *verdict);
  const std::vector<std::string>& required = query.RequiredAlternatives();
  if (selects && !required.empty() && !HoldsOneOf(reference, required))
    Fail("selected a reference without any required needle");
}

void Check(std::string_view data) {
  const std::vector<std::string_view> lines = Lines(data);
  const std::string_view typed = lines.front();
  const auto compiled = BooleanQuery::Compile(typed);
  if (const auto* error = std::get_if<BooleanQueryError>(&compiled)) {
    if (error->position < 1 || error->position > typed.size() + 1) Fail("the fault lies outside the query");
    if (testing::ModelQuery(typed, "").has_value()) Fail("refused a query the model reduces");
    return;
  }
  const BooleanQuery& query = std::get<BooleanQuery>(compiled);
  CheckText(query, typed);
  CheckReference(query, typed, {});
  for (std::size_t k = 1; k < lines.size(); ++k) CheckReference(query, typed, lines[k]);
}

}  // namespace
}  // namespace zok::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zok::fuzz::Check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
