// Ctrl-Break arrives asynchronously (as a signal) and only sets this flag;
// the console acts on it at its next key read or screen output.
#pragma once

namespace zok {

void RequestBreak();
bool BreakRequested();
void ClearBreak();

}  // namespace zok
