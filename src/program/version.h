// The program's version, as the title box and --version show it. The build
// passes the project's version, so the package and the program agree.
#pragma once

#include <string_view>

namespace zok {

inline constexpr std::string_view ProgramVersion = "V " ZOK_VERSION;

}  // namespace zok
