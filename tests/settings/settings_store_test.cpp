#include "platform/settings/settings_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/runtime/errors.h"
#include "platform/settings/settings.h"
#include "tests/settings/temp_dir.h"

namespace kv::settings {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

const std::string kApp = "Unofficial Kravex Screen Saver";
const std::string kSection = "Preferences";

int32_t ErrorOf(auto&& work) {
  try {
    work();
  } catch (const rt::RuntimeError& e) {
    return e.Number();
  }
  return 0;
}

TEST(SettingsStoreTest, CreatesMissingDirectoryFileAndSection) {
  TempDir tmp;
  SettingsStore store(tmp.path() / "a" / "b");
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "");
  store.Save(kApp, kSection, "Volume", "4000");
  store.Save(kApp, "Extra", "Key", "x");
  EXPECT_EQ(store.FileFor(kApp), tmp.path() / "a" / "b" / "Unofficial Kravex Screen Saver.ini");
  EXPECT_EQ(ReadBytes(store.FileFor(kApp)), "[Preferences]\nVolume=4000\n[Extra]\nKey=x\n");
  EXPECT_EQ(store.Get(kApp, "preferences", "VOLUME"), "4000");
  EXPECT_EQ(store.Get("Other App", kSection, "Volume"), "");
}

TEST(SettingsStoreTest, SavingKeepsOtherKeysSectionsAndApplications) {
  TempDir tmp;
  SettingsStore store(tmp.path());
  WriteBytes(store.FileFor(kApp), "[Preferences]\nPath=C:\\\\Saver\\\\\nVolume=100\n[Other]\nVolume=7\n");
  store.Save("Another", kSection, "Volume", "1");
  store.Save(kApp, "PREFERENCES", "volume", "200");
  store.Save(kApp, kSection, "Thunder", "1");
  EXPECT_EQ(ReadBytes(store.FileFor(kApp)),
            "[Preferences]\nPath=C:\\\\Saver\\\\\nVolume=200\nThunder=1\n[Other]\nVolume=7\n");
  EXPECT_EQ(store.Get(kApp, kSection, "Path"), "C:\\Saver\\");
  EXPECT_EQ(store.Get("Another", kSection, "Volume"), "1");
}

TEST(SettingsStoreTest, AwkwardTextsRoundTripThroughTheFile) {
  TempDir tmp;
  SettingsStore store(tmp.path());
  const std::string texts[] = {"C:\\Saver\\", "two\nlines\r\n", "a=b", "[s]", " pad ",
                               std::string("nul\0", 4), "\xc3\xa9\xff", ""};
  for (size_t i = 0; i < std::size(texts); ++i) {
    store.Save(kApp, texts[i], texts[i], texts[(i + 1) % std::size(texts)]);
  }
  for (size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_EQ(store.Get(kApp, texts[i], texts[i]), texts[(i + 1) % std::size(texts)]) << i;
  }
}

TEST(SettingsStoreTest, JunkFileStillReadsAndKeepsItsLinesOnRewrite) {
  TempDir tmp;
  SettingsStore store(tmp.path());
  std::string gigantic(8 << 20, 'z');
  std::string junk = "\xef\xbb\xbfjunk\r\n[Preferences]\r\nVolume=3000\r\nno equals here\n" + gigantic +
                     "\nSoundEnabled=1\n" + std::string("\0\0\0", 3) + "\nBig=" + gigantic +
                     "\nFirstScene=2";
  WriteBytes(store.FileFor(kApp), junk);
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "3000");
  EXPECT_EQ(store.Get(kApp, kSection, "SoundEnabled"), "1");
  EXPECT_EQ(store.Get(kApp, kSection, "FirstScene"), "2");
  EXPECT_EQ(store.Get(kApp, kSection, "Big"), gigantic);

  store.Save(kApp, kSection, "Volume", "10");
  std::string expected = junk;
  expected.replace(expected.find("Volume=3000"), 11, "Volume=10");
  EXPECT_EQ(ReadBytes(store.FileFor(kApp)), expected + "\n");
}

TEST(SettingsStoreTest, KilledWriterLeavesTheOldFile) {
  TempDir tmp;
  SettingsStore store(tmp.path());
  store.Save(kApp, kSection, "Volume", "1000");
  const std::string before = ReadBytes(store.FileFor(kApp));

  fs::path leftover;
  store.SetBeforeRenameForTest([&](const fs::path& temp) {
    leftover = temp;
    return false;
  });
  store.Save(kApp, kSection, "Volume", "2000");
  EXPECT_EQ(ReadBytes(store.FileFor(kApp)), before);
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "1000");
  // The half-done write is complete on disk, in the same directory.
  EXPECT_EQ(leftover.parent_path(), tmp.path());
  EXPECT_EQ(ReadBytes(leftover), "[Preferences]\nVolume=2000\n");

  // A later writer is not disturbed by the leftover.
  store.SetBeforeRenameForTest(nullptr);
  store.Save(kApp, kSection, "Volume", "3000");
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "3000");
}

