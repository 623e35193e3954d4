// The one reader of the run-time error line that the tests and the fuzz
// targets share: it must take what the program writes and nothing near it,
// or every check built on it passes on a wrong message.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "channel/io.h"
#include "support/run_time_error_line.h"

namespace zok::testing {
namespace {

TEST(RunTimeErrorLine, ReadsTheCodeAndLocationOfWhatTheProgramWrites) {
  for (const unsigned code : {2u, 103u, 160u, 255u}) {
    SCOPED_TRACE(code);
    const std::string written = RunTimeErrorMessage(static_cast<std::uint16_t>(code), {0x0A0C, 0xBEEF});
    const std::optional<RunTimeErrorLine> line = ReadRunTimeErrorLine(written);
    ASSERT_TRUE(line) << written;
    EXPECT_EQ(line->code, static_cast<int>(code));
    EXPECT_EQ(line->location.substr(4), ":BEEF");
    EXPECT_FALSE(ReadRunTimeErrorLine(written, LineEnd::None));
    EXPECT_TRUE(ReadRunTimeErrorLine(written.substr(0, written.size() - 2), LineEnd::None));
  }
}

TEST(RunTimeErrorLine, RefusesTextsNearIt) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"no line end", "Runtime error 003 at 12AB:0042."},
      {"LF alone", "Runtime error 003 at 12AB:0042.\n"},
      {"two code digits", "Runtime error 03 at 12AB:0042.\r\n"},
      {"four code digits", "Runtime error 0003 at 12AB:0042.\r\n"},
      {"a letter in the code", "Runtime error 0A3 at 12AB:0042.\r\n"},
      {"small hexadecimal letters", "Runtime error 003 at 12ab:0042.\r\n"},
      {"a letter beyond F", "Runtime error 003 at 12AG:0042.\r\n"},
      {"no colon", "Runtime error 003 at 12AB 0042.\r\n"},
      {"no full stop", "Runtime error 003 at 12AB:0042\r\n\r"},
      {"other words", "Runtime Error 003 at 12AB:0042.\r\n"},
      {"text after it", "Runtime error 003 at 12AB:0042.\r\nX"},
      {"text before it", "XRuntime error 003 at 12AB:0042.\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ReadRunTimeErrorLine(c.text)) << c.name;
  }
  const std::optional<RunTimeErrorLine> line = ReadRunTimeErrorLine("Runtime error 003 at 12AB:0042.\r\n");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->code, 3);
  EXPECT_EQ(line->location, "12AB:0042");
}

}  // namespace
}  // namespace zok::testing
