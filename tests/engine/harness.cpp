/*
 * Runs the program in-process against a headless backend inside a throwaway temp directory whose
 * config and runtime folders are set as XDG_CONFIG_HOME and XDG_RUNTIME_DIR. Start starts the
 * forms runtime once and creates the Program. Run and At both call it first. At uses one-shot
 * timers on a single hidden form to run test code at a virtual time. The destructor takes things
 * down in reverse order and resets the fault injectors and error state shared between tests.
 */
#include "tests/engine/harness.h"

#include <unistd.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "engine/reports.h"
#include "platform/ddraw/ddraw.h"
#include "platform/dsound/dsound.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/settings/settings.h"

namespace kv::test {

namespace fs = std::filesystem;

// One hidden form whose timers run test code inside the program's event
// loop, a timer for each piece of work (one form each would cost a window
// image apiece, and every yield looks at every form).
struct Harness::Pending {
  class Probe : public forms::Form {};
  forms::FormSlot<Probe> form;
  std::vector<std::unique_ptr<forms::Timer>> timers;  // destroyed before the form
};

Harness::Harness(int width, int height) {
  std::random_device rd;
  // The pid plus a random number keeps parallel test processes and repeated harnesses from sharing
  // a directory.
  root_ = fs::temp_directory_path() /
          ("kv_engine_" + std::to_string(::getpid()) + "_" + std::to_string(rd()));
  fs::create_directories(root_ / "config");
  fs::create_directories(root_ / "runtime");
  ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
  installDir_ = root_ / "install";
  backend_ = std::make_unique<backend::HeadlessBackend>(width, height);
  dd::Faults::Reset();
  ds::Faults::Reset();
}

Harness::~Harness() {
  // The timers and their form go before the program, and forms::Shutdown runs only if Init was
  // called.
  pending_.reset();
  program_.reset();
  if (started_) forms::Shutdown();
  rt::ResetErrorState();
  dd::Faults::Reset();
  ds::Faults::Reset();
  std::error_code ec;
  // Removal errors go into ec and are ignored, so cleanup never throws from the destructor.
  fs::remove_all(root_, ec);
}

void Harness::Install() {
  fs::create_directories(installDir_);
  fs::copy(KV_INSTALLSET, installDir_,
           fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  // The stored path ends in "/", as Path is recorded here.
  SetSetting("Path", installDir_.string() + "/");
}

void Harness::SetSetting(const std::string& key, const std::string& value) {
  settings::SaveSetting(kSettingsApp, kSettingsSection, key, value);
}

std::string Harness::Setting(const std::string& key) const {
  return settings::GetSetting(kSettingsApp, kSettingsSection, key);
}

void Harness::RemoveSettings() { fs::remove_all(root_ / "config" / "kravexsaver"); }

void Harness::Start() {
  if (started_) return;
  forms::Init(backend_.get());
  started_ = true;
  program_ = std::make_unique<Program>();
}

int Harness::Run(const std::string& commandLine) {
  Start();
  return program_->Run(commandLine);
}

void Harness::At(uint64_t ms, std::function<void()> work) {
  Start();
  if (!pending_) pending_ = std::make_unique<Pending>();
  auto& timer = *pending_->timers.emplace_back(std::make_unique<forms::Timer>(*pending_->form));
  const uint64_t now = backend_->Now();
  // The delay counts from the current virtual time, and a time already reached still fires after 1
  // ms.
  timer.SetInterval(static_cast<uint32_t>(ms > now ? ms - now : 1));
  // The captured reference stays valid as timers grows because each Timer lives in its own
  // unique_ptr. Disabling the timer first makes the work run once.
  timer.onTimer = [&timer, work] {
    timer.SetEnabled(false);
    work();
  };
  timer.SetEnabled(true);
  // Keeps the time limit from ending the run before the work is due.
  backend_->KeepAliveUntil(ms);
}

std::vector<std::string> Harness::MessageTexts() const {
  std::vector<std::string> texts;
  for (const auto& box : backend_->MessageBoxes()) texts.push_back(box.text);
  return texts;
}

}  // namespace kv::test