TEST(SettingsStoreTest, WriteFailuresRaise75AndKeepWhatIsThere) {
  TempDir tmp;
  WriteBytes(tmp.path() / "plainfile", "not a directory");
  SettingsStore underFile(tmp.path() / "plainfile");
  EXPECT_EQ(ErrorOf([&] { underFile.Save(kApp, kSection, "Volume", "1"); }), rt::kErrPathFileAccess);
  SettingsStore belowFile(tmp.path() / "plainfile" / "sub");
  EXPECT_EQ(ErrorOf([&] { belowFile.Save(kApp, kSection, "Volume", "1"); }), rt::kErrPathFileAccess);
  EXPECT_EQ(ReadBytes(tmp.path() / "plainfile"), "not a directory");

  // A settings "file" that cannot be read is never replaced.
  SettingsStore store(tmp.path());
  fs::create_directory(store.FileFor(kApp));
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "");
  EXPECT_EQ(ErrorOf([&] { store.Save(kApp, kSection, "Volume", "1"); }), rt::kErrPathFileAccess);
  EXPECT_TRUE(fs::is_directory(store.FileFor(kApp)));
}

TEST(SettingsStoreTest, ReadOnlyDirectoryOrFileRaises75) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  TempDir tmp;
  SettingsStore store(tmp.path() / "dir");
  store.Save(kApp, kSection, "Volume", "5");
  fs::permissions(store.FileFor(kApp), fs::perms::owner_read);
  EXPECT_EQ(ErrorOf([&] { store.Save(kApp, kSection, "Volume", "6"); }), rt::kErrPathFileAccess);
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "5");

  fs::permissions(store.FileFor(kApp), fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(store.Dir(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(ErrorOf([&] { store.Save(kApp, kSection, "Volume", "7"); }), rt::kErrPathFileAccess);
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "5");
  fs::permissions(store.Dir(), fs::perms::owner_all);
}

TEST(SettingsStoreTest, ApplicationNamesCannotLeaveTheDirectory) {
  TempDir tmp;
  SettingsStore store(tmp.path() / "store");
  store.Save("../escape", kSection, "k", "v");
  store.Save("50%", kSection, "k", "w");
  EXPECT_EQ(store.FileFor("../escape"), tmp.path() / "store" / "..%2Fescape.ini");
  EXPECT_TRUE(fs::exists(store.FileFor("../escape")));
  EXPECT_FALSE(fs::exists(tmp.path() / "escape.ini"));
  EXPECT_EQ(store.Get("../escape", kSection, "k"), "v");
  EXPECT_EQ(store.Get("50%", kSection, "k"), "w");
}

class SettingsDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Keep("XDG_CONFIG_HOME", xdg_);
    Keep("HOME", home_);
  }
  void TearDown() override {
    Restore("XDG_CONFIG_HOME", xdg_);
    Restore("HOME", home_);
  }

 private:
  static void Keep(const char* name, std::optional<std::string>& slot) {
    if (const char* v = getenv(name)) slot = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    if (slot) {
      setenv(name, slot->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> xdg_, home_;
};

TEST_F(SettingsDirTest, FollowsTheEnvironmentAtEachCall) {
  TempDir tmp;
  setenv("HOME", (tmp.path() / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(SettingsDir(), tmp.path() / "home" / ".config" / "kravexsaver");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsDir(), tmp.path() / "home" / ".config" / "kravexsaver");

  SaveSetting(kApp, kSection, "Volume", "home");
  setenv("XDG_CONFIG_HOME", (tmp.path() / "xdg").c_str(), 1);
  EXPECT_EQ(SettingsDir(), tmp.path() / "xdg" / "kravexsaver");
  EXPECT_EQ(GetSetting(kApp, kSection, "Volume"), "");
  SaveSetting(kApp, kSection, "Volume", "xdg");
  EXPECT_EQ(GetSetting(kApp, kSection, "Volume"), "xdg");
  EXPECT_EQ(ReadBytes(tmp.path() / "xdg" / "kravexsaver" / (kApp + ".ini")),
            "[Preferences]\nVolume=xdg\n");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(GetSetting(kApp, kSection, "Volume"), "home");
}

}  // namespace
}  // namespace kv::settings
