// Hooks a test can set on the calls of any system, to watch the program's
// file steps or to change the file system under it at a chosen moment.
#pragma once

#include <functional>
#include <string>

#include "system/forwarding_system.h"

namespace zok::testing {

class HookedSystem final : public ForwardingSystem {
 public:
  using ForwardingSystem::ForwardingSystem;

  // Runs before every open, with the host path and the open flags.
  std::function<void(const std::string& path, int flags)> beforeOpen;
  // Takes the place of the unlink passed on when set.
  std::function<int(const std::string& path)> unlink;

  int Open(const char* path, int flags, mode_t mode) override {
    if (beforeOpen) beforeOpen(path, flags);
    return ForwardingSystem::Open(path, flags, mode);
  }
  int Unlink(const char* path) override { return unlink ? unlink(path) : ForwardingSystem::Unlink(path); }
};

}  // namespace zok::testing
