/*
 * Keeps the latest channel failure as a pending code with its details until LastIOResult takes and
 * clears it, or CheckIO throws it as a ProgramStop. It also tracks the open descriptors, so that
 * they can be closed together.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "channel/io.h"
#include "console/program_stop.h"

namespace zok {

void Io::Fail(const TextChannel& channel, std::uint16_t code) {
  pending_ = code;
  // Details of an earlier failure go first, so a caller sets error_ or remedy_ after this call.
  remedy_ = {};
  error_ = 0;
  readFailed_ = false;
  if (channel.kind != TargetKind::Printer) {
    failedFile_ = channel.name.View();
  } else {
    failedFile_ = printerPath_.empty() ? "the printer (print spooler lp)" : printerPath_;
  }
}

std::uint16_t Io::LastIOResult() {
  const std::uint16_t code = pending_;
  pending_ = 0;
  error_ = 0;
  readFailed_ = false;
  failedFile_.clear();
  remedy_ = {};
  return code;
}

void Io::FailOn(const TextChannel& channel, int error, std::uint16_t code) {
  // The failure is recorded only if ActOnBreak returns.
  if (error == EINTR) console_.ActOnBreak();
  Fail(channel, code);
  error_ = error;
}

void Io::FailOn(const TextChannel& channel, int error, Operation operation, bool missingDirectory) {
  FailOn(channel, error, ResultCodeFor(error, operation, missingDirectory));
}

std::string Io::ReadFailure() const {
  return readFailed_ ? failedFile_ + ": " + std::strerror(error_) : std::string();
}

void Io::CheckIO(Step step) {
  if (pending_ != 0) RunTimeError(pending_, step);
}

void Io::StopProgram(int exitCode) { throw ProgramStop{exitCode, {}}; }

void Io::Track(TextChannel& channel) {
  // Erasing first keeps a channel listed at most once and drops a closed one; call this after each
  // change of fd.
  std::erase(holding_, &channel);
  if (channel.fd >= 0 && channel.kind != TargetKind::Stream) holding_.push_back(&channel);
}

void Io::LetGoOfFiles() {
  // Nothing is flushed: bytes still buffered are dropped. Calling Track in this loop would change
  // the list being walked.
  for (TextChannel* channel : holding_) {
    ReleaseWindow(system_, *channel);
    system_.Close(channel->fd);
    channel->fd = -1;
    channel->mode = ChannelMode::Closed;
    channel->position = channel->end = 0;
  }
  holding_.clear();
}

void Io::RunTimeError(std::uint16_t code, Step step) {
  std::string explanation = RunTimeErrorExplanation(code, error_, failedFile_);
  if (!remedy_.empty()) explanation += "; " + std::string(remedy_);
  throw ProgramStop{code & 0xFF, RunTimeErrorMessage(code, LocationOf(step)), std::move(explanation)};
}

std::string RunTimeErrorMessage(std::uint16_t code, StepLocation where) {
  // Code 5 at ReportPathPrompt gives "Runtime error 005 at 0003:0006."; the longest line, with a
  // five-digit code, takes 36 bytes with its NUL.
  char text[48];
  std::snprintf(text, sizeof text, "Runtime error %03u at %04X:%04X.\r\n", static_cast<unsigned>(code),
                static_cast<unsigned>(where.segment), static_cast<unsigned>(where.offset));
  return text;
}

}  // namespace zok
