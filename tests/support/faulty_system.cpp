/*
 * Makes one chosen call fail and logs the calls on files. An overridden call asks Select, which
 * adds the log record and says whether to fail; Logged then completes that record with the result
 * and passes it through. Paths are kept by descriptor from Open to Close, for calls that carry
 * only a number.
 */
#include "support/faulty_system.h"

#include "console/break_flag.h"

namespace zok::testing {

FaultySystem::FaultySystem(System& next, std::optional<Fault> fault) : ReadingSystem(next), fault_(std::move(fault)) {}

std::string FaultySystem::PathOf(int fd) const {
  const auto found = paths_.find(fd);
  return found != paths_.end() ? found->second : std::string();
}

bool FaultySystem::Select(CallKind kind, const std::string& path, int flags) {
  log_.push_back({kind, path, flags});
  if (!fault_ || hit_ || fault_->kind != kind || path.find(fault_->pathPart) == std::string::npos)
    return false;
  // Counted only until the hit: with nth 3, two matching calls pass, the third is hit, and hit_
  // stops the count.
  if (++matches_ != fault_->nth) return false;
  hit_ = true;
  log_.back().injected = true;
  if (fault_->pressBreak) RequestBreak();
  // A pressed Ctrl-Break lets the call itself succeed.
  return !fault_->pressBreak;
}

template <typename Result>
Result FaultySystem::Logged(Result result) {
  // Completes the record that Select added last, so one Select has to come before it, with no
  // other logged call between.
  log_.back().failed = result < 0;
  return result;
}

int FaultySystem::Open(const char* path, int flags, mode_t mode) {
  if (Select(CallKind::Open, path, flags)) return Logged(-fault_->error);
  const int fd = Logged(ReadingSystem::Open(path, flags, mode));
  if (fd >= 0) paths_[fd] = path;
  return fd;
}

long FaultySystem::Read(int fd, void* data, std::size_t size) {
  if (Select(CallKind::Read, PathOf(fd))) return Logged(static_cast<long>(-fault_->error));
  return Logged(ReadingSystem::Read(fd, data, size));
}

long FaultySystem::ReadAt(int fd, void* data, std::size_t size, off_t offset) {
  if (Select(CallKind::Read, PathOf(fd))) return Logged(static_cast<long>(-fault_->error));
  return Logged(ReadingSystem::ReadAt(fd, data, size, offset));
}

long FaultySystem::Write(int fd, const void* data, std::size_t size) {
  if (!Select(CallKind::Write, PathOf(fd))) return Logged(ReadingSystem::Write(fd, data, size));
  // The short write really runs and returns its count, so its record is injected but not failed.
  if (fault_->shortWrite) return Logged(ReadingSystem::Write(fd, data, size > 0 ? size - 1 : 0));
  return Logged(static_cast<long>(-fault_->error));
}

// A failing close still lets go of the descriptor, as the system does.
int FaultySystem::Close(int fd) {
  const bool fails = Select(CallKind::Close, PathOf(fd));
  // Forgotten after Select has used the path; the number may soon name another file.
  paths_.erase(fd);
  const int closed = ReadingSystem::Close(fd);
  return Logged(fails ? -fault_->error : closed);
}

}  // namespace zok::testing
