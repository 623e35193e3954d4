// Whole sessions in-process: a scratch folder of index files as the current
// directory, scripted keys, and the program run to its stop.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "console/program_stop.h"
#include "console/scripted_terminal.h"
#include "program/context.h"
#include "support/screen_log.h"
#include "system/host_system.h"

namespace zok::testing {

// A folder that is the current directory while the object lives.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Index lines joined with CR LF, each ended.
std::string IndexFile(std::initializer_list<std::string> lines);

class Session {
 public:
  explicit Session(const std::map<std::string, std::string>& files = {}, System* system = nullptr);

  ScratchFolder folder;
  ScriptedTerminal keys;
  // Sits between the program and the keys; records only when asked.
  ScreenLog log{keys};
  Settings settings;

  // Runs the program until it stops.
  ProgramStop Run();
  Context& context() { return *context_; }
  const Screen& screen() const { return context_->console.screen(); }
  std::string ScreenText() const;
  std::string Row(int row) const;

 private:
  HostSystem host_;
  System* system_;
  std::unique_ptr<Context> context_;
};

}  // namespace zok::testing
