// kravexsaver-install [DIR]: copies the generated install set into DIR
// (default $XDG_DATA_HOME/kravexsaver/, else ~/.local/share/kravexsaver/) and
// records DIR as the saver's "Path" setting. Other settings are left alone.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/settings/settings.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kApp = "Unofficial Kravex Screen Saver";
constexpr const char* kSection = "Preferences";

// If /proc/self/exe cannot be read, the working directory stands in for the program's own
// directory.
fs::path SelfDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

// The set lies beside the program in the build tree, under share/ once
// installed; the build tree's own copy is the last resort.
fs::path FindSet() {
  fs::path self = SelfDir();
  std::vector<fs::path> candidates{self / "installset", self / ".." / "share" / "kravexsaver"};
#ifdef KV_BUILD_INSTALLSET
  candidates.emplace_back(KV_BUILD_INSTALLSET);
#endif
  for (const fs::path& c : candidates) {
    std::error_code ec;
    // A candidate counts only if it holds readme.wri, and the first match in list order wins; an
    // empty path means none matched.
    if (fs::is_regular_file(c / "readme.wri", ec)) return c;
  }
  return {};
}

fs::path DefaultTarget() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // An empty XDG_DATA_HOME is treated like an unset one; with HOME also unset or empty, the target
  // is relative to the working directory and is made absolute in main.
  if (data && *data) return fs::path(data) / "kravexsaver";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".local" / "share" / "kravexsaver";
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kravexsaver-install: %s\n", message.c_str());
  return 1;
}

std::string CopySet(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  // The is_directory check also rejects the path when no error code was set, and the reason after
  // the colon is then empty.
  if (ec || !fs::is_directory(to)) return "cannot create directory " + to.string() + ": " + ec.message();
  if (access(to.c_str(), W_OK) != 0) return "cannot write to directory " + to.string();
  // Only regular files are copied, flat and by name, overwriting files already there;
  // subdirectories are skipped. If `from` cannot be opened, the loop body never runs and the check
  // after the loop reports ec.
  for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
    if (!e.is_regular_file()) continue;
    fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing, ec);
    if (ec) return "cannot copy " + e.path().filename().string() + " to " + to.string() + ": " + ec.message();
  }
  if (ec) return "cannot read the install set in " + from.string() + ": " + ec.message();
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  // An option is never taken for a directory name.
  const bool option = argc == 2 && argv[1][0] == '-';
  // Two or more arguments, or one beginning with '-', print the usage; only --help and -h count as
  // a request, which goes to stdout with status 0, while anything else exits with 2.
  if (argc > 2 || option) {
    const bool help = option && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
    std::fprintf(help ? stdout : stderr,
                 "usage: kravexsaver-install [DIR]\n"
                 "Copies the saver's pictures, sounds and readme into DIR (default\n"
                 "$XDG_DATA_HOME/kravexsaver/) and records DIR in the saver's settings.\n");
    return help ? 0 : 2;
  }
  fs::path set = FindSet();
  if (set.empty()) return Fail("cannot find the generated install set beside " + SelfDir().string());
  std::error_code ec;
  // A relative DIR is resolved against the working directory, and lexically_normal removes the dot
  // segments without touching the file system.
  fs::path target = fs::absolute(argc == 2 ? fs::path(argv[1]) : DefaultTarget(), ec).lexically_normal();
  if (ec) return Fail("cannot resolve " + std::string(argv[1]) + ": " + ec.message());
  if (std::string e = CopySet(set, target); !e.empty()) return Fail(e);
  std::string path = target.string();
  // The setting always ends in one slash, for example /data/kravexsaver is stored as
  // /data/kravexsaver/.
  if (path.empty() || path.back() != '/') path += '/';
  // The files are copied before the setting is written, so a failed copy leaves the stored Path as
  // it was.
  try {
    kv::settings::SaveSetting(kApp, kSection, "Path", path);
  } catch (const std::exception& e) {
    return Fail("cannot record the install directory in the settings (" + std::string(e.what()) + ")");
  }
  std::printf("Installed the saver's files in %s\n", path.c_str());
  return 0;
}
