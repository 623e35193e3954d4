// What the terminfo entry of the terminal says, for the files of this folder.
#pragma once

namespace zok {

// True when the current terminfo entry has this string capability, not empty.
bool HasStringCapability(const char* name);

}  // namespace zok
