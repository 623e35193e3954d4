// What every fuzz target shares: the failure that libFuzzer reports with the
// input saved, the bytes of the input taken one by one, the characters that
// line input lets through, and the one program context of the process.
#pragma once

#include <cstdint>
#include <string_view>

#include "program/context.h"

namespace zok::fuzz {

// Stops the process with a message: a libFuzzer crash with the input saved.
[[noreturn]] void Fail(std::string_view what);

// The next byte of the input, taken off its front; 0 once it is used up.
std::uint8_t Take(std::string_view& data);

// A byte as a typed character: line input takes none below 32.
char Typed(std::uint8_t c);

// The context for the next input, made anew in the place of the last one.
Context& FreshContext(Terminal& terminal, System& system, const Settings& settings);

}  // namespace zok::fuzz
