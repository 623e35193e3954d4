/*
 * Looks for the install folder on each call; the source folder, when compiled in, is named without
 * a check on disk.
 */
#include "support/samples_note.h"

#include <filesystem>

namespace zok::testing {

std::string SamplesNote() {
  std::string folder;
  if (std::filesystem::is_directory(ZOK_SAMPLES_INSTALL_DIR)) {
    folder = ZOK_SAMPLES_INSTALL_DIR;
  } else {
#ifdef ZOK_SOURCE_SAMPLES_DIR
    folder = ZOK_SOURCE_SAMPLES_DIR;
#endif
  }
  return folder.empty() ? "" : "; sample index files are in " + folder;
}

}  // namespace zok::testing
