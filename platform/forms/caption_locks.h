#pragma once
// Window captions seen across the processes of one user. Each loaded window
// caption of this process holds a shared flock on a file named after the
// caption's bytes (in hex) in a private per-user directory; a lookup from
// another process tries an exclusive lock on the same file: failing means
// some process has such a window. A lookup that succeeds keeps its exclusive
// lock for the rest of the process, which makes two simultaneous lookups
// give exactly one "not found".

#include <map>
#include <string>

namespace kv::forms::detail {

class CaptionLocks {
 public:
  CaptionLocks() = default;
  ~CaptionLocks();
  CaptionLocks(const CaptionLocks&) = delete;
  CaptionLocks& operator=(const CaptionLocks&) = delete;

  // A window of this process took / dropped this caption.
  void Hold(const std::string& caption);
  void Drop(const std::string& caption);
  // True when another process holds the caption. When none does, the caption
  // is claimed for this process (and false returned).
  bool HeldElsewhere(const std::string& caption);
  // Closes every lock file (claims included).
  void ReleaseAll();

  // The lock directory: $XDG_RUNTIME_DIR/kravexsaver-windows, else
  // /tmp/kravexsaver-windows-<uid>; created 0700 and checked to be a real
  // directory owned by this user, not reachable by others. Empty when it
  // cannot be had: captions are then seen inside this process only.
  static std::string DefaultDirectory();
  // Tests point the locks elsewhere (empty: back to the default).
  static void SetDirectoryForTesting(const std::string& dir);
  // Captions are seen only among processes of the same namespace (one per
  // display, one for headless runs): a subdirectory of the lock directory.
  // Empty: the lock directory itself. Set before the first caption is held.
  void SetNamespace(const std::string& name) { namespace_ = name; }
  // Where this runtime's locks live; empty when it cannot be had.
  std::string Directory() const;
  // The file name for a caption (hex of its bytes; long captions shortened
  // with a hash).
  static std::string FileName(const std::string& caption);

 private:
  struct Entry {
    int fd = -1;
    int holders = 0;      // windows of this process with the caption
    bool claimed = false;  // exclusive lock kept after a lookup
    bool locked = false;   // this process has some lock on the file
  };
  Entry& Open(const std::string& caption);
  void CloseIfUnused(const std::string& caption);

  std::map<std::string, Entry> entries_;
  std::string namespace_;
};

}  // namespace kv::forms::detail
