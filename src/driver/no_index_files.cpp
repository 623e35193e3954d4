#include <filesystem>
#include <system_error>

#include "driver/driver.h"

namespace zok {

std::string FirstFolderThere(std::initializer_list<std::string_view> folders) {
  for (std::string_view folder : folders) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return std::string(folder);
  }
  return {};
}

std::string NoIndexFilesLine(std::string_view folder, std::string_view advice) {
  std::string line = "no index files ZOK1977 to ZOK2000 in " + std::string(folder);
  if (!advice.empty()) line += "; " + std::string(advice);
  // The installed samples first; a build run where it was built knows the
  // source tree's too, which hold the same files.
  const std::string samples = FirstFolderThere({ZOK_SAMPLES_INSTALL_DIR,
#ifdef ZOK_SOURCE_SAMPLES_DIR
                                                ZOK_SOURCE_SAMPLES_DIR
#endif
  });
  if (!samples.empty()) line += "; sample index files are in " + samples;
  return line;
}

}  // namespace zok
