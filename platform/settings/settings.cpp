/*
 * Connects the settings calls to a SettingsStore rooted at SettingsDir(), building a fresh store
 * on each call. HomeDir tries HOME, then the password entry for the current user, then the working
 * directory, so some path always comes back.
 */
#include "platform/settings/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/settings/settings_store.h"

namespace kv::settings {
namespace {

std::filesystem::path HomeDir() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset and falls through to the password entry.
  if (home != nullptr && *home != '\0') return home;
  // A service started without HOME still has a password entry.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  // Last resort: settings then go under ./.config/kravexsaver, relative to the working directory.
  return ".";
}

}  // namespace

std::filesystem::path SettingsDir() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config != '\0') return std::filesystem::path(config) / kSettingsDirName;
  return HomeDir() / ".config" / kSettingsDirName;
}

std::string GetSetting(const std::string& app, const std::string& section, const std::string& key) {
  return SettingsStore(SettingsDir()).Get(app, section, key);
}

void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value) {
  SettingsStore(SettingsDir()).Save(app, section, key, value);
}

void SaveSecretSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& value) {
  // Differs from SaveSetting only in the Privacy argument given to the store.
  SettingsStore(SettingsDir()).Save(app, section, key, value, SettingsStore::Privacy::Secret);
}

}  // namespace kv::settings
