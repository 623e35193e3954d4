/*
 * Makes a uniquely named directory under the system's temporary path, fills it with sample files
 * and deletes it together with the object.
 */
#include "program_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zok::terminal_test {

ProgramDir::ProgramDir(std::span<const std::string_view> indexFiles) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zok-terminal-XXXXXX").string();
  // mkdtemp replaces the six X in place, so the pattern then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
  for (std::string_view name : indexFiles)
    std::filesystem::copy_file(std::filesystem::path(ZOK_SAMPLES_DIR) / name, path_ / name);
}

ProgramDir::~ProgramDir() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ProgramDir::Read(std::string_view name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void ProgramDir::Write(std::string_view name, std::string_view text) const {
  std::ofstream(path_ / name, std::ios::binary) << text;
}

std::string ProgramPath() { return ZOK_PROGRAM; }

std::string CheckerPath() { return ZOK_CHECKER; }

}  // namespace zok::terminal_test
