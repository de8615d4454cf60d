/*
 * Checks SettingsStore, which keeps one INI file per application name in a directory, and the
 * SettingsDir, GetSetting, SaveSetting and SaveSecretSetting calls that follow the environment.
 * Each test makes a TempDir, saves or plants files with WriteBytes, then compares the bytes on
 * disk and the values Get returns. Saves write a temporary copy that a before-rename hook can
 * inspect or abandon, and forked children act as writers that die or race. Failures surface as
 * rt::RuntimeError carrying kErrPathFileAccess, which ErrorOf turns into a number.
 */
#include "platform/settings/settings_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// Returns 0 if work finishes, else the RuntimeError's number; any other exception type passes on
// to the test.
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
  // A missing file reads as an empty value, not as an error, and the read creates nothing.
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "");
  store.Save(kApp, kSection, "Volume", "4000");
  store.Save(kApp, "Extra", "Key", "x");
  EXPECT_EQ(store.FileFor(kApp), tmp.path() / "a" / "b" / "Unofficial Kravex Screen Saver.ini");
  // Sections appear in the order they were first saved, each line ending in LF.
  EXPECT_EQ(ReadBytes(store.FileFor(kApp)), "[Preferences]\nVolume=4000\n[Extra]\nKey=x\n");
  EXPECT_EQ(store.Get(kApp, "preferences", "VOLUME"), "4000");
  EXPECT_EQ(store.Get("Other App", kSection, "Volume"), "");
}

TEST(SettingsStoreTest, SavingKeepsOtherKeysSectionsAndApplications) {
  TempDir tmp;
  SettingsStore store(tmp.path());
  WriteBytes(store.FileFor(kApp), "[Preferences]\nPath=C:\\\\Saver\\\\\nVolume=100\n[Other]\nVolume=7\n");
  store.Save("Another", kSection, "Volume", "1");
  // The different letter case finds the existing key; the line keeps its spelling "Volume".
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
    // Text i serves as section and key and gets text i + 1 as value, wrapping so the empty text
    // stores "C:\Saver\".
    store.Save(kApp, texts[i], texts[i], texts[(i + 1) % std::size(texts)]);
  }
  for (size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_EQ(store.Get(kApp, texts[i], texts[i]), texts[(i + 1) % std::size(texts)]) << i;
  }
}

TEST(SettingsStoreTest, JunkFileStillReadsAndKeepsItsLinesOnRewrite) {
  TempDir tmp;
  SettingsStore store(tmp.path());
  // 300 KiB lines, one without '=' and one as a value, check that long lines neither stop the
  // parse nor are cut.
  std::string gigantic(300 << 10, 'z');
  std::string junk = "\xef\xbb\xbfjunk\r\n[Preferences]\r\nVolume=3000\r\nno equals here\n" + gigantic +
                     "\nSoundEnabled=1\n" + std::string("\0\0\0", 3) + "\nBig=" + gigantic +
                     "\nFirstScene=2";
  WriteBytes(store.FileFor(kApp), junk);
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "3000");
  EXPECT_EQ(store.Get(kApp, kSection, "SoundEnabled"), "1");
  EXPECT_EQ(store.Get(kApp, kSection, "FirstScene"), "2");
  // EXPECT_TRUE with == keeps a failure from printing two 300 KiB strings.
  EXPECT_TRUE(store.Get(kApp, kSection, "Big") == gigantic);

  store.Save(kApp, kSection, "Volume", "10");
  std::string expected = junk;
  expected.replace(expected.find("Volume=3000"), 11, "Volume=10");
  // Only the Volume value changes; a final "\n" is added after FirstScene=2, which had none.
  EXPECT_TRUE(ReadBytes(store.FileFor(kApp)) == expected + "\n");
}

