/*
 * Answers for one reference whether a Boolean query selects it, and where the query's pieces stand
 * in it. ModelQuery puts the query in capitals, has Row cut it into items and Reduce fold these to
 * one, which carries both the truth value and the pieces gathered on the way. A refusal by Row,
 * TooDeep or Reduce comes out as an empty optional. ModelSpans works apart, from a list of pieces.
 */
#include "support/boolean_model.h"

#include <algorithm>

namespace zok::testing {
namespace {

constexpr int DeepestGroup = 64;

// A truth value ('v', with the pieces it was made of and whether each
// stands outside any NOT) or an operator sign: ( ) | & !
struct Item {
  char sign = 'v';
  bool value = false;
  std::vector<std::pair<std::string, bool>> pieces;
};

Item Value(const std::string& piece, std::string_view reference) {
  return {'v', reference.find(piece) != std::string_view::npos, {{piece, true}}};
}

Item Sign(char sign) { return {sign, false, {}}; }

// The reference is searched as given, so a piece is found only where its letters are capitals
// there.
std::string Upper(std::string_view typed) {
  std::string query;
  for (char c : typed) query += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return query;
}

Item WordItem(const std::string& word, std::string_view reference) {
  if (word == "AND") return Sign('&');
  if (word == "OR") return Sign('|');
  if (word == "NOT") return Sign('!');
  return Value(word, reference);
}

bool StartsTermAt(const std::string& query, std::size_t i) {
  return i < query.size() && query[i] != ' ' && query[i] != ')' && query[i] != '|';
}

std::optional<std::vector<Item>> Row(const std::string& query, std::string_view reference) {
  std::vector<Item> row;
  std::size_t i = 0;
  while (i < query.size()) {
    const char c = query[i];
    if (c == '"') {
      const std::size_t close = query.find('"', i + 1);
      if (close == std::string::npos || close == i + 1) return std::nullopt;
      // Past WordItem, so a quoted "AND" is a piece and not an operator.
      row.push_back(Value(query.substr(i + 1, close - i - 1), reference));
      i = close + 1;
    } else if (c == ' ') {
      ++i;
    } else if (c == '-' && !StartsTermAt(query, i + 1)) {
      return std::nullopt;  // a lone -
    } else if (c == '(' || c == ')' || c == '|' || c == '-') {
      row.push_back(Sign(c == '-' ? '!' : c));
      ++i;
    } else {
      std::string word;
      // A minus sign does not end a word: A-B is one piece, while -B is NOT B.
      while (i < query.size() && std::string_view(" ()|\"").find(query[i]) == std::string_view::npos)
        word += query[i++];
      row.push_back(WordItem(word, reference));
    }
  }
  return row;
}

bool TooDeep(const std::vector<Item>& row) {
  int depth = 0;
  for (const Item& item : row) {
    depth += item.sign == '(' ? 1 : item.sign == ')' ? -1 : 0;
    if (depth > DeepestGroup) return true;
  }
  return false;
}

bool IsValue(const std::vector<Item>& row, std::size_t k) { return k < row.size() && row[k].sign == 'v'; }

void Negate(Item& item) {
  item.value = !item.value;
  // Flipped with the value, so the piece of NOT NOT A counts as outside again.
  for (auto& piece : item.pieces) piece.second = !piece.second;
}

void Absorb(Item& into, const Item& other, bool both) {
  into.value = both ? into.value && other.value : into.value || other.value;
  into.pieces.insert(into.pieces.end(), other.pieces.begin(), other.pieces.end());
}

// A row without parentheses down to one value.
bool ReduceFlat(std::vector<Item>& row) {
  if (row.empty()) return false;
  // From the right, so that in NOT NOT A the inner NOT has already given way to a value when the
  // outer one needs it.
  for (std::size_t k = row.size(); k-- > 0;) {
    if (row[k].sign != '!') continue;
    if (!IsValue(row, k + 1)) return false;
    Negate(row[k + 1]);
    row.erase(row.begin() + static_cast<long>(k));
  }
  // After a fold k stays where it is: in A | B | C the second | moves up to index 1 and joins C to
  // the same value.
  for (std::size_t k = 0; k < row.size();) {
    if (row[k].sign != '|') {
      ++k;
      continue;
    }
    if (k == 0 || !IsValue(row, k - 1) || !IsValue(row, k + 1)) return false;
    Absorb(row[k - 1], row[k + 1], false);
    row.erase(row.begin() + static_cast<long>(k), row.begin() + static_cast<long>(k) + 2);
  }
  for (std::size_t k = 0; k < row.size();) {
    if (row[k].sign != '&') {
      ++k;
      continue;
    }
    if (k == 0 || !IsValue(row, k - 1) || !IsValue(row, k + 1)) return false;
    // Only the sign goes: values left side by side are joined by AND below, after the ORs, so A B
    // | C means A AND (B OR C).
    row.erase(row.begin() + static_cast<long>(k));
  }
  for (std::size_t k = 1; k < row.size(); ++k) Absorb(row[0], row[k], true);
  row.resize(1);
  return true;
}

// The innermost group first, until no parenthesis is left.
bool Reduce(std::vector<Item>& row) {
  for (;;) {
    const auto close = std::find_if(row.begin(), row.end(), [](const Item& item) { return item.sign == ')'; });
    if (close == row.end()) {
      const bool open = std::any_of(row.begin(), row.end(), [](const Item& item) { return item.sign == '('; });
      return !open && ReduceFlat(row);
    }
    // The first ) and the nearest ( before it enclose no other parenthesis, which is what
    // ReduceFlat needs.
    auto open = close;
    while (open != row.begin() && open->sign != '(') --open;
    if (open->sign != '(') return false;
    std::vector<Item> inside(open + 1, close);
    if (!ReduceFlat(inside)) return false;
    const auto at = row.erase(open, close + 1);
    // The group's value takes its place, so the NOT in -(A B) then applies to the whole group.
    row.insert(at, inside.front());
  }
}

void AddOnce(std::vector<std::string>& list, const std::string& piece) {
  if (std::find(list.begin(), list.end(), piece) == list.end()) list.push_back(piece);
}

}  // namespace

std::optional<ModelVerdict> ModelQuery(std::string_view query, std::string_view reference) {
  std::optional<std::vector<Item>> row = Row(Upper(query), reference);
  if (!row || TooDeep(*row) || !Reduce(*row)) return std::nullopt;
  const Item& result = row->front();
  ModelVerdict verdict;
  // An empty reference is not selected even by NOT A, which is true of it.
  verdict.selects = !reference.empty() && result.value;
  for (const auto& [piece, outside] : result.pieces) {
    AddOnce(verdict.pieces, piece);
    if (outside) AddOnce(verdict.marked, piece);
  }
  return verdict;
}

std::vector<std::pair<std::size_t, std::size_t>> ModelSpans(const std::vector<std::string>& pieces,
                                                            std::string_view reference) {
  std::vector<std::pair<std::size_t, std::size_t>> occurrences;  // start, end
  // The search goes on one character after each find: ANA stands in BANANA at 1 and 3, which join
  // to offset 1, length 5.
  for (const std::string& piece : pieces)
    for (std::size_t at = reference.find(piece); at != std::string_view::npos; at = reference.find(piece, at + 1))
      occurrences.emplace_back(at, at + piece.size());
  std::sort(occurrences.begin(), occurrences.end());
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (const auto& [start, end] : occurrences) {
    // Occurrences that only touch stay apart: AB and CD in ABCD give (0, 2) and (2, 2).
    if (!spans.empty() && start < spans.back().first + spans.back().second) {
      spans.back().second = std::max(spans.back().second, end - spans.back().first);
    } else {
      spans.emplace_back(start, end - start);
    }
  }
  return spans;
}

}  // namespace zok::testing
