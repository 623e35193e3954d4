// Reading the high-intensity pieces out of a screen captured with its
// attributes (capture-pane -e).
#pragma once

#include <string>
#include <string_view>

namespace zok::terminal_test {

// The characters of a row, with every run of bold ones in brackets.
std::string MarkBold(std::string_view row);

// Row n (from 1) of a capture with attributes, its runs of bold marked.
std::string MarkedRow(std::string_view screenWithAttributes, int row);

}  // namespace zok::terminal_test
