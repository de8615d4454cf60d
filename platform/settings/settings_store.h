#pragma once
// The per-user settings store over one directory: one "<app>.ini" file per
// application (see settings_file.h for the format).
//
// Reading never fails: a missing or unreadable file, section or key reads as
// empty text. Writing replaces the file atomically (a temporary file in the
// same directory, flushed to disk, then renamed over the old one), so a
// writer killed half-way leaves the old file whole; when it cannot write it
// raises run-time error 75 and leaves the old file as it was. A file that
// cannot be read, or that is not writable, is never replaced.

#include <filesystem>
#include <functional>
#include <string>

namespace kv::settings {

class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path dir);

  std::string Get(const std::string& app, const std::string& section, const std::string& key) const;
  void Save(const std::string& app, const std::string& section, const std::string& key,
            const std::string& value);

  // The file that holds an application's settings. "/", "%" and NUL in the
  // application name are written as %2F, %25 and %00.
  std::filesystem::path FileFor(const std::string& app) const;
  const std::filesystem::path& Dir() const { return dir_; }

  // Test seam: called with the finished, synced temporary file just before
  // the rename. Returning false stops there, as if the process had died:
  // the temporary file stays and the old file is untouched.
  using BeforeRename = std::function<bool(const std::filesystem::path& temp)>;
  void SetBeforeRenameForTest(BeforeRename hook) { beforeRename_ = std::move(hook); }

  // Files larger than this are not ours: they read as empty and are never
  // overwritten.
  static constexpr size_t kMaxFileBytes = size_t{64} << 20;

 private:
  std::filesystem::path dir_;
  BeforeRename beforeRename_;
};

}  // namespace kv::settings
