#include "scan/boolean_query.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "text/text_ops.h"

namespace zok {
namespace {

constexpr std::size_t DeepestGroup = 64;
// The verdicts a test may go to instead of a further test.
constexpr std::int32_t Selected = -1;
constexpr std::int32_t Rejected = -2;

enum class TokenKind : std::uint8_t { Piece, Open, Close, Or, And, Not, End };

struct Token {
  TokenKind kind;
  std::size_t position;   // from 1
  std::string_view text;  // the piece, or the operator as it stands
};

// A failure to read the query, thrown to Compile from any depth.
struct Unreadable {
  BooleanQueryError error;
};

[[noreturn]] void Fail(std::string what, std::size_t position) {
  throw Unreadable{BooleanQueryError{position, std::move(what)}};
}

TokenKind WordKind(std::string_view word) {
  if (word == "AND") return TokenKind::And;
  if (word == "OR") return TokenKind::Or;
  if (word == "NOT") return TokenKind::Not;
  return TokenKind::Piece;
}

// The phrase whose opening quote stands at at; moves at past its closing one.
Token Phrase(std::string_view query, std::size_t& at) {
  const std::size_t close = query.find('"', at + 1);
  if (close == std::string_view::npos) Fail("unclosed quote", at + 1);
  if (close == at + 1) Fail("empty quotes", at + 1);
  const Token phrase{TokenKind::Piece, at + 1, query.substr(at + 1, close - at - 1)};
  at = close + 1;
  return phrase;
}

// The word that starts at at, up to the next blank, parenthesis, bar or
// quote; moves at past it.
Token Word(std::string_view query, std::size_t& at) {
  const std::size_t end = std::min(query.find_first_of(" ()|\"", at), query.size());
  const std::string_view word = query.substr(at, end - at);
  const Token token{WordKind(word), at + 1, word};
  at = end;
  return token;
}

std::optional<TokenKind> SignKind(char c) {
  switch (c) {
    case '(': return TokenKind::Open;
    case ')': return TokenKind::Close;
    case '|': return TokenKind::Or;
    case '-': return TokenKind::Not;  // only ever seen where a word would begin
    default: return std::nullopt;
  }
}

// A - that its term does not follow at once.
bool Lone(std::string_view query, std::size_t minus) {
  return minus + 1 == query.size() || std::string_view(" )|").find(query[minus + 1]) != std::string_view::npos;
}

std::vector<Token> Tokens(std::string_view query) {
  std::vector<Token> tokens;
  for (std::size_t at = 0; at < query.size();) {
    const char c = query[at];
    if (c == ' ') {
      ++at;
    } else if (c == '"') {
      tokens.push_back(Phrase(query, at));
    } else if (const std::optional<TokenKind> sign = SignKind(c)) {
      if (*sign == TokenKind::Not && Lone(query, at)) Fail("lone -", at + 1);
      tokens.push_back({*sign, at + 1, query.substr(at, 1)});
      ++at;
    } else {
      tokens.push_back(Word(query, at));
    }
  }
  tokens.push_back({TokenKind::End, query.size() + 1, {}});
  return tokens;
}

enum class NodeKind : std::uint8_t { Piece, Not, And, Or };

struct Node {
  NodeKind kind;
  std::uint32_t needle;               // of a piece
  std::vector<std::size_t> children;  // of the others
};

// The tree of a query and its distinct pieces.
struct Tree {
  std::vector<Node> nodes;
  std::vector<std::string> needles;
  std::size_t root = 0;
};

// Reads the tokens into a tree by the precedence of the operators: a
// sequence is alternatives joined by AND, alternatives are negations joined
// by OR, a negation is a piece or a group after any number of NOTs.
class Reader {
 public:
  explicit Reader(const std::vector<Token>& tokens) : tokens_(tokens) {}

  Tree Read() {
    tree_.root = Sequence(0);
    if (Next().kind == TokenKind::Close) Fail("unopened parenthesis", Next().position);
    return std::move(tree_);
  }

 private:
  const Token& Next() const { return tokens_[at_]; }
  const Token& Take() { return tokens_[at_++]; }

  static bool StartsTerm(const Token& token) {
    return token.kind == TokenKind::Piece || token.kind == TokenKind::Open || token.kind == TokenKind::Not;
  }

  void RequireTermAfter(const Token& op) const {
    if (!StartsTerm(Next())) Fail("nothing after " + std::string(op.text), op.position);
  }