// As common editors save: with a byte-order mark, with any of the three line
// ends. The rewrite keeps the file's own form.
TEST(SettingsStoreTest, ByteOrderMarkAndEveryLineEndReadAndAreKept) {
  struct Case {
    std::string mark, end;
  };
  // Three line ends, each with and without a UTF-8 byte-order mark, make six files.
  for (const Case& c : {Case{"", "\n"}, Case{"", "\r\n"}, Case{"", "\r"}, Case{"\xEF\xBB\xBF", "\n"},
                        Case{"\xEF\xBB\xBF", "\r\n"}, Case{"\xEF\xBB\xBF", "\r"}}) {
    TempDir tmp;
    SettingsStore store(tmp.path());
    const std::string& e = c.end;
    WriteBytes(store.FileFor(kApp), c.mark + "[Preferences]" + e + "Path=C:\\K\\" + e + "Volume=10");
    // e.size() + e[0] tells the ends apart: "\n" gives 1 + 10 = 11, "\r\n" gives 2 + 13 = 15, "\r"
    // gives 1 + 13 = 14.
    const std::string where = std::to_string(c.mark.size()) + " " + std::to_string(e.size() + e[0]);
    EXPECT_EQ(store.Get(kApp, kSection, "Path"), "C:\\K\\") << where;
    EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "10") << where;
    store.Save(kApp, kSection, "Volume", "20");
    store.Save(kApp, kSection, "Thunder", "1");
    // The mark stays, lines added take the file's own line end, and a final end is written after
    // the last line.
    EXPECT_EQ(ReadBytes(store.FileFor(kApp)),
              c.mark + "[Preferences]" + e + "Path=C:\\K\\" + e + "Volume=20" + e + "Thunder=1" + e)
        << where;
  }
}

// Keeps the settle time short for one test; restores it afterwards.
class SettleTime {
 public:
  // The setter is static, so the shorter time holds for every store in the process until the
  // destructor puts kSettleTime back.
  explicit SettleTime(std::chrono::nanoseconds t) { SettingsStore::SetSettleTimeForTest(t); }
  ~SettleTime() { SettingsStore::SetSettleTimeForTest(SettingsStore::kSettleTime); }
};

// Waits until the file system's clock has moved past the file's last change,
// so that a change made now carries a later time stamp.
void WaitPastChangeOf(const fs::path& file) {
  // Status-change times of a fresh probe write are compared with the file's, polling every
  // millisecond for up to 60 seconds, since the clock a file system stamps with may be coarse.
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  const fs::path probe = file.parent_path() / "probe";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    WriteBytes(probe, "x");
    struct stat now {};
    ASSERT_EQ(::stat(probe.c_str(), &now), 0);
    if (now.st_ctim.tv_sec > info.st_ctim.tv_sec ||
        (now.st_ctim.tv_sec == info.st_ctim.tv_sec && now.st_ctim.tv_nsec > info.st_ctim.tv_nsec)) {
      break;
    }
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "file system clock stands still";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(SettingsStoreTest, ABurstOfReadsReadsTheFileOnceAndSeesEveryChange) {
  SettleTime quick(std::chrono::nanoseconds(0));
  TempDir tmp;
  SettingsStore store(tmp.path());
  const fs::path file = store.FileFor(kApp);
  WriteBytes(file, "[Preferences]\n" + std::string(900 << 10, 'j') + "\nPath=C:\\K\\\nVolume=1\n");
  WaitPastChangeOf(file);

  // The read counter is static and counts across stores, so only the difference from before is
  // compared.
  const uint64_t before = SettingsStore::FileReadsForTest();
  for (const char* key : {"Path", "PWProtected", "Password", "Volume", "SoundEffects",
                          "BackgroundNoise", "Thunder", "Force800x600", "SoundEnabled",
                          "SceneMinutes", "FirstScene", "Junk"}) {
    (void)store.Get(kApp, kSection, key);
  }
  // Twelve Gets of the same file within the settle time cost one file read.
  EXPECT_EQ(SettingsStore::FileReadsForTest(), before + 1);
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "1");

  // Changed in place, same size, its modification time put back: still seen.
  struct stat old {};
  ASSERT_EQ(::stat(file.c_str(), &old), 0);
  {
    std::fstream edit(file, std::ios::in | std::ios::out | std::ios::binary);
    // The file ends in "Volume=1\n", so size - 2 is the '1', which becomes '2' with the size
    // unchanged.
    edit.seekp(static_cast<std::streamoff>(fs::file_size(file)) - 2);
    edit << "2";
  }
  // Access and modification times go back to their old values, so only the contents and the
  // status-change time tell of the edit.
  const timespec times[2] = {old.st_atim, old.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "2");

  // A second store writes the file; the first one must see its change at the next Get.
  SettingsStore(tmp.path()).Save(kApp, kSection, "Volume", "3");
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "3");
  fs::remove(file);
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "");
}

