// The print spooler's stand-in over any system: each job handed over is read
// from its start, as the spooler would read it, and kept instead of printed.
#pragma once

#include <string>
#include <vector>

#include "system/forwarding_system.h"

namespace zok::testing {

class JobCatcher final : public ForwardingSystem {
 public:
  using ForwardingSystem::ForwardingSystem;

  // Every job handed over, in order.
  std::vector<std::string> jobs;

  // Whether the stand-in is found on the path, as the spooler would be.
  bool onPath = true;
  bool SpoolerFound() override { return onPath; }

  int Spool(int fd) override {
    std::string job;
    char block[4096];
    long got = 0;
    while ((got = ReadAt(fd, block, sizeof block, static_cast<off_t>(job.size()))) > 0)
      job.append(block, static_cast<std::size_t>(got));
    if (got < 0) return static_cast<int>(got);
    jobs.push_back(job);
    return 0;
  }
};

}  // namespace zok::testing
