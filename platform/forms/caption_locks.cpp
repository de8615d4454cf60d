/*
 * Tracks window captions across one user's processes with flock locks on one file per caption.
 * Open creates an entry on first use and opens the caption's file in Directory(). Hold counts
 * holders and takes a shared lock. HeldElsewhere tries an exclusive lock and keeps it as a claim
 * when it succeeds. Drop and CloseIfUnused close the file once no holder or claim remains. Closing
 * the descriptor releases its lock, so an entry's fd is what keeps a lock alive. Without a
 * directory, fd stays -1 and lookups report false.
 */
#include "platform/forms/caption_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace kv::forms::detail {
namespace {

// A function-local static shared by every instance; empty means the path is built from the
// environment.
std::string& DirectoryOverride() {
  static std::string dir;
  return dir;
}

bool PrivateDirectory(const std::string& path) {
  // EEXIST is accepted so an existing directory is checked rather than rejected; lstat does not
  // follow a symlink, so a link at this path fails S_ISDIR.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  // Requires a directory owned by the current uid with no group or other permission bits.
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

const char kHex[] = "0123456789abcdef";

// High nibble first: byte 0x4A appends "4a".
void AppendHex(std::string& out, unsigned char byte) {
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

}  // namespace

CaptionLocks::~CaptionLocks() { ReleaseAll(); }

std::string CaptionLocks::DefaultDirectory() {
  if (!DirectoryOverride().empty()) return DirectoryOverride();
  std::string path;
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  // Only an absolute XDG_RUNTIME_DIR is used; otherwise the /tmp path carries the uid so users get
  // separate directories.
  if (runtimeDir != nullptr && runtimeDir[0] == '/') {
    path = std::string(runtimeDir) + "/kravexsaver-windows";
  } else {
    path = "/tmp/kravexsaver-windows-" + std::to_string(getuid());
  }
  return PrivateDirectory(path) ? path : std::string();
}

std::string CaptionLocks::Directory() const {
  std::string base = DefaultDirectory();
  // A namespace becomes a subdirectory named through FileName, and it passes the same privacy
  // check.
  if (base.empty() || namespace_.empty()) return base;
  std::string path = base + "/" + FileName(namespace_);
  return PrivateDirectory(path) ? path : std::string();
}

void CaptionLocks::SetDirectoryForTesting(const std::string& dir) { DirectoryOverride() = dir; }

std::string CaptionLocks::FileName(const std::string& caption) {
  // Names stay well below the file-name limit: long captions keep a prefix
  // and add a hash of the whole.
  constexpr size_t kMaxBytes = 100;
  std::string name;
  // A 150-byte caption keeps 100 bytes as 200 hex characters, then adds '-' and 16 hex characters
  // of a multiply-xor hash over all 150 bytes, 217 characters in all.
  size_t n = caption.size() < kMaxBytes ? caption.size() : kMaxBytes;
  for (size_t i = 0; i < n; ++i) AppendHex(name, static_cast<unsigned char>(caption[i]));
  if (caption.size() > kMaxBytes) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : caption) hash = (hash ^ c) * 1099511628211ull;
    name += '-';
    for (int shift = 56; shift >= 0; shift -= 8) AppendHex(name, (hash >> shift) & 0xFF);
  }
  // "empty" cannot clash with a hex name, which uses only 0-9 and a-f.
  if (name.empty()) name = "empty";
  return name;
}

CaptionLocks::Entry& CaptionLocks::Open(const std::string& caption) {
  // operator[] creates an entry with fd -1; a failed open leaves it at -1, so the next call
  // retries.
  Entry& e = entries_[caption];
  if (e.fd < 0) {
    std::string dir = Directory();
    if (!dir.empty()) {
      std::string path = dir + "/" + FileName(caption);
      // O_NOFOLLOW refuses a symlink at the path; O_CLOEXEC keeps the descriptor, and so its lock,
      // out of exec'd programs.
      e.fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    }
  }
  return e;
}

void CaptionLocks::CloseIfUnused(const std::string& caption) {
  auto it = entries_.find(caption);
  // An entry stays open while it has holders or a claim, because closing fd would drop its lock.
  if (it == entries_.end() || it->second.holders > 0 || it->second.claimed) return;
  if (it->second.fd >= 0) close(it->second.fd);
  entries_.erase(it);
}

void CaptionLocks::Hold(const std::string& caption) {
  if (caption.empty()) return;
  Entry& e = Open(caption);
  ++e.holders;
  // Non-blocking: while another process holds a claim, the shared lock fails and locked stays
  // false, but the holder is still counted and later Holds retry.
  if (!e.locked && e.fd >= 0 && flock(e.fd, LOCK_SH | LOCK_NB) == 0) e.locked = true;
}

void CaptionLocks::Drop(const std::string& caption) {
  auto it = entries_.find(caption);
  if (it == entries_.end() || it->second.holders == 0) return;
  --it->second.holders;
  CloseIfUnused(caption);
}

bool CaptionLocks::HeldElsewhere(const std::string& caption) {
  if (caption.empty()) return false;
  Entry& e = Open(caption);
  bool elsewhere = false;
  // A lock of our own (claimed, or shared for our own window) answers for
  // this process; converting a shared lock is not atomic, so it is left be.
  if (!e.locked && e.fd >= 0) {
    if (flock(e.fd, LOCK_EX | LOCK_NB) == 0) {
      e.locked = true;
      e.claimed = true;
    } else {
      // Only EWOULDBLOCK counts as held elsewhere; any other failure reports false.
      elsewhere = (errno == EWOULDBLOCK);
    }
  }
  // After a failed lookup with no holders, the file is closed at once.
  CloseIfUnused(caption);
  return elsewhere;
}

// Closing each descriptor drops every lock, claims included; the destructor calls this.
void CaptionLocks::ReleaseAll() {
  for (auto& [caption, e] : entries_) {
    if (e.fd >= 0) close(e.fd);
  }
  entries_.clear();
}

}  // namespace kv::forms::detail