TEST(SettingsStoreTest, KilledWriterLeavesTheOldFile) {
  TempDir tmp;
  SettingsStore store(tmp.path());
  store.Save(kApp, kSection, "Volume", "1000");
  const std::string before = ReadBytes(store.FileFor(kApp));

  fs::path leftover;
  // Returning false from the hook abandons the save before the rename, as a writer killed at that
  // point would.
  store.SetBeforeRenameForTest([&](const fs::path& temp) {
    leftover = temp;
    return false;
  });
  store.Save(kApp, kSection, "Volume", "2000");
  EXPECT_EQ(ReadBytes(store.FileFor(kApp)), before);
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "1000");
  // The half-done write is complete on disk, in the same directory.
  EXPECT_EQ(leftover.parent_path(), tmp.path());
  // The abandoned copy already holds the whole new file, next to the real one.
  EXPECT_EQ(ReadBytes(leftover), "[Preferences]\nVolume=2000\n");

  // A later writer is not disturbed by the leftover.
  store.SetBeforeRenameForTest(nullptr);
  store.Save(kApp, kSection, "Volume", "3000");
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "3000");
}

// Runs work in a child process and returns its exit status.
int InChild(const std::function<void()>& work) {
  // The child ends with _exit, code 0, or 2 if work throws, so it runs no exit handlers or flushes
  // of the parent's copied state; the parent returns the exit code, 128 plus the signal number, or
  // -1 if fork or wait fails.
  const pid_t pid = ::fork();
  if (pid == 0) {
    try {
      work();
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(SettingsStoreTest, TemporaryFilesOfDeadWritersAreRemovedAtTheNextWrite) {
  TempDir tmp;
  SettingsStore store(tmp.path());
  store.Save(kApp, kSection, "Volume", "1");
  // A writer killed just before its rename.
  fs::path dead;
  EXPECT_EQ(InChild([&] {
              // The hook ends the child inside the save, so its temporary copy stays behind with a
              // dead process's id in its name.
              store.SetBeforeRenameForTest([](const fs::path&) -> bool { ::_exit(0); });
              store.Save(kApp, kSection, "Volume", "2");
            }),
            0);
  for (const auto& entry : fs::directory_iterator(tmp.path())) {
    if (entry.path().filename().string().find(".tmp-") != std::string::npos) dead = entry.path();
  }
  ASSERT_FALSE(dead.empty());
  // Files of this live process, of another live one and of other names stay.
  const std::string prefix = "." + store.FileFor(kApp).filename().string() + ".tmp-";
  const fs::path live = tmp.path() / (prefix + std::to_string(::getpid()) + "-77");
  // Files named for this process, for process 1 and with a non-numeric id must all survive the
  // cleanup at the next save.
  const fs::path init = tmp.path() / (prefix + "1-0");
  const fs::path other = tmp.path() / (prefix + "x-1");
  for (const auto& p : {live, init, other}) WriteBytes(p, "keep");

  store.Save(kApp, kSection, "Thunder", "1");
  EXPECT_FALSE(fs::exists(dead));
  for (const auto& p : {live, init, other}) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "1");
  EXPECT_EQ(store.Get(kApp, kSection, "Thunder"), "1");
}

// Two processes, each writing keys of its own into one file, as the
// installer and the settings dialog may; a third reads all the while.
TEST(SettingsStoreTest, ConcurrentWritersInTwoProcessesKeepEveryKey) {
  TempDir tmp;
  SettingsStore store(tmp.path());
  store.Save(kApp, kSection, "Path", "C:\\K\\");
  constexpr int kWrites = 200;
  // A pipe serves as the start gate: no byte is ever written, so each child's read returns 0 only
  // when every write end is closed.
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> writers;
  for (const char* prefix : {"A", "B"}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(go[1]);
      char byte;
      // The child must close its inherited write end first, or its read would never see end of
      // file; a byte or an error gives code 3.
      int code = ::read(go[0], &byte, 1) == 0 ? 0 : 3;  // starts when the pipe closes
      try {
        for (int i = 0; i < kWrites && code == 0; ++i) {
          store.Save(kApp, kSection, prefix + std::to_string(i), std::to_string(i));
        }
      } catch (...) {
        code = 2;
      }
      ::_exit(code);
    }
    ASSERT_GT(pid, 0);
    writers.push_back(pid);
  }
  ::close(go[0]);
  ::close(go[1]);
  // The parent reads Path on every pass while the writers run; a save that lost it, even briefly,
  // is counted.
  int pathMissing = 0, running = 2;
  std::vector<int> codes;
  while (running > 0) {
    if (store.Get(kApp, kSection, "Path") != "C:\\K\\") ++pathMissing;
    int status = 0;
    for (pid_t pid : writers) {
      // WNOHANG keeps the loop reading; a child killed by a signal is recorded as 128.
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        --running;
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128);
      }
    }
  }
  EXPECT_EQ(codes, (std::vector<int>{0, 0}));
  EXPECT_EQ(pathMissing, 0);
  // All 400 keys of both writers must be there once both have finished.
  int lost = 0;
  for (const char* prefix : {"A", "B"}) {
    for (int i = 0; i < kWrites; ++i) {
      if (store.Get(kApp, kSection, prefix + std::to_string(i)) != std::to_string(i)) ++lost;
    }
  }
  EXPECT_EQ(lost, 0);
}

