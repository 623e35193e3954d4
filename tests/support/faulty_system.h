// A system that makes one chosen call fail: the Nth call of one kind on a
// file whose path holds a pattern (the report file, an index file, the
// printer file). Every call on a file is logged, so that a test can tell what
// the program had done before the fault.
#pragma once

#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/read_paths.h"

namespace zok::testing {

enum class CallKind : std::uint8_t { Open, Read, Write, Close };

struct Fault {
  CallKind kind = CallKind::Open;
  std::string pathPart;  // the call is on a file whose path holds this
  int nth = 1;           // which of the matching calls is hit, from 1
  int error = EIO;       // the error number that call fails with
  // Instead of an error: a write that stores one byte fewer than given, or
  // a call that succeeds while Ctrl-Break is pressed.
  bool shortWrite = false;
  bool pressBreak = false;
};

struct CallRecord {
  CallKind kind;
  std::string path;
  int flags = 0;         // of an open
  bool failed = false;   // the call returned an error
  bool injected = false; // the call was the fault
};

class FaultySystem final : public ReadingSystem {
 public:
  // Without a fault the calls only go to the log; files are read, never mapped.
  FaultySystem(System& next, std::optional<Fault> fault);

  // True once the chosen call was made (and hit).
  bool Hit() const { return hit_; }
  const std::vector<CallRecord>& Log() const { return log_; }

  int Open(const char* path, int flags, mode_t mode) override;
  long Read(int fd, void* data, std::size_t size) override;
  long ReadAt(int fd, void* data, std::size_t size, off_t offset) override;
  long Write(int fd, const void* data, std::size_t size) override;
  int Close(int fd) override;

 private:
  // Logs the call; true when it is the one to hit.
  bool Select(CallKind kind, const std::string& path, int flags = 0);
  // Finishes the log entry of the last call with its result.
  template <typename Result>
  Result Logged(Result result);
  std::string PathOf(int fd) const;

  std::optional<Fault> fault_;
  int matches_ = 0;
  bool hit_ = false;
  std::map<int, std::string> paths_;
  std::vector<CallRecord> log_;
};

}  // namespace zok::testing
