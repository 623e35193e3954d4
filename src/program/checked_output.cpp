/*
 * Writes through stdio and holds the first error, so that callers may write on without looking and
 * learn the outcome once, at the end, as an exit status.
 */
#include "program/checked_output.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace zok {

void CheckedOutput::Keep(int error) {
  // EIO stands in for an errno of 0, since 0 in error_ means that nothing failed.
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool CheckedOutput::Put(std::string_view text) {
  if (error_ == 0 && std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) Keep(errno);
  return error_ == 0;
}

int CheckedOutput::Finish() {
  // ferror also catches a failure that this fflush does not report itself.
  if (error_ == 0 && (std::fflush(stream_) != 0 || std::ferror(stream_) != 0)) Keep(errno);
  return error_;
}

void PutText(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

int TellWriteError(std::FILE* err, std::string_view program, int error) {
  PutText(err, std::string(program) + ": write error: " + std::strerror(error) + "\n");
  return FailureStatus;
}

int Delivered(CheckedOutput& out, std::FILE* err, std::string_view program, int status) {
  const int error = out.Finish();
  return error == 0 ? status : TellWriteError(err, program, error);
}

}  // namespace zok