TEST(SettingsStoreTest, WriteFailuresRaise75AndKeepWhatIsThere) {
  TempDir tmp;
  WriteBytes(tmp.path() / "plainfile", "not a directory");
  // The store's directory is a plain file, and then lies below one; both saves fail and the plain
  // file keeps its bytes.
  SettingsStore underFile(tmp.path() / "plainfile");
  EXPECT_EQ(ErrorOf([&] { underFile.Save(kApp, kSection, "Volume", "1"); }), rt::kErrPathFileAccess);
  SettingsStore belowFile(tmp.path() / "plainfile" / "sub");
  EXPECT_EQ(ErrorOf([&] { belowFile.Save(kApp, kSection, "Volume", "1"); }), rt::kErrPathFileAccess);
  EXPECT_EQ(ReadBytes(tmp.path() / "plainfile"), "not a directory");

  // A settings "file" that cannot be read is never replaced.
  SettingsStore store(tmp.path());
  // A directory stands where the file should be: reading gives an empty value and the save refuses
  // to replace it.
  fs::create_directory(store.FileFor(kApp));
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "");
  EXPECT_EQ(ErrorOf([&] { store.Save(kApp, kSection, "Volume", "1"); }), rt::kErrPathFileAccess);
  EXPECT_TRUE(fs::is_directory(store.FileFor(kApp)));

  // Nor is a FIFO, and reading it does not wait for a writer.
  const std::string fifoApp = "Fifo";
  ASSERT_EQ(::mkfifo(store.FileFor(fifoApp).c_str(), 0600), 0);
  // Opening a FIFO to read normally blocks until a writer opens it, so returning here at all shows
  // the FIFO was not waited on.
  EXPECT_EQ(store.Get(fifoApp, kSection, "Path"), "");
  EXPECT_EQ(ErrorOf([&] { store.Save(fifoApp, kSection, "Path", "x"); }), rt::kErrPathFileAccess);
  EXPECT_TRUE(fs::is_fifo(store.FileFor(fifoApp)));

}

