/*
 * Stands in front of another System and passes file calls through Select, which logs them and
 * picks an armed fault, and Run, which makes the call or fails it and completes the log entry. The
 * paths noted at each open let calls that get only a descriptor be matched by path. Windows with
 * unreadable bytes are handed out as copies, which Unmap and MappedReadError know by address. The
 * mutex protecting the shared tables is let go while Run makes the call.
 */
#include "support/fault_injector.h"

#include <fcntl.h>

#include <algorithm>

#include "system/break_flag.h"

namespace zok::testing {

FaultInjector::FaultInjector(System& next, std::optional<Fault> fault) : ForwardingSystem(next) {
  if (fault) Arm(*fault);
}

// Matches count from here on: an nth of 2 means the second matching call after arming.
void FaultInjector::Arm(const Fault& fault) {
  const std::lock_guard lock(mutex_);
  armed_.push_back({fault});
}

bool FaultInjector::Hit() const {
  const std::lock_guard lock(mutex_);
  return hits_ > 0;
}

long FaultInjector::Calls(CallKind kind) const {
  const std::lock_guard lock(mutex_);
  return calls_[static_cast<std::size_t>(kind)];
}

std::string FaultInjector::PathOf(int fd) const {
  const std::lock_guard lock(mutex_);
  const auto found = paths_.find(fd);
  return found != paths_.end() ? found->second : std::string();
}

FaultInjector::Selected FaultInjector::Select(CallKind kind, const std::string& path, int flags, off_t offset) {
  const std::lock_guard lock(mutex_);
  ++calls_[static_cast<std::size_t>(kind)];
  log_.push_back({kind, path, flags, offset});
  const Selected none{nullptr, log_.size() - 1, path};
  for (Armed& armed : armed_) {
    const Fault& fault = armed.fault;
    if (fault.kind != kind || path.find(fault.pathPart) == std::string::npos) continue;
    // Faults behind the one that hits do not count the call: two faults armed alike with nth 1 hit
    // the first and the second matching call.
    ++armed.matches;
    if (fault.nth != EveryCall && armed.matches != fault.nth) continue;
    ++hits_;
    log_.back().injected = true;
    return {&fault, none.record, path};
  }
  return none;
}

template <typename Call>
long FaultInjector::Run(const Selected& selected, Call call) {
  const Fault* fault = selected.fault;
  if (fault != nullptr && fault->effect == Effect::CtrlBreak) RequestBreak();
  const bool fails = fault != nullptr && fault->effect == Effect::Error;
  // An error takes the place of the call, which is not made; the caller gets the number negated,
  // -EIO by default.
  const long result = fails ? -fault->error : static_cast<long>(call());
  {
    const std::lock_guard lock(mutex_);
    // Found by index, since other threads may have added entries, and so moved the log, during the
    // call.
    log_[selected.record].result = result;
  }
  if (fault != nullptr && fault->effect == Effect::Cut) CutFile(selected.path, fault->bytes);
  return result;
}

// As another program would: through a descriptor of its own, and only shorter.
void FaultInjector::CutFile(const std::string& path, std::size_t length) {
  // Through next(), so the cut itself is neither logged nor counted nor hit by a fault.
  const int fd = next().Open(path.c_str(), O_WRONLY, 0);
  if (fd < 0) return;
  struct stat info;
  // Truncate could also lengthen a file, so one of 10 bytes with a cut to 20 is left alone.
  if (next().Status(fd, info) == 0 && static_cast<std::size_t>(info.st_size) > length)
    next().Truncate(fd, static_cast<off_t>(length));
  next().Close(fd);
}

int FaultInjector::Open(const char* path, int flags, mode_t mode) {
  const auto fd = static_cast<int>(
      Run(Select(CallKind::Open, path, flags), [&] { return ForwardingSystem::Open(path, flags, mode); }));
  // Locked only after Run, which takes the same mutex itself.
  const std::lock_guard lock(mutex_);
  if (fd >= 0) paths_[fd] = path;
  return fd;
}

long FaultInjector::Read(int fd, void* data, std::size_t size) {
  return Run(Select(CallKind::Read, PathOf(fd)), [&] { return ForwardingSystem::Read(fd, data, size); });
}

long FaultInjector::ReadAt(int fd, void* data, std::size_t size, off_t offset) {
  return Run(Select(CallKind::Read, PathOf(fd)), [&] { return ForwardingSystem::ReadAt(fd, data, size, offset); });
}

long FaultInjector::Write(int fd, const void* data, std::size_t size) {
  const Selected selected = Select(CallKind::Write, PathOf(fd));
  const Fault* fault = selected.fault;
  std::size_t stored = size;
  if (fault != nullptr && fault->effect == Effect::ShortWrite) stored = size > 0 ? size - 1 : 0;
  // With a limit of 4, a write of 10 bytes passes on 4, and the caller sees the result of that
  // smaller write.
  if (fault != nullptr && fault->effect == Effect::WriteLimit) stored = std::min(size, fault->bytes);
  return Run(selected, [&] { return ForwardingSystem::Write(fd, data, stored); });
}

// A failing close still lets go of the descriptor, as the host's does.
int FaultInjector::Close(int fd) {
  const Selected selected = Select(CallKind::Close, PathOf(fd));
  {
    const std::lock_guard lock(mutex_);
    // Before the real close, since from then on the host may give the number to another thread's
    // Open, whose entry would be lost.
    paths_.erase(fd);
  }
  const int closed = ForwardingSystem::Close(fd);
  return static_cast<int>(Run(selected, [&] { return closed; }));
}

long FaultInjector::Map(int fd, off_t offset, std::size_t size, const char*& data) {
  const Selected selected = Select(CallKind::Map, PathOf(fd), 0, offset);
  const Fault* fault = selected.fault;
  const long mapped = Run(selected, [&] { return ForwardingSystem::Map(fd, offset, size, data); });
  const std::lock_guard lock(mutex_);
  if (fault != nullptr && fault->effect == Effect::Unreadable && static_cast<std::size_t>(mapped) > fault->bytes) {
    // With 100 bytes mapped and a fault at 40, the copy keeps bytes 0 to 39 and reads as zeros
    // from 40 to 99; the real address is kept for Unmap.
    UnreadableWindow& copy = unreadable_.emplace_back(UnreadableWindow{data, std::string(data, static_cast<std::size_t>(mapped)), fault->error});
    std::fill(copy.bytes.begin() + static_cast<long>(std::min(copy.bytes.size(), fault->bytes)), copy.bytes.end(), '\0');
    data = copy.bytes.data();
  }
  return mapped;
}

void FaultInjector::Unmap(const char* data, std::size_t size) {
  const std::lock_guard lock(mutex_);
  const auto copy = std::find_if(unreadable_.begin(), unreadable_.end(),
                                 [&](const UnreadableWindow& window) { return window.bytes.data() == data; });
  if (copy == unreadable_.end()) return ForwardingSystem::Unmap(data, size);
  ForwardingSystem::Unmap(copy->window, size);
  unreadable_.erase(copy);
}

int FaultInjector::MappedReadError(const char* data) {
  const std::lock_guard lock(mutex_);
  for (const UnreadableWindow& window : unreadable_) {
    // An address anywhere in the copy answers with the error, its readable start included.
    if (data >= window.bytes.data() && data < window.bytes.data() + window.bytes.size()) return window.error;
  }
  return ForwardingSystem::MappedReadError(data);
}

int FaultInjector::TempFile() {
  const auto fd = static_cast<int>(Run(Select(CallKind::TempFile, ""), [&] { return ForwardingSystem::TempFile(); }));
  const std::lock_guard lock(mutex_);
  if (fd >= 0) paths_[fd] = "";
  return fd;
}

int FaultInjector::Spool(int fd) {
  // The descriptor keeps its entry in paths_, which only Close takes out.
  return static_cast<int>(Run(Select(CallKind::Spool, PathOf(fd)), [&] { return ForwardingSystem::Spool(fd); }));
}

}  // namespace zok::testing
