// A Boolean query over article references: plain pieces of text joined by
// AND (a blank), OR (|, which binds tighter) and NOT (- before a term),
// phrases in double quotes, groups in parentheses:
//   DIPOLE 40|80 -VERTICAL    "TRAP DIPOLE" 40    (QRP KEYER)|PADDLE
//
// How a query is read:
// - It is upper-cased first, as a search string is: a to z become A to Z,
//   every other code stays (CP437 letters from 128 on included).
// - Only the space separates words; a tab is a character of a piece. The
//   characters ( ) | " end a word wherever they stand, so 40|80 is two
//   pieces and KEYER) a piece and a parenthesis. Terms that touch are
//   joined by AND: "TRAP DIPOLE"40 is "TRAP DIPOLE" 40, A(B) is A (B).
// - A - that begins a word is NOT, and its term follows it at once: - B
//   is a lone -. Inside or at the end of a word a - is a character of it:
//   VE3-ABC and 40- are pieces. NOT applies again to what follows it: --A
//   is A. A piece that begins with - is quoted: "-5V".
// - The whole words AND, OR and NOT are the operators, anywhere (NOT at the
//   start too: NOT VERTICAL DIPOLE). Since the query is upper-cased before
//   it is read, a typed and, or, not is the operator as well: the header
//   line shows the query upper-cased, and A AND B there must mean what ran.
//   ANDROID or NOTCH are pieces, and a quoted "AND" is the piece AND.
// - Between double quotes everything is one piece: blanks, ( ) | -, the
//   operator words. A double quote itself cannot be searched for.
// - NOT binds tightest, then OR, then AND: A OR B AND C is (A|B) (C),
//   -A|B is (-A)|B, and -(A|B) leaves out both.
// - Parentheses nest at most 64 deep.
//
// How a reference is selected: each piece holds when it occurs anywhere in
// the reference, letter for letter (the reference is not upper-cased, so a
// lower-case letter there never matches), and the query holds as a whole.
// An empty reference is never selected, even by -VERTICAL alone: nothing
// is found in an empty text, as with a search string.
//
// A query that cannot be read gives the first place at fault, as "empty
// query" (nothing but blanks), "unclosed quote", "empty quotes", "unclosed
// parenthesis" (each at its opening character), "unopened parenthesis",
// "empty parentheses", "lone -" (a - with a blank, a | or a ) or the end
// after it), "nothing before |" (or OR, AND: at the start of the query or
// of a group), "nothing after |" (or OR, AND, NOT, -) or "parentheses
// deeper than 64".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zok {

// Why a query cannot be read, and where.
struct BooleanQueryError {
  std::size_t position;  // the character at fault, from 1; one past the end when the query ends too early
  std::string what;      // e.g. "unclosed quote"
  // "unclosed quote at character 7"
  std::string Message() const;
};

// The characters of one occurrence in a reference, from offset 0.
struct MatchSpan {
  std::size_t offset;
  std::size_t length;  // 0 when there is none
};

class BooleanQuery {
 public:
  // The query read from what was typed, or the first place it cannot be.
  static std::variant<BooleanQuery, BooleanQueryError> Compile(std::string_view typed);

  // The query as typed, upper-cased: what the report's header line shows.
  const std::string& Text() const { return text_; }
  // The distinct pieces, in the order in which they first stand.
  const std::vector<std::string>& Needles() const { return needles_; }

  // Whether the query selects the reference. Allocates nothing.
  bool Selects(std::string_view reference) const;

  // Calls found(offset, length) for each stretch of the reference covered
  // by occurrences of the pieces that are not under a NOT, left to right;
  // overlapping occurrences make one stretch, touching ones stay apart.
  template <class Found>
  void ForEachMatch(std::string_view reference, Found&& found) const {
    for (MatchSpan span = NextMatch(reference, 0); span.length > 0;
         span = NextMatch(reference, span.offset + span.length))
      found(span.offset, span.length);
  }
  // The first such stretch that begins at from or later.
  MatchSpan NextMatch(std::string_view reference, std::size_t from) const;

  // Pieces one of which every selected reference holds, so that a line
  // holding none of them needs no test; empty when there are none such (a
  // query of NOT alone): then every line is tested.
  const std::vector<std::string>& RequiredAlternatives() const { return required_; }

  // One test of the query's program: whether a piece occurs, and the test
  // to go to next in either case (or the verdict, when negative).
  struct Test {
    std::uint32_t needle;
    std::int32_t found;
    std::int32_t absent;
  };

 private:
  BooleanQuery() = default;

  std::string text_;
  std::vector<std::string> needles_;
  std::vector<std::uint32_t> marked_;  // the needles that stand outside any NOT
  std::vector<Test> tests_;
  std::int32_t start_ = 0;
  std::vector<std::string> required_;
};

}  // namespace zok