// Past a megabyte a file is not a settings file: it reads as empty, at once,
// and is kept; nor does a write make a file that large.
TEST(SettingsStoreTest, FilesPastAMegabyteReadAsEmptyAndAreNeverMade) {
  TempDir tmp;
  SettingsStore store(tmp.path());
  // 10 MiB of one line: past kMaxFileBytes the whole file reads as empty, even its Path line at
  // the top.
  const std::string junk = "[Preferences]\nPath=C:\\K\\\n" + std::string(10 << 20, 'j') + "\n";
  WriteBytes(store.FileFor(kApp), junk);
  EXPECT_EQ(store.Get(kApp, kSection, "Path"), "");
  EXPECT_EQ(ErrorOf([&] { store.Save(kApp, kSection, "Volume", "1"); }), rt::kErrPathFileAccess);
  EXPECT_TRUE(ReadBytes(store.FileFor(kApp)) == junk);

  fs::remove(store.FileFor(kApp));
  store.Save(kApp, kSection, "Volume", "1");
  // The file would hold "[Preferences]\n" (14), "Volume=1\n" (9), "Path=" (5), the value and "\n"
  // (1), 29 bytes plus kMaxFileBytes - 28, one more than allowed.
  const std::string huge(SettingsStore::kMaxFileBytes - 28, 'x');  // one byte too many
  EXPECT_EQ(ErrorOf([&] { store.Save(kApp, kSection, "Path", huge); }), rt::kErrPathFileAccess);
  EXPECT_TRUE(ReadBytes(store.FileFor(kApp)) == "[Preferences]\nVolume=1\n");
  store.Save(kApp, kSection, "Path", huge.substr(1));
  // With one byte less the file is exactly kMaxFileBytes long, which is still accepted.
  EXPECT_EQ(fs::file_size(store.FileFor(kApp)), SettingsStore::kMaxFileBytes);
  EXPECT_EQ(store.Get(kApp, kSection, "Path").size(), huge.size() - 1);
}

TEST(SettingsStoreTest, ReadOnlyDirectoryOrFileRaises75) {
  // Root ignores permission bits, so none of these saves would fail.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  TempDir tmp;
  SettingsStore store(tmp.path() / "dir");
  store.Save(kApp, kSection, "Volume", "5");
  // The file is read-only while its directory stays writable; the save must still fail and keep 5.
  fs::permissions(store.FileFor(kApp), fs::perms::owner_read);
  EXPECT_EQ(ErrorOf([&] { store.Save(kApp, kSection, "Volume", "6"); }), rt::kErrPathFileAccess);
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "5");

  fs::permissions(store.FileFor(kApp), fs::perms::owner_read | fs::perms::owner_write);
  // The directory without write permission leaves no room for a temporary copy.
  fs::permissions(store.Dir(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(ErrorOf([&] { store.Save(kApp, kSection, "Volume", "7"); }), rt::kErrPathFileAccess);
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "5");
  // TempDir's cleanup restores permissions only on its own root, so this subdirectory must be made
  // writable again for removal.
  fs::permissions(store.Dir(), fs::perms::owner_all);
}

TEST(SettingsStoreTest, ApplicationNamesCannotLeaveTheDirectory) {
  TempDir tmp;
  SettingsStore store(tmp.path() / "store");
  store.Save("../escape", kSection, "k", "v");
  store.Save("50%", kSection, "k", "w");
  // The '/' is written as %2F, so the name stays one file inside the store's directory.
  EXPECT_EQ(store.FileFor("../escape"), tmp.path() / "store" / "..%2Fescape.ini");
  EXPECT_TRUE(fs::exists(store.FileFor("../escape")));
  EXPECT_FALSE(fs::exists(tmp.path() / "escape.ini"));
  EXPECT_EQ(store.Get("../escape", kSection, "k"), "v");
  // "50%" must read back its own value, so a literal '%' cannot be mistaken for an encoded
  // character.
  EXPECT_EQ(store.Get("50%", kSection, "k"), "w");
}

