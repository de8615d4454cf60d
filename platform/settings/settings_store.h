#pragma once
// The per-user settings store over one directory: one "<app>.ini" file per
// application (see settings_file.h for the format).
//
// Reading never fails: a missing or unreadable file, section or key reads as
// empty text. A file is read and parsed once and read again only when it
// has changed on disk, so a burst of reads costs one.
//
// Writing replaces the file atomically (a temporary file in the same
// directory, flushed to disk, then renamed over the old one), so a writer
// killed half-way leaves the old file whole; the temporary file has the
// mode of the file it replaces from the start. A file that is a symbolic
// link is replaced at the link's target, so the link stays; a link to
// nothing cannot be written through. What a save creates is private: the
// file 0600, the directories on the way 0700; when it cannot write it raises
// run-time error 75 and leaves the old file as it was. A file that cannot be
// read, or that is not writable, is never replaced. Writers of one file,
// in any process, take turns through an advisory lock on
// ".<file>.lock" beside it, so that no write loses another's key; the turn
// covers the read, the change and the rename only. A writer also removes
// the temporary files that writers which died half-way left behind.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace kv::settings {

class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path dir);

  // Secret: the value must not be readable by others, so the file becomes
  // its owner's alone; otherwise the file keeps its mode.
  enum class Privacy { Kept, Secret };

  std::string Get(const std::string& app, const std::string& section, const std::string& key) const;
  void Save(const std::string& app, const std::string& section, const std::string& key,
            const std::string& value, Privacy privacy = Privacy::Kept);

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
  // overwritten, and no write makes a file larger. Reading them would cost
  // time at every start and memory for every line.
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;

  // How long a writer waits for another's turn before it gives up with 75.
  // A dead writer's lock goes with its process; only a live one that has
  // stopped keeps it. A loaded machine may starve a live one for seconds.
  static constexpr std::chrono::seconds kLockWait{60};
  // A read of a file changed less than this before is not reused: the
  // file's time stamps may be coarser (whole seconds on some file systems).
  static constexpr std::chrono::seconds kSettleTime{3};

  // Test seams: how many times a file was read and parsed in this process,
  // and the settle time in force.
  static uint64_t FileReadsForTest();
  static void SetSettleTimeForTest(std::chrono::nanoseconds time);

 private:
  std::filesystem::path dir_;
  BeforeRename beforeRename_;
};

}  // namespace kv::settings
