/*
 * Puts switchable errors in front of the calls of the system below: a nonzero error number comes
 * back negated, and the real call is not made.
 */
#include "support/fault_system.h"

namespace zok::testing {

int FaultSystem::Open(const char* path, int flags, mode_t mode) {
  return openError != 0 ? -openError : ReadingSystem::Open(path, flags, mode);
}

long FaultSystem::Read(int fd, void* data, std::size_t size) {
  return readError != 0 ? -readError : ReadingSystem::Read(fd, data, size);
}

long FaultSystem::Write(int fd, const void* data, std::size_t size) {
  if (writeError != 0) return -writeError;
  return ReadingSystem::Write(fd, data, size < writeLimit ? size : writeLimit);
}

int FaultSystem::TempFile() {
  // Counted before the error is looked at, so failed attempts count too.
  ++tempFiles;
  return tempFileError != 0 ? -tempFileError : ReadingSystem::TempFile();
}

// Reads the job from its start, as the spooler would.
int FaultSystem::Spool(int fd) {
  if (spoolError != 0) return -spoolError;
  std::string job;
  char block[4096];
  // The length read so far is the next offset, wherever the writes left the descriptor's position.
  for (long got; (got = ReadingSystem::ReadAt(fd, block, sizeof block, static_cast<off_t>(job.size()))) > 0;)
    job.append(block, static_cast<std::size_t>(got));
  jobs.push_back(job);
  return 0;
}

}  // namespace zok::testing