mode_t ModeOf(const fs::path& p) {
  struct stat info {};
  // lstat reports a link's own mode, not its target's; masking with 07777 drops the file-type
  // bits.
  EXPECT_EQ(::lstat(p.c_str(), &info), 0) << p;
  return info.st_mode & 07777;
}

// Sets the umask for one test, so that the modes seen are the store's own.
class Umask {
 public:
  // umask returns the previous mask, which the destructor puts back.
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  ~Umask() { ::umask(old_); }

 private:
  mode_t old_;
};

// Whoever can read the file can read the password number; so what a save
// creates is private, and no copy of a save is ever wider than the file.
TEST(SettingsStoreTest, ModesOfWhatASaveCreatesAndOfEveryCopy) {
  // With mask 0, any mode narrower than 0777 or 0666 is one the store chose.
  Umask open(0);
  TempDir tmp;
  fs::create_directory(tmp.path() / "shared");
  fs::permissions(tmp.path() / "shared", fs::perms(0755));
  SettingsStore store(tmp.path() / "shared" / "a" / "b");
  std::vector<mode_t> copies;
  // The hook records each temporary copy's mode before its rename and returns true so the save
  // completes.
  store.SetBeforeRenameForTest([&](const fs::path& temp) {
    copies.push_back(ModeOf(temp));
    return true;
  });
  store.Save(kApp, kSection, "Volume", "1");
  EXPECT_EQ(ModeOf(store.FileFor(kApp)), 0600u);
  EXPECT_EQ(ModeOf(tmp.path() / "shared" / "a"), 0700u);
  EXPECT_EQ(ModeOf(store.Dir()), 0700u);
  EXPECT_EQ(ModeOf(tmp.path() / "shared"), 0755u) << "a folder that was there keeps its mode";

  // The user's own choice of mode stands, for the file and for the copy.
  fs::permissions(store.FileFor(kApp), fs::perms(0644));
  store.Save(kApp, kSection, "Volume", "2");
  EXPECT_EQ(ModeOf(store.FileFor(kApp)), 0644u);
  // A secret makes it the owner's alone, the copy before it.
  store.Save(kApp, kSection, "Password", "4711", SettingsStore::Privacy::Secret);
  EXPECT_EQ(ModeOf(store.FileFor(kApp)), 0600u);
  fs::permissions(store.FileFor(kApp), fs::perms(0640));
  store.Save(kApp, kSection, "Password", "4712", SettingsStore::Privacy::Secret);
  EXPECT_EQ(ModeOf(store.FileFor(kApp)), 0600u);
  // Four saves: a new file 0600, the user's 0644 kept, and two secret saves at 0600, whether the
  // file was 0644 or 0640 before.
  EXPECT_EQ(copies, (std::vector<mode_t>{0600, 0644, 0600, 0600}));
  EXPECT_EQ(store.Get(kApp, kSection, "Password"), "4712");
}

// Dotfile managers keep the file as a link into a repository of their own.
TEST(SettingsStoreTest, SavesThroughALinkChangeItsTargetAndKeepTheLink) {
  TempDir tmp;
  const fs::path repo = tmp.path() / "repo";
  fs::create_directories(repo);
  WriteBytes(repo / "saver.ini", "[Preferences]\nPath=C:\\\\K\\\\\n");
  fs::permissions(repo / "saver.ini", fs::perms(0644));
  SettingsStore store(tmp.path() / "config");
  fs::create_directories(store.Dir());
  fs::create_symlink(repo / "saver.ini", tmp.path() / "middle.ini");
  // A relative link from the store's directory to tmp/middle.ini, itself a link to the
  // repository's file.
  fs::create_symlink("../middle.ini", store.FileFor(kApp));  // relative, and a chain
  fs::path temp;
  store.SetBeforeRenameForTest([&](const fs::path& t) {
    temp = t;
    return true;
  });
  store.Save(kApp, kSection, "Volume", "3000");
  // The copy is made beside the final target in the repository, so its rename replaces the target
  // and leaves both links in place.
  EXPECT_EQ(temp.parent_path(), repo);
  EXPECT_TRUE(fs::is_symlink(store.FileFor(kApp)));
  EXPECT_EQ(fs::read_symlink(store.FileFor(kApp)), "../middle.ini");
  EXPECT_TRUE(fs::is_symlink(tmp.path() / "middle.ini"));
  EXPECT_EQ(ReadBytes(repo / "saver.ini"), "[Preferences]\nPath=C:\\\\K\\\\\nVolume=3000\n");
  EXPECT_EQ(ModeOf(repo / "saver.ini"), 0644u);
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "3000");

  // A link to nothing is a fault to see, not a file to replace.
  fs::remove(repo / "saver.ini");
  // A dangling link gives kErrPathFileAccess; no file is created at its target.
  EXPECT_EQ(ErrorOf([&] { store.Save(kApp, kSection, "Volume", "1"); }), rt::kErrPathFileAccess);
  EXPECT_TRUE(fs::is_symlink(store.FileFor(kApp)));
  EXPECT_FALSE(fs::exists(repo / "saver.ini"));
  EXPECT_EQ(store.Get(kApp, kSection, "Volume"), "");
}

