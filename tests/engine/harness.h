#pragma once
// Runs the whole program in-process on the headless backend, with its own
// settings store, install directory and window-lock directory.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/program.h"
#include "platform/backend/headless/headless_backend.h"

namespace kv::test {

class Harness {
 public:
  explicit Harness(int width = 1024, int height = 768);
  ~Harness();

  // Installs the generated set and records its path, as the installer does.
  void Install();
  void SetSetting(const std::string& key, const std::string& value);
  std::string Setting(const std::string& key) const;
  void RemoveSettings();

  // Starts the forms runtime and the program; Run calls Main.
  int Run(const std::string& commandLine);
  // Runs work at virtual time ms from inside the program's event handling.
  void At(uint64_t ms, std::function<void()> work);

  backend::HeadlessBackend& Backend() { return *backend_; }
  Program& Prog() { return *program_; }
  SaverState& State() { return program_->saver; }
  const std::filesystem::path& InstallDir() const { return installDir_; }
  // Texts of the message boxes shown so far.
  std::vector<std::string> MessageTexts() const;

  // Starts the runtime and a program without running Main (for procedure tests).
  void Start();

 private:
  std::filesystem::path root_, installDir_;
  std::unique_ptr<backend::HeadlessBackend> backend_;
  std::unique_ptr<Program> program_;
  bool started_ = false;
  struct Pending;
  std::unique_ptr<Pending> pending_;
};

}  // namespace kv::test
