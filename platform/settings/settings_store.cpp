#include "platform/settings/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>

#include "platform/runtime/errors.h"
#include "platform/settings/settings_file.h"

namespace kv::settings {
namespace {

namespace fs = std::filesystem;

enum class ReadStatus { Ok, Missing, Failed };

struct FileRead {
  ReadStatus status = ReadStatus::Failed;
  std::string bytes;
  mode_t mode = 0;
};

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and reports whether the close (the last chance to see a
  // write error) succeeded.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

FileRead ReadWhole(const fs::path& path) {
  FileRead result;
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) result.status = ReadStatus::Missing;
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return result;
  if (static_cast<uint64_t>(info.st_size) > SettingsStore::kMaxFileBytes) return result;
  result.mode = info.st_mode & 07777;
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

fs::path TempPathFor(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  std::string name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++);
  return target.parent_path() / name;
}

// Best effort: makes the rename itself durable.
void SyncDir(const fs::path& dir) {
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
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
  FileRead read = ReadWhole(FileFor(app));
  if (read.status != ReadStatus::Ok) return "";
  return SettingsFile::Parse(read.bytes).Get(section, key).value_or("");
}

void SettingsStore::Save(const std::string& app, const std::string& section, const std::string& key,
                         const std::string& value) {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (!fs::is_directory(dir_, ec)) rt::Raise(rt::kErrPathFileAccess);

  const fs::path target = FileFor(app);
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

  const fs::path temp = TempPathFor(target);
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) rt::Raise(rt::kErrPathFileAccess);
  bool ok = WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0;
  if (ok && old.status == ReadStatus::Ok) ok = ::fchmod(fd.get(), old.mode) == 0;
  ok = fd.Close() && ok;
  if (ok && beforeRename_ && !beforeRename_(temp)) return;
  if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    rt::Raise(rt::kErrPathFileAccess);
  }
  SyncDir(dir_);
}

}  // namespace kv::settings
