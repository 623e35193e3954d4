#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "driver/driver.h"

namespace zok {
namespace {

// What one call answered: its exit code and both streams.
struct Answer {
  std::optional<int> exitCode;
  std::string out;
  std::string err;
};

// A stream that collects what is written to it.
class Capture {
 public:
  Capture() : stream_(open_memstream(&data_, &size_)) {}
  ~Capture() {
    if (stream_ != nullptr) std::fclose(stream_);
    std::free(data_);
  }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  std::FILE* stream() { return stream_; }
  std::string Text() {
    std::fflush(stream_);
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
};

Answer Call(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "zoksearch");
  Capture out;
  Capture err;
  Answer answer;
  answer.exitCode = AnswerCommandLine(static_cast<int>(arguments.size()), arguments.data(), out.stream(),
                                      err.stream());
  answer.out = out.Text();
  answer.err = err.Text();
  return answer;
}

TEST(CommandLine, WithoutArgumentsTheProgramStartsAndNothingIsWritten) {
  const Answer answer = Call({});
  EXPECT_FALSE(answer.exitCode.has_value());
  EXPECT_EQ(answer.out, "");
  EXPECT_EQ(answer.err, "");
}

TEST(CommandLine, VersionIsOneExactLineOnStandardOutput) {
  const Answer answer = Call({"--version"});
  EXPECT_EQ(answer.exitCode, 0);
  EXPECT_EQ(answer.out, "ZOK SEARCH V 3.5.0\n");
  EXPECT_EQ(answer.err, "");
}

TEST(CommandLine, HelpShowsTheUsageOnStandardOutput) {
  const Answer answer = Call({"--help"});
  EXPECT_EQ(answer.exitCode, 0);
  EXPECT_EQ(answer.out.rfind("Usage: zoksearch\n", 0), 0u) << answer.out;
  EXPECT_NE(answer.out.find("--version"), std::string::npos);
  EXPECT_NE(answer.out.find("ZOK_PRINTER"), std::string::npos);
  EXPECT_EQ(answer.err, "");
}

}  // namespace
}  // namespace zok
