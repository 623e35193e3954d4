// A fresh working directory for one run of the program, holding copies of
// some sample index files, removed at the end of the test.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace zok::terminal_test {

class ProgramDir {
 public:
  explicit ProgramDir(std::span<const std::string_view> indexFiles);
  ~ProgramDir();
  ProgramDir(const ProgramDir&) = delete;
  ProgramDir& operator=(const ProgramDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string Read(std::string_view name) const;
  void Write(std::string_view name, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

// The built program, to be started in a ProgramDir.
std::string ProgramPath();
// The built index checker.
std::string CheckerPath();

}  // namespace zok::terminal_test
