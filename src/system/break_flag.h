// Ctrl-Break arrives asynchronously (as a signal) and only sets this flag;
// the console acts on it at its next key read or screen output.
#pragma once

namespace zok {

// How long a blocked wait sleeps before it looks at the flag again.
inline constexpr int WaitSliceMs = 50;

// Sets the flag; safe in a signal handler.
void RequestBreak();
// True while a break waits to be acted upon.
bool BreakRequested();
// Takes the flag down once the break is acted upon.
void ClearBreak();

}  // namespace zok
