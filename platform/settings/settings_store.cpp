#include "platform/settings/settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/runtime/errors.h"
#include "platform/runtime/false_alarms.h"
#include "platform/runtime/unique_fd.h"
#include "platform/settings/settings_file.h"

namespace kv::settings {
namespace {

namespace fs = std::filesystem;

// What the program creates is its user's alone: the file holds the
// password number, which opens the saver to whoever can read it.
constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kPrivateDir = 0700;

enum class ReadStatus { Ok, Missing, Failed };

struct FileRead {
  ReadStatus status = ReadStatus::Failed;
  std::string bytes;
  struct stat info {};
};

FileRead ReadWhole(const fs::path& path) {
  FileRead result;
  // Without blocking: a FIFO in the file's place must not wait for a writer.
  rt::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT) result.status = ReadStatus::Missing;
    return result;
  }
  struct stat& info = result.info;
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return result;
  if (static_cast<uint64_t>(info.st_size) > SettingsStore::kMaxFileBytes) return result;
  result.bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return result;
    if (got == 0) break;
    result.bytes.append(buffer, static_cast<size_t>(got));
    // The file may grow while we read it.
    if (result.bytes.size() > SettingsStore::kMaxFileBytes) return result;
  }
  result.status = ReadStatus::Ok;
  return result;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

std::string TempPrefixFor(const fs::path& target) {
  KV_GCC12_RESTRICT_FALSE_ALARM(return "." + target.filename().string() + ".tmp-";)
}

fs::path TempPathFor(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  std::string name = TempPrefixFor(target) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return target.parent_path() / name;
}

