// Standard output of the command-line modes of both programs: every write
// is checked, and a failure ends the run with "program: write error: ...".
#pragma once

#include <cstdio>
#include <string_view>

namespace zok {

// A stream whose first failed write is kept with its errno; later writes
// are not tried.
class CheckedOutput {
 public:
  explicit CheckedOutput(std::FILE* stream) : stream_(stream) {}

  // Writes the text; false once the stream has failed.
  bool Put(std::string_view text);
  // Flushes what the stream holds; the errno of its first failure, 0 when
  // everything went out.
  int Finish();
  bool Failed() const { return error_ != 0; }
  std::FILE* stream() const { return stream_; }

 private:
  void Keep(int error);

  std::FILE* stream_;
  int error_ = 0;
};

// The exit status of a failed run.
inline constexpr int FailureStatus = 2;

// Writes the text to the stream as it stands; for standard error, whose
// failure nobody can be told of.
void PutText(std::FILE* stream, std::string_view text);
// "program: write error: <what the errno means>" to err; gives FailureStatus.
int TellWriteError(std::FILE* err, std::string_view program, int error);
// The status of a run once out is finished: the status given, or the write
// error told on err.
int Delivered(CheckedOutput& out, std::FILE* err, std::string_view program, int status);

}  // namespace zok
