// The program's version. The build writes it from CHANGELOG.md and git, so
// the package, the manual pages and the program agree.
#pragma once

#include <string_view>

namespace zok {

// This build's version as --version shows it: "V 3.6.0" for a release,
// "V 3.6.0~dev+g1a2b3c4" on the way to it, "V 3.6.0+2.g1a2b3c4" after it.
extern const std::string_view ProgramVersion;
// The number of the last release, as the title box shows it: "V 3.5.0".
extern const std::string_view TitleVersion;

}  // namespace zok
