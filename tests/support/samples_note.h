// What a folder without index files is told of the sample index files in
// this build: the installed folder where it is there, else the source
// tree's where the build knows it.
#pragma once

#include <string>

namespace zok::testing {

// "; sample index files are in " and the folder, or nothing when this build
// knows of no folder that is there.
std::string SamplesNote();

}  // namespace zok::testing
