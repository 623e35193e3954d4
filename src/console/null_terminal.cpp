/*
 * Ends a wait for a key with a logic_error instead of blocking.
 */
#include "console/null_terminal.h"

#include <stdexcept>

namespace zok {

Keystroke NullTerminal::WaitKey(const Screen&) {
  throw std::logic_error("a wait for a key without a terminal");
}

}  // namespace zok
