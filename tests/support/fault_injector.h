// Faults injected into the calls that reach any system, for the tests and
// the fuzz targets alike: the chosen calls of one kind, on a file whose path
// holds a pattern (the report file, an index file, the printer file), fail
// with an error, store fewer bytes than given, run while Ctrl-Break is
// pressed, or are followed by another program cutting their file short.
// Every call is logged with its file and result, so that a test can tell
// what the program had done before the fault. Threads may share one: the
// calls of each file count and fail as in one thread.
#pragma once

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "system/forwarding_system.h"

namespace zok::testing {

// A read of a file at an offset is a Read too.
enum class CallKind : std::uint8_t { Open, Read, Write, Close, Map, TempFile, Spool };
inline constexpr std::size_t CallKinds = 7;

// What a chosen call does instead of its work.
enum class Effect : std::uint8_t {
  Error,       // fails with the error number
  ShortWrite,  // a write stores one byte fewer than given
  WriteLimit,  // a write stores at most `bytes` bytes
  CtrlBreak,   // runs, and succeeds, while Ctrl-Break is pressed
  Cut,         // runs; then another program cuts its file to `bytes` bytes
  // A window is mapped, but its bytes from `bytes` into it on (if it has
  // any) cannot be read, as on a failing disk: they read as zeros, and
  // MappedReadError says the error. The window is a copy, which no longer
  // follows its file.
  Unreadable,
};

// The nth of a fault that hits every matching call.
inline constexpr int EveryCall = 0;

struct Fault {
  CallKind kind = CallKind::Open;
  std::string pathPart = {};  // the call is on a file whose path holds this ("": any)
  int nth = 1;           // which of the matching calls is hit, from 1, or EveryCall
  Effect effect = Effect::Error;
  int error = EIO;
  std::size_t bytes = 0;  // of a write limit or a cut
};

struct CallRecord {
  CallKind kind;
  std::string path;       // empty for a job file, which has no name
  int flags = 0;          // of an open
  off_t offset = 0;       // of a map
  long result = 0;        // what the call returned
  bool injected = false;  // a fault hit the call
  std::thread::id thread = std::this_thread::get_id();  // the thread that made it
};

class FaultInjector final : public ForwardingSystem {
 public:
  // Without a fault the calls only go to the log.
  explicit FaultInjector(System& next, std::optional<Fault> fault = std::nullopt);

  // Arms one more fault; a call is hit by the first armed fault it matches.
  void Arm(const Fault& fault);
  // Takes every fault away.
  void Disarm() { armed_.clear(); }
  // True once some fault hit a call.
  bool Hit() const;
  // Read once the calls are over.
  const std::vector<CallRecord>& Log() const { return log_; }
  long Calls(CallKind kind) const;

  int Open(const char* path, int flags, mode_t mode) override;
  long Read(int fd, void* data, std::size_t size) override;
  long ReadAt(int fd, void* data, std::size_t size, off_t offset) override;
  long Write(int fd, const void* data, std::size_t size) override;
  int Close(int fd) override;
  long Map(int fd, off_t offset, std::size_t size, const char*& data) override;
  void Unmap(const char* data, std::size_t size) override;
  int MappedReadError(const char* data) override;
  int TempFile() override;
  int Spool(int fd) override;

 private:
  struct Armed {
    Fault fault;
    int matches = 0;
  };
  // The copy handed over in place of a window that cannot be read in part.
  struct UnreadableWindow {
    const char* window;
    std::string bytes;
    int error;
  };

  // A logged call and the fault that hits it, if any.
  struct Selected {
    const Fault* fault;
    std::size_t record;
    std::string path;
  };
  // Logs the call; the fault that hits it, if any.
  Selected Select(CallKind kind, const std::string& path, int flags = 0, off_t offset = 0);
  // The call's result, or the fault's in its place; logged. The call runs
  // outside the lock, since it may wait.
  template <typename Call>
  long Run(const Selected& selected, Call call);
  void CutFile(const std::string& path, std::size_t length);
  std::string PathOf(int fd) const;

  mutable std::mutex mutex_;

  std::vector<Armed> armed_;
  int hits_ = 0;
  std::array<long, CallKinds> calls_{};
  std::map<int, std::string> paths_;
  std::vector<CallRecord> log_;
  std::list<UnreadableWindow> unreadable_;  // a list: the copies stay where they are
};

}  // namespace zok::testing
