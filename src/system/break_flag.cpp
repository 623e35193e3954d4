#include "system/break_flag.h"

#include <atomic>

namespace zok {
namespace {
// Atomic: the searching threads of a command-line search look at it too.
std::atomic<bool> breakFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set in a signal handler");
}  // namespace

void RequestBreak() { breakFlag.store(true); }
bool BreakRequested() { return breakFlag.load(); }
void ClearBreak() { breakFlag.store(false); }

}  // namespace zok
