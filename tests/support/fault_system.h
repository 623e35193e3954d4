// Faults a test can switch on in the calls of any system, files read and
// never mapped, and the printer jobs that would go to the spooler kept
// instead of printed.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "support/read_paths.h"

namespace zok::testing {

class FaultSystem : public ReadingSystem {
 public:
  using ReadingSystem::ReadingSystem;

  // Error numbers the calls fail with; 0 lets the real call run.
  int openError = 0;
  int readError = 0;
  int writeError = 0;
  int tempFileError = 0;
  int spoolError = 0;
  // The most bytes one write stores; a disk that fills up stores fewer.
  std::size_t writeLimit = std::numeric_limits<std::size_t>::max();

  // Every job handed to the spooler, in order.
  std::vector<std::string> jobs;
  int tempFiles = 0;

  int Open(const char* path, int flags, mode_t mode) override;
  long Read(int fd, void* data, std::size_t size) override;
  long Write(int fd, const void* data, std::size_t size) override;
  int TempFile() override;
  int Spool(int fd) override;
};

}  // namespace zok::testing