  // What stands where a sequence must begin, inside the group opened at
  // character opening or at the start of the query (opening 0).
  void RequireFirstTerm(std::size_t opening) const {
    const Token& first = Next();
    if (StartsTerm(first)) return;
    if (first.kind == TokenKind::End) {
      if (opening > 0) Fail("unclosed parenthesis", opening);
      Fail("empty query", first.position);
    }
    if (first.kind == TokenKind::Close) {
      if (opening > 0) Fail("empty parentheses", opening);
      Fail("unopened parenthesis", first.position);
    }
    Fail("nothing before " + std::string(first.text), first.position);
  }

  std::size_t Sequence(std::size_t opening) {
    RequireFirstTerm(opening);
    std::vector<std::size_t> terms{Alternatives()};
    for (;;) {
      if (Next().kind == TokenKind::And) RequireTermAfter(Take());
      if (!StartsTerm(Next())) return Joined(NodeKind::And, std::move(terms));
      terms.push_back(Alternatives());
    }
  }

  std::size_t Alternatives() {
    std::vector<std::size_t> terms{Negation()};
    while (Next().kind == TokenKind::Or) {
      RequireTermAfter(Take());
      terms.push_back(Negation());
    }
    return Joined(NodeKind::Or, std::move(terms));
  }

  std::size_t Negation() {
    bool negated = false;
    while (Next().kind == TokenKind::Not) {
      RequireTermAfter(Take());
      negated = !negated;
    }
    const std::size_t term = Next().kind == TokenKind::Open ? Group() : Piece(Take().text);
    return negated ? Negated(term) : term;
  }

  std::size_t Group() {
    const Token& open = Take();
    if (depth_ == DeepestGroup) Fail("parentheses deeper than " + std::to_string(DeepestGroup), open.position);
    ++depth_;
    const std::size_t inside = Sequence(open.position);
    if (Take().kind != TokenKind::Close) Fail("unclosed parenthesis", open.position);
    --depth_;
    return inside;
  }

  std::size_t Add(Node node) {
    tree_.nodes.push_back(std::move(node));
    return tree_.nodes.size() - 1;
  }

  std::size_t Piece(std::string_view text) {
    std::vector<std::string>& needles = tree_.needles;
    const auto needle = static_cast<std::uint32_t>(std::find(needles.begin(), needles.end(), text) - needles.begin());
    if (needle == needles.size()) needles.emplace_back(text);
    return Add({NodeKind::Piece, needle, {}});
  }

  // NOT NOT x is x.
  std::size_t Negated(std::size_t term) {
    const Node& node = tree_.nodes[term];
    if (node.kind == NodeKind::Not) return node.children.front();
    return Add({NodeKind::Not, 0, {term}});
  }

  std::size_t Joined(NodeKind kind, std::vector<std::size_t> terms) {
    if (terms.size() == 1) return terms.front();
    return Add({kind, 0, std::move(terms)});
  }

