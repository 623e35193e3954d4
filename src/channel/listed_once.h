// The current directory listed once for a run of look-ups, at the first that
// needs the listing: after it, a name of the directory that the listing
// lacks is missing without a call of its own, and a look-up by letter case
// reads the listing again. Every other call goes on; where the directory
// cannot be listed, every call does. A look-up through it finds the
// directory as it was listed, so it serves look-ups made together, as one
// step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "system/forwarding_system.h"

namespace zok {

class ListedOnce final : public ForwardingSystem {
 public:
  using ForwardingSystem::ForwardingSystem;

  int PathStatus(const char* path, struct stat& info) override;
  int LinkStatus(const char* path, struct stat& info) override;
  int ListDirectory(const char* path, const std::function<void(const char* name)>& each) override;

 private:
  bool Missing(const char* path) const;

  enum class Listing : std::uint8_t { NotYet, Listed, Failed };
  Listing listing_ = Listing::NotYet;
  std::vector<std::string> entries_;
};

}  // namespace zok
