#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace zok::fuzz {

void Fail(std::string_view what) {
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

std::uint8_t Take(std::string_view& data) {
  if (data.empty()) return 0;
  const auto byte = static_cast<std::uint8_t>(data.front());
  data.remove_prefix(1);
  return byte;
}

char Typed(std::uint8_t c) { return static_cast<char>(c < 32 ? c + 32 : c); }

Context& FreshContext(Terminal& terminal, System& system, const Settings& settings) {
  // Kept for the whole process: allocating its 364 KiB (five 64 KiB channel
  // buffers and the found list) for each input cost more than a short session.
  static std::optional<Context> context;
  context.emplace(terminal, system, settings);
  return *context;
}

}  // namespace zok::fuzz

// An input makes many small allocations that live no longer than it: a small
// quarantine still catches a use after free within an input, and short
// allocation stacks keep each allocation cheap.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
  return "quarantine_size_mb=16:malloc_context_size=5";
}
