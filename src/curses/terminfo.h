// What the terminfo entry of the terminal says, for the files of this folder.
#pragma once

#include <string_view>

namespace zok {

// The string capability of the current terminfo entry; empty when it has none.
std::string_view StringCapability(const char* name);

// True when the current terminfo entry has this string capability, not empty.
bool HasStringCapability(const char* name);

}  // namespace zok
