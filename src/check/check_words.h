// The pieces of the checker's reports that name files and give commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zok {

// A file name as one word of a shell command, typed back as it is: plain,
// in single quotes, or, with codes that would act on a terminal, in $'...'
// with them escaped. A name that begins with - gets ./ before it.
std::string ShellWord(std::string_view name);

// How to mend one kind of problem, on the line below it.
std::string MendLine(std::string_view how);

// The bytes of an index line in double quotes, every byte beyond printable
// ASCII escaped, and a double quote as \".
std::string Quoted(std::string_view bytes);

// A result code as "error 005, access denied or not a plain file".
std::string ErrorText(std::uint16_t code);

}  // namespace zok
