/*
 * Turns the escape sequences of a captured row into brackets around its bold text:
 * "\x1b[1mAB\x1b[0mC" becomes "[AB]C".
 */
#include "bold_marks.h"

namespace zok::terminal_test {

std::string MarkBold(std::string_view row) {
  std::string marked;
  bool bold = false;
  bool open = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row.compare(i, 2, "\x1b[") == 0) {
      const std::size_t end = row.find('m', i);
      std::string parameters(row.substr(i + 2, end - i - 2));
      // With start <= size, an empty list still yields one empty number, which clears bold.
      std::size_t start = 0;
      // Each ;-separated number: 1 sets bold, 0 (or nothing) and 22 clear it.
      for (std::size_t next; start <= parameters.size(); start = next + 1) {
        next = parameters.find(';', start);
        if (next == std::string::npos) next = parameters.size();
        const std::string number = parameters.substr(start, next - start);
        if (number == "1") bold = true;
        if (number.empty() || number == "0" || number == "22") bold = false;
        // What follows belongs to the colour: the 1 in "38;5;1" must not set bold.
        if (number == "38" || number == "48") break;  // colours carry no intensity here
      }
      i = end;
      continue;
    }
    // Brackets wait for the next character, so sequences with no text between them leave no empty
    // pair.
    if (bold != open) marked += bold ? '[' : ']';
    open = bold;
    marked += row[i];
  }
  if (open) marked += ']';
  return marked;
}

std::string MarkedRow(std::string_view screenWithAttributes, int row) {
  std::size_t start = 0;
  for (int skipped = 1; skipped < row && start != std::string_view::npos; ++skipped) {
    start = screenWithAttributes.find('\n', start);
    if (start != std::string_view::npos) ++start;
  }
  if (start == std::string_view::npos) return "";
  // A last row without a newline gives an oversized length, which substr cuts at the end.
  return MarkBold(screenWithAttributes.substr(start, screenWithAttributes.find('\n', start) - start));
}

}  // namespace zok::terminal_test
