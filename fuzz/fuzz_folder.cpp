/*
 * Keeps one scratch folder per process, whose path is held in a function's static and shared by
 * the calls that empty it, write to it and read from it. EnterScratchFolder must run first, since
 * until then that path is empty.
 */
#include "fuzz_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "harness.h"

namespace zok::fuzz {
namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
}

std::string Absolute(const std::string& path) {
  return path.empty() || path.front() == '/' ? path : (std::filesystem::current_path() / path).string();
}

// Started in /work, "corpus" becomes "/work/corpus" and "-artifact_prefix=out/" becomes
// "-artifact_prefix=/work/out/"; other options stay as they are.
std::string AbsoluteArgument(const std::string& argument) {
  constexpr std::string_view Prefix = "-artifact_prefix=";
  if (argument.starts_with(Prefix)) return std::string(Prefix) + Absolute(argument.substr(Prefix.size()));
  return argument.starts_with("-") ? argument : Absolute(argument);
}

void MakePathsAbsolute(int* argc, char*** argv) {
  // Static, because argv points into these strings after the return; they must not change once the
  // pointers are taken.
  static std::vector<std::string> arguments;
  static std::vector<char*> pointers;
  arguments.assign(*argv, *argv + *argc);
  for (std::size_t k = 1; k < arguments.size(); ++k) arguments[k] = AbsoluteArgument(arguments[k]);
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  *argv = pointers.data();
}

}  // namespace

void EnterScratchFolder(int* argc, char*** argv) {
  MakePathsAbsolute(argc, argv);
  char name[] = "/tmp/zok-fuzz-XXXXXX";
  if (::mkdtemp(name) == nullptr) Fail("cannot make the scratch folder");
  Folder() = name;
  std::filesystem::current_path(Folder());
  // Registered after the first call of Folder(), so that at exit the removal runs before the
  // static path is destroyed.
  std::atexit(RemoveFolder);
}

void EmptyScratchFolder() {
  // Only the entries go: the folder itself is the current directory and must stay.
  for (const auto& entry : std::filesystem::directory_iterator(Folder())) std::filesystem::remove_all(entry.path());
}

void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream(Folder() / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(Folder() / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace zok::fuzz