  const std::vector<Token>& tokens_;
  std::size_t at_ = 0;
  std::size_t depth_ = 0;
  Tree tree_;
};

// Writes the tests of a node, which go on to found when it holds and to
// absent when it does not; gives the first one. A test only ever goes on to
// one written before it, so every run through them ends.
std::int32_t Emit(const Tree& tree, std::size_t at, std::int32_t found, std::int32_t absent,
                  std::vector<BooleanQuery::Test>& tests) {
  const Node& node = tree.nodes[at];
  if (node.kind == NodeKind::Piece) {
    tests.push_back({node.needle, found, absent});
    return static_cast<std::int32_t>(tests.size() - 1);
  }
  if (node.kind == NodeKind::Not) return Emit(tree, node.children.front(), absent, found, tests);
  // From the last term back: all of AND must hold, one of OR is enough.
  const bool all = node.kind == NodeKind::And;
  std::int32_t next = Emit(tree, node.children.back(), found, absent, tests);
  for (auto term = node.children.rbegin() + 1; term != node.children.rend(); ++term)
    next = all ? Emit(tree, *term, next, absent, tests) : Emit(tree, *term, found, next, tests);
  return next;
}

// Marks the needles of the pieces under an even number of NOTs.
void MarkPositive(const Tree& tree, std::size_t at, bool positive, std::vector<bool>& marked) {
  const Node& node = tree.nodes[at];
  if (node.kind == NodeKind::Piece) {
    if (positive) marked[node.needle] = true;
    return;
  }
  for (std::size_t term : node.children) MarkPositive(tree, term, positive != (node.kind == NodeKind::Not), marked);
}

using NeedleSet = std::vector<std::uint32_t>;

NeedleSet Marked(const Tree& tree) {
  std::vector<bool> marked(tree.needles.size(), false);
  MarkPositive(tree, tree.root, true, marked);
  NeedleSet needles;
  for (std::uint32_t needle = 0; needle < marked.size(); ++needle)
    if (marked[needle]) needles.push_back(needle);
  return needles;
}

std::size_t ShortestNeedle(const Tree& tree, const NeedleSet& set) {
  std::size_t shortest = std::string::npos;
  for (std::uint32_t needle : set) shortest = std::min(shortest, tree.needles[needle].size());
  return shortest;
}

// Whether a scanner skips more lines by looking for one set than the other:
// a longer shortest needle is found less often, and fewer needles are fewer
// to look for.
bool Better(const Tree& tree, const NeedleSet& a, const NeedleSet& b) {
  const std::size_t shortestA = ShortestNeedle(tree, a);
  const std::size_t shortestB = ShortestNeedle(tree, b);
  if (shortestA != shortestB) return shortestA > shortestB;
  return a.size() < b.size();
}

std::optional<NeedleSet> Required(const Tree& tree, std::size_t at);

// Of terms that must all hold: the best set of any of them.
std::optional<NeedleSet> RequiredOfAll(const Tree& tree, const std::vector<std::size_t>& terms) {
  std::optional<NeedleSet> chosen;
  for (std::size_t term : terms) {
    std::optional<NeedleSet> set = Required(tree, term);
    if (set && (!chosen || Better(tree, *set, *chosen))) chosen = std::move(set);
  }
  return chosen;
}

// Of alternatives: the sets of all of them together, if each has one.
std::optional<NeedleSet> RequiredOfAny(const Tree& tree, const std::vector<std::size_t>& terms) {
  NeedleSet joined;
  for (std::size_t term : terms) {
    const std::optional<NeedleSet> set = Required(tree, term);
    if (!set) return std::nullopt;  // that alternative may hold with none of them
    for (std::uint32_t needle : *set)
      if (std::find(joined.begin(), joined.end(), needle) == joined.end()) joined.push_back(needle);
  }
  return joined;
}

// Needles one of which a reference holds whenever the node holds in it.
std::optional<NeedleSet> Required(const Tree& tree, std::size_t at) {
  const Node& node = tree.nodes[at];
  switch (node.kind) {
    case NodeKind::Piece: return NeedleSet{node.needle};
    case NodeKind::Not: return std::nullopt;
    case NodeKind::And: return RequiredOfAll(tree, node.children);
    case NodeKind::Or: return RequiredOfAny(tree, node.children);
  }
  return std::nullopt;
}

std::string UpperCased(std::string_view typed) {
  std::string upper(typed);
  std::transform(upper.begin(), upper.end(), upper.begin(), UpperChar);
  return upper;
}

}  // namespace

std::string BooleanQueryError::Message() const { return what + " at character " + std::to_string(position); }

std::variant<BooleanQuery, BooleanQueryError> BooleanQuery::Compile(std::string_view typed) {
  BooleanQuery query;
  query.text_ = UpperCased(typed);
  Tree tree;
  try {
    const std::vector<Token> tokens = Tokens(query.text_);
    tree = Reader(tokens).Read();
  } catch (const Unreadable& unreadable) {
    return unreadable.error;
  }
  query.start_ = Emit(tree, tree.root, Selected, Rejected, query.tests_);
  query.marked_ = Marked(tree);
  if (const std::optional<NeedleSet> required = Required(tree, tree.root))
    for (std::uint32_t needle : *required) query.required_.push_back(tree.needles[needle]);
  query.needles_ = std::move(tree.needles);
  return query;
}

bool BooleanQuery::Selects(std::string_view reference) const {
  if (reference.empty()) return false;
  std::int32_t at = start_;
  while (at >= 0) {
    const Test& test = tests_[static_cast<std::size_t>(at)];
    at = reference.find(needles_[test.needle]) != std::string_view::npos ? test.found : test.absent;
  }
  return at == Selected;
}

MatchSpan BooleanQuery::NextMatch(std::string_view reference, std::size_t from) const {
  MatchSpan span{std::string_view::npos, 0};
  for (std::uint32_t needle : marked_) {
    const std::string& text = needles_[needle];
    const std::size_t found = reference.find(text, from);
    if (found == std::string_view::npos || found > span.offset) continue;
    span.length = found < span.offset ? text.size() : std::max(span.length, text.size());
    span.offset = found;
  }
  if (span.length == 0) return {reference.size(), 0};
  // Occurrences that begin inside the stretch lengthen it.
  for (std::size_t at = span.offset + 1; at < span.offset + span.length; ++at)
    for (std::uint32_t needle : marked_) {
      const std::string& text = needles_[needle];
      if (reference.substr(at).starts_with(text)) span.length = std::max(span.length, at + text.size() - span.offset);
    }
  return span;
}

}  // namespace zok
