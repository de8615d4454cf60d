#pragma once
// The program's settings store: application, section and key to text, kept
// per user under SettingsDir().

#include <filesystem>
#include <string>

namespace kv::settings {

inline constexpr const char* kSettingsDirName = "kravexsaver";

// $XDG_CONFIG_HOME/kravexsaver when XDG_CONFIG_HOME is set and not empty,
// else $HOME/.config/kravexsaver. The environment is read at every call.
std::filesystem::path SettingsDir();

// Empty text when the file, section or key is missing or unreadable.
std::string GetSetting(const std::string& app, const std::string& section, const std::string& key);

// Creates what is missing and keeps everything else; raises run-time error
// 75 when the value cannot be written. A secret makes the file its owner's
// alone.
void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value);
void SaveSecretSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& value);

}  // namespace kv::settings