class SettingsDirTest : public ::testing::Test {
 protected:
  // HOME and XDG_CONFIG_HOME are saved here and put back in TearDown, so the environment a test
  // changes does not leak into later ones.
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
    // An unset variable leaves the slot empty, so Restore unsets it again rather than setting it
    // to "".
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
  // An empty XDG_CONFIG_HOME is treated the same as an unset one: the folder falls back to
  // HOME/.config.
  setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(SettingsDir(), tmp.path() / "home" / ".config" / "kravexsaver");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsDir(), tmp.path() / "home" / ".config" / "kravexsaver");

  SaveSetting(kApp, kSection, "Volume", "home");
  setenv("XDG_CONFIG_HOME", (tmp.path() / "xdg").c_str(), 1);
  EXPECT_EQ(SettingsDir(), tmp.path() / "xdg" / "kravexsaver");
  // The setting saved under HOME is not found once XDG_CONFIG_HOME names another folder.
  EXPECT_EQ(GetSetting(kApp, kSection, "Volume"), "");
  SaveSetting(kApp, kSection, "Volume", "xdg");
  EXPECT_EQ(GetSetting(kApp, kSection, "Volume"), "xdg");
  EXPECT_EQ(ReadBytes(tmp.path() / "xdg" / "kravexsaver" / (kApp + ".ini")),
            "[Preferences]\nVolume=xdg\n");
  unsetenv("XDG_CONFIG_HOME");
  // Unsetting XDG_CONFIG_HOME finds the HOME copy again, so the folder is worked out at each call.
  EXPECT_EQ(GetSetting(kApp, kSection, "Volume"), "home");
}

TEST_F(SettingsDirTest, FoldersMadeOnTheWayAreTheUsersAlone) {
  Umask open(0);
  TempDir tmp;
  setenv("HOME", (tmp.path() / "home").c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  SaveSetting(kApp, kSection, "Volume", "1");
  // HOME itself did not exist, so every folder down to the settings folder is made with mode 0700.
  EXPECT_EQ(ModeOf(tmp.path() / "home"), 0700u);
  EXPECT_EQ(ModeOf(tmp.path() / "home" / ".config"), 0700u);
  EXPECT_EQ(ModeOf(SettingsDir()), 0700u);
  EXPECT_EQ(ModeOf(SettingsDir() / (kApp + ".ini")), 0600u);
  // The password number is the one secret among the settings.
  fs::permissions(SettingsDir() / (kApp + ".ini"), fs::perms(0644));
  // The user widened the file to 0644; a secret save narrows it back to 0600.
  SaveSecretSetting(kApp, kSection, "Password", "23814");
  EXPECT_EQ(ModeOf(SettingsDir() / (kApp + ".ini")), 0600u);
  EXPECT_EQ(GetSetting(kApp, kSection, "Password"), "23814");
}

}  // namespace
}  // namespace kv::settings
