/*
 * Keeps one flag, so repeated breaks before a clear count as one.
 */
#include "console/break_flag.h"

#include <csignal>

namespace zok {
namespace {
volatile std::sig_atomic_t breakFlag = 0;
}

void RequestBreak() { breakFlag = 1; }
bool BreakRequested() { return breakFlag != 0; }
void ClearBreak() { breakFlag = 0; }

}  // namespace zok