// The writer's process id in a temporary file's name, or 0 when the name is
// not one of ours.
pid_t WriterOf(const std::string& name, const std::string& prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  std::string_view rest = std::string_view(name).substr(prefix.size());
  size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 9) return 0;
  auto digits = [](std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
  return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

// Called with the update lock held: no writer that honours it is between
// making its temporary file and renaming it. A file whose process still
// lives is kept all the same, in case its writer could not lock.
void RemoveStaleTemps(const fs::path& target) {
  const std::string prefix = TempPrefixFor(target);
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const pid_t pid = WriterOf(name, prefix);
    if (pid <= 0) continue;
    if (::kill(pid, 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
  }
}

fs::path LockPathFor(const fs::path& target) {
  std::string name;
  KV_GCC12_RESTRICT_FALSE_ALARM(name = "." + target.filename().string() + ".lock";)
  return target.parent_path() / name;
}

// An advisory lock on a file beside the settings file, held while one
// writer reads, changes and replaces it, so that concurrent writers each
// see the other's keys. Readers never take it: the rename keeps every read
// whole.
class UpdateLock {
 public:
  explicit UpdateLock(const fs::path& target)
      : fd_(::open(LockPathFor(target).c_str(),
                   O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, kPrivateFile)) {
    struct stat info {};
    if (fd_.get() < 0 || ::fstat(fd_.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
      rt::Raise(rt::kErrPathFileAccess);
    }
    const auto deadline = std::chrono::steady_clock::now() + SettingsStore::kLockWait;
    auto pause = std::chrono::milliseconds(1);
    while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      // A file system without locks: write as before, unserialised.
      if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) return;
      if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
        rt::Raise(rt::kErrPathFileAccess);
      }
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
  }

 private:
  rt::UniqueFd fd_;  // closing it releases the lock
};

// What identifies one version of a file on disk.
struct Fingerprint {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};
  bool operator==(const Fingerprint& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
           ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

Fingerprint FingerprintOf(const struct stat& info) {
  return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

std::chrono::nanoseconds Between(const timespec& from, const timespec& to) {
  return std::chrono::seconds(to.tv_sec - from.tv_sec) + std::chrono::nanoseconds(to.tv_nsec - from.tv_nsec);
}

// The parsed files read last, so that a burst of reads reads each file once.
struct CachedFile {
  Fingerprint print;
  // A file changed shortly before it was read may change again within the
  // same tick of the file system's clock, under the same fingerprint (an
  // inode number freed and reused, the size kept); such a read is not
  // reused.
  bool settled = false;
  std::shared_ptr<const SettingsFile> file;
};

struct FileCache {
  std::mutex mutex;
  std::map<std::string, CachedFile> files;
  std::chrono::nanoseconds settleTime = SettingsStore::kSettleTime;
  uint64_t reads = 0;
};

FileCache& Cache() {
  static FileCache* cache = new FileCache;  // never destroyed: reads may come late in exit
  return *cache;
}

// The parsed file, or null when it is missing or cannot be read.
std::shared_ptr<const SettingsFile> ReadParsed(const fs::path& path) {
  FileCache& cache = Cache();
  std::lock_guard hold(cache.mutex);
  struct stat now {};
  auto found = cache.files.find(path.string());
  if (::stat(path.c_str(), &now) != 0) {
    if (found != cache.files.end()) cache.files.erase(found);
    return nullptr;
  }
  if (found != cache.files.end() && found->second.settled && found->second.print == FingerprintOf(now)) {
    return found->second.file;
  }
  timespec started{};
  ::clock_gettime(CLOCK_REALTIME, &started);
  FileRead read = ReadWhole(path);
  if (read.status != ReadStatus::Ok) {
    if (found != cache.files.end()) cache.files.erase(found);
    return nullptr;
  }
  ++cache.reads;
  auto file = std::make_shared<const SettingsFile>(SettingsFile::Parse(read.bytes));
  const bool settled = Between(read.info.st_ctim, started) > cache.settleTime;
  cache.files[path.string()] = {FingerprintOf(read.info), settled, file};
  return file;
}

// Best effort: makes the rename itself durable.
void SyncDir(const fs::path& dir) {
  rt::UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}



// Creates every missing folder of dir, each private; folders that exist
// keep their modes.
bool MakePrivateDirs(const fs::path& dir) {
  fs::path made;
  for (const fs::path& part : dir) {
    made /= part;
    struct stat info {};
    if (::mkdir(made.c_str(), kPrivateDir) != 0 && (::stat(made.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)))
      return false;
  }
  return true;
}

// The file a save replaces: a symbolic link's final target, so that the
// link stays and keeps pointing at the new version. A link to nothing (or
// a loop) cannot be saved through.
fs::path ReplacedFile(const fs::path& file) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return file;
  char* resolved = ::realpath(file.c_str(), nullptr);
  if (resolved == nullptr) rt::Raise(rt::kErrPathFileAccess);
  fs::path target(resolved);
  std::free(resolved);
  return target;
}

// The mode of the new version: the old file's, never wider, or private for
// a new file; a secret written into a file that others may read makes it
// the owner's alone.
mode_t ModeOfNewVersion(const FileRead& old, SettingsStore::Privacy privacy) {
  mode_t mode = old.status == ReadStatus::Ok ? old.info.st_mode & 07777 : kPrivateFile;
  if (privacy == SettingsStore::Privacy::Secret) mode &= ~static_cast<mode_t>(S_IRWXG | S_IRWXO);
  return mode;
}

}  // namespace

SettingsStore::SettingsStore(fs::path dir) : dir_(std::move(dir)) {}

fs::path SettingsStore::FileFor(const std::string& app) const {
  std::string name;
  for (char c : app) {
    switch (c) {
      case '/': name += "%2F"; break;
      case '%': name += "%25"; break;
      case '\0': name += "%00"; break;
      default: name += c;
    }
  }
  return dir_ / (name + ".ini");
}

std::string SettingsStore::Get(const std::string& app, const std::string& section,
                               const std::string& key) const {
  std::shared_ptr<const SettingsFile> file = ReadParsed(FileFor(app));
  if (!file) return "";
  return file->Get(section, key).value_or("");
}

uint64_t SettingsStore::FileReadsForTest() {
  std::lock_guard hold(Cache().mutex);
  return Cache().reads;
}

void SettingsStore::SetSettleTimeForTest(std::chrono::nanoseconds time) {
  std::lock_guard hold(Cache().mutex);
  Cache().settleTime = time;
}

void SettingsStore::Save(const std::string& app, const std::string& section, const std::string& key,
                         const std::string& value, Privacy privacy) {
  if (!MakePrivateDirs(dir_)) rt::Raise(rt::kErrPathFileAccess);

  UpdateLock lock(FileFor(app));
  const fs::path target = ReplacedFile(FileFor(app));
  RemoveStaleTemps(target);
  FileRead old = ReadWhole(target);
  // Never replace a file we could not read: it may hold the user's settings.
  if (old.status == ReadStatus::Failed) rt::Raise(rt::kErrPathFileAccess);
  // A file the user made read-only is not ours to replace.
  if (old.status == ReadStatus::Ok && ::access(target.c_str(), W_OK) != 0) {
    rt::Raise(rt::kErrPathFileAccess);
  }
  SettingsFile file = SettingsFile::Parse(old.bytes);
  file.Set(section, key, value);
  const std::string text = file.Serialize();
  // A file too large to read back would lose every key.
  if (text.size() > kMaxFileBytes) rt::Raise(rt::kErrPathFileAccess);

  // The copy has its final mode before it holds a byte: a writer killed
  // half-way leaves nothing wider behind than the file it was replacing.
  const fs::path temp = TempPathFor(target);
  rt::UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFile));
  if (fd.get() < 0) rt::Raise(rt::kErrPathFileAccess);
  bool ok = ::fchmod(fd.get(), ModeOfNewVersion(old, privacy)) == 0 && WriteAll(fd.get(), text) &&
            ::fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  if (ok && beforeRename_ && !beforeRename_(temp)) return;
  if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    rt::Raise(rt::kErrPathFileAccess);
  }
  SyncDir(target.parent_path());
}

}  // namespace kv::settings
