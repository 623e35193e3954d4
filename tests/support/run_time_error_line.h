// The run-time error line as the program writes it: "Runtime error ", the
// code in three digits, " at ", the error location as four upper-case
// hexadecimal digits, a colon and four more, then "." and CR LF.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zok::testing {

struct RunTimeErrorLine {
  int code = 0;
  std::string location;  // "SSSS:OOOO"
};

// Written to standard output the line ends in CR LF; a terminal row shows it
// without.
enum class LineEnd : bool { None, CrLf };

// The code and location when the text is exactly such a line; none otherwise.
std::optional<RunTimeErrorLine> ReadRunTimeErrorLine(std::string_view text, LineEnd end = LineEnd::CrLf);

}  // namespace zok::testing
