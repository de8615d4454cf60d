// Takes arbitrary bytes as a hand-edited settings file: every key line must
// read back, a rewrite must keep every other line, and a value written to
// disk must read back exactly.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/settings/settings_file.h"
#include "platform/settings/settings_store.h"

namespace {

using kv::settings::SameName;
using kv::settings::SettingsFile;
using kv::settings::SettingsStore;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

// tmpfs when there is one: the store syncs every write.
// Never destroyed, so the removal at exit can still use it.
const std::filesystem::path& WorkDir() {
  static const std::filesystem::path* dir = [] {
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/kv_fuzz_settings_XXXXXX";
    Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    return new std::filesystem::path(pattern);
  }();
  static const bool removeAtExit = std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(*dir, ec);
  }) == 0;
  (void)removeAtExit;
  return *dir;
}

using Entries = std::vector<SettingsFile::Entry>;

// The first entry with the same section and key, as lookups resolve it.
const SettingsFile::Entry* FirstOf(const Entries& all, const SettingsFile::Entry& e) {
  for (const auto& other : all) {
    if (SameName(other.section, e.section) && SameName(other.key, e.key)) return &other;
  }
  return nullptr;
}

void CheckLookups(const SettingsFile& file, const Entries& entries) {
  for (const auto& e : entries) {
    auto got = file.Get(e.section, e.key);
    Check(got.has_value() && *got == FirstOf(entries, e)->value, "key line does not read back");
  }
}

// Splits the input's tail into a section, key and value to write.
struct Write {
  std::string section, key, value;
};
Write WriteFrom(std::string_view bytes) {
  std::string_view tail = bytes.substr(bytes.size() - std::min<size_t>(bytes.size(), 24));
  size_t third = tail.size() / 3;
  return {std::string(tail.substr(0, third)), std::string(tail.substr(third, third)),
          std::string(tail.substr(2 * third))};
}

void CheckRewrite(std::string_view bytes, const SettingsFile& file, const Entries& before) {
  std::string text = file.Serialize();
  // Only an open last line changes: it gets one of the three line ends.
  std::string_view body = bytes.substr(bytes.substr(0, 3) == SettingsFile::kByteOrderMark ? 3 : 0);
  bool endsOpen = !body.empty() && body.back() != '\n' && body.back() != '\r';
  Check(text.compare(0, bytes.size(), bytes) == 0, "unchanged file not kept as it was");
  std::string_view added = std::string_view(text).substr(std::min(text.size(), bytes.size()));
  Check(endsOpen ? added == "\n" || added == "\r\n" || added == "\r" : added.empty(),
        "unchanged file not kept as it was");

  Write w = WriteFrom(bytes);
  SettingsFile changed = file;
  changed.Set(w.section, w.key, w.value);
  SettingsFile reread = SettingsFile::Parse(changed.Serialize());
  Check(reread.Get(w.section, w.key) == w.value, "written value does not read back");
  for (const auto& e : before) {
    if (SameName(e.section, w.section) && SameName(e.key, w.key)) continue;
    Check(reread.Get(e.section, e.key) == FirstOf(before, e)->value, "another key changed");
  }
}

void CheckOnDisk(std::string_view bytes) {
  SettingsStore store(WorkDir());
  const std::string app = "Fuzz";
  {
    std::ofstream out(store.FileFor(app), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  Write w = WriteFrom(bytes);
  (void)store.Get(app, w.section, w.key);
  try {
    store.Save(app, w.section, w.key, w.value + "\\\r\n");
  } catch (const kv::rt::RuntimeError&) {
    Check(false, "saving into a writable directory failed");
  }
  Check(store.Get(app, w.section, w.key) == w.value + "\\\r\n", "saved value does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  SettingsFile file = SettingsFile::Parse(bytes);
  Entries entries = file.Entries();
  // The first-occurrence search is quadratic; large inputs check a sample.
  if (entries.size() <= 256) CheckLookups(file, entries);
  if (entries.size() <= 256) CheckRewrite(bytes, file, entries);
  // The store refuses files past its limit; those are checked in its tests.
  if (size <= SettingsStore::kMaxFileBytes / 2) CheckOnDisk(bytes);
  return 0;
}
