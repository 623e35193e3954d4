/*
 * Gives a test its own current directory and runs the program there in-process. A Session writes
 * the index files on construction but makes the Context only in Run, so the screen readers need a
 * Run before them. The Context is destroyed first and the folder last, by member order.
 */
#include "support/session.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "driver/driver.h"
#include "system/break_flag.h"

namespace zok::testing {

ScratchFolder::ScratchFolder() : previous_(std::filesystem::current_path()) {
  static std::atomic<int> counter{0};
  // The process id keeps concurrent test processes apart, the counter the folders within one:
  // process 812 gets zok-test-812-0, then zok-test-812-1.
  path_ = std::filesystem::temp_directory_path() /
          ("zok-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  std::filesystem::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  // A test may have taken permissions away; without write and search rights the owner could not
  // delete the entries.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string ScratchFolder::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool ScratchFolder::Exists(const std::string& name) const {
  std::error_code ignored;
  // Looks at the link itself, so a symbolic link whose target is gone still counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path_ / name, ignored));
}

std::string IndexFile(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

Session::Session(const std::map<std::string, std::string>& files, System* system)
    : system_(system != nullptr ? system : &host_) {
  for (const auto& [name, bytes] : files) folder.Write(name, bytes);
  ClearBreak();
}

ProgramStop Session::Run() {
  context_ = std::make_unique<Context>(log, *system_, settings);
  return RunProgram(*context_);
}

std::string Session::ScreenText() const { return zok::ScreenText(screen()); }

std::string Session::Row(int row) const { return RowText(screen(), row); }

}  // namespace zok::testing
