// The scratch folder of a fuzzing process that works on the host's files:
// made at start-up as the current directory, emptied before every input,
// removed at the end.
#pragma once

#include <string>
#include <string_view>

namespace zok::fuzz {

// The paths on the command line (corpus folders, files, the artifact prefix)
// are made absolute first, since they are read after the move.
void EnterScratchFolder(int* argc, char*** argv);
// Removes everything that the last input left in the folder.
void EmptyScratchFolder();
void WriteFile(const std::string& name, std::string_view bytes);
// The whole file; empty when it does not exist.
std::string ReadFile(const std::string& name);

}  // namespace zok::fuzz
