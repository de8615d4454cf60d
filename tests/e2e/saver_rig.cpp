/*
 * Gives each end-to-end test a private folder and runs the saver program inside it. Prepare must
 * come first: it recreates the folder, installs the set into it, writes the settings file and sets
 * dir_, from which File and Env build every path. Reference runs the program headless from a
 * script of timed shots and loads the pictures, while Start launches it on a real display with its
 * output in a log.
 */
#include "tests/e2e/saver_rig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/gdi/gdi.h"

namespace kv::e2e {
namespace fs = std::filesystem;
namespace {

constexpr int kInstallMs = 60000;
constexpr int kHeadlessMs = 60000;
constexpr const char* kIniName = "Unofficial Kravex Screen Saver.ini";

// Stores the message and returns false, so callers can end with return Fail(...).
bool Fail(std::string* why, const std::string& message) {
  *why = message;
  return false;
}

}  // namespace

bool SaverRig::Prepare(const std::string& name, const std::string& settings, std::string* why) {
  dir_ = std::string(KV_E2E_WORK) + "/" + name;
  std::error_code ec;
  fs::remove_all(dir_, ec);
  fs::create_directories(dir_ + "/config/kravexsaver", ec);
  fs::create_directories(dir_ + "/runtime", ec);
  fs::create_directories(dir_ + "/data", ec);
  ::chmod((dir_ + "/runtime").c_str(), 0700);
  if (ec) return Fail(why, "cannot make " + dir_ + ": " + ec.message());
  const std::string set = dir_ + "/set";
  // The installer runs under the same environment as the program, limited to kInstallMs, with its
  // output in install.log; any nonzero exit fails.
  if (RunToEnd({KV_INSTALL_BINARY, set}, Env(), kInstallMs, File("install.log")) != 0)
    return Fail(why, "the installer failed, see " + File("install.log"));
  // Written as the installer and the settings dialog would leave it.
  std::ofstream ini(dir_ + "/config/kravexsaver/" + kIniName, std::ios::trunc);
  ini << "[Preferences]\nPath=" << set << "/\n" << settings;
  // True when every write reached the file; otherwise Fail fills why and the result is false.
  return static_cast<bool>(ini) || Fail(why, "cannot write the settings");
}

Environment SaverRig::Env() const {
  return {{"XDG_CONFIG_HOME", dir_ + "/config"},
          {"XDG_DATA_HOME", dir_ + "/data"},
          {"XDG_RUNTIME_DIR", dir_ + "/runtime"}};
}

bool SaverRig::Reference(const std::string& mode, int width, int height, const std::vector<int>& ms,
                         std::vector<gdi::Image>* shots, std::string* why) const {
  const std::string script = File("reference.script");
  {
    std::ofstream out(script, std::ios::trunc);
    for (size_t i = 0; i < ms.size(); ++i)
      out << ms[i] << " shot " << File("reference" + std::to_string(i) + ".bmp") << "\n";
    // Expects at least one time in ms; the close comes 100 ms after the last shot, so times {0,
    // 500} end the run at 600.
    out << ms.back() + 100 << " close\n";
  }
  Environment env = Env();
  env["SAVER_BACKEND"] = "headless";
  env["SAVER_SCREEN"] = std::to_string(width) + "x" + std::to_string(height);
  env["SAVER_SCRIPT"] = script;
  RunToEnd({KV_SAVER_BINARY, mode}, env, kHeadlessMs, File("reference.log"));
  shots->clear();
  for (size_t i = 0; i < ms.size(); ++i) {
    try {
      shots->push_back(*gdi::LoadPictureFile(File("reference" + std::to_string(i) + ".bmp")));
    } catch (...) {
      return Fail(why, "the headless run made no shot at " + std::to_string(ms[i]) +
                           " ms, see " + File("reference.log"));
    }
  }
  return true;
}

bool SaverRig::Start(Child* child, const std::string& display, const std::string& mode,
                     const std::string& log) const {
  Environment env = Env();
  env["DISPLAY"] = display;
  env["SAVER_BACKEND"] = "sdl";
  env["SDL_AUDIODRIVER"] = "dummy";
  // Sanitizer builds: what the system's libraries keep at exit is not reported.
  env["LSAN_OPTIONS"] = std::string("suppressions=") + KV_E2E_LSAN_SUPP;
  const int fd = ::open(File(log).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const bool started = child->Start({KV_SAVER_BINARY, mode}, env, fd, fd);
  // The parent's descriptor is closed once Start returns, started or not.
  if (fd >= 0) ::close(fd);
  return started;
}

}  // namespace kv::e2e
