// The installer, run as the user runs it, with the settings store and the
// data directory redirected into a scratch folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/settings/settings.h"
#include "tests/assetgen/file_read.h"

namespace {

namespace fs = std::filesystem;

// The settings key under which the installer records its directory, which the tests read back
// through kv::settings.
constexpr const char* kApp = "Unofficial Kravex Screen Saver";
constexpr const char* kSection = "Preferences";

class Installer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test runs from sharing a folder.
    root_ = fs::temp_directory_path() / ("kv_installer_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // With overwrite set to 1, both the installer child process and settings calls in this process
    // see the redirected homes.
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Exit status of the installer; its error output lands in err_.
  int Run(const std::string& arg = "") {
    // The installer path and the argument are single-quoted so spaces in scratch paths reach the
    // shell intact.
    std::string cmd = std::string("'") + KV_INSTALLER + "'";
    if (!arg.empty()) cmd += " '" + arg + "'";
    // Standard output is discarded. Error output goes to a file that is read back into err_ after
    // the run.
    cmd += " >/dev/null 2>'" + (root_ / "err.txt").string() + "'";
    int status = std::system(cmd.c_str());
    std::ifstream f(root_ / "err.txt");
    std::stringstream s;
    s << f.rdbuf();
    err_ = s.str();
    // A run ended by a signal returns -1 rather than an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::string Path() { return kv::settings::GetSetting(kApp, kSection, "Path"); }

  fs::path root_;
  std::string err_;
};

TEST_F(Installer, CopiesTheWholeSetAndRecordsItsDirectory) {
  fs::path target = root_ / "saver";
  ASSERT_EQ(Run(target.string()), 0) << err_;
  int files = 0;
  // Every file in the install set must arrive byte for byte.
  for (const fs::directory_entry& e : fs::directory_iterator(KV_INSTALLSET_DIR)) {
    ++files;
    fs::path copy = target / e.path().filename();
    EXPECT_EQ(assetgen::test::ReadBytes(copy.string()), assetgen::test::ReadBytes(e.path().string()))
        << copy;
  }
  EXPECT_GT(files, 40);
  // The recorded directory carries a trailing slash.
  EXPECT_EQ(Path(), target.string() + "/");
}

TEST_F(Installer, DefaultsToTheUsersDataDirectory) {
  ASSERT_EQ(Run(), 0) << err_;
  // With no argument, the install goes under the data home in kravexsaver.
  EXPECT_TRUE(fs::is_regular_file(root_ / "data" / "kravexsaver" / "Kravex1.BMP"));
  EXPECT_EQ(Path(), (root_ / "data" / "kravexsaver").string() + "/");
}

TEST_F(Installer, RelativeDirectoryIsRecordedAsAbsolute) {
  fs::path old = fs::current_path();
  // The old directory is restored before the assertion, so a failing run cannot leave the process
  // in root_.
  fs::current_path(root_);
  int rc = Run("here/");
  fs::current_path(old);
  ASSERT_EQ(rc, 0) << err_;
  // The argument's own trailing slash is not doubled.
  EXPECT_EQ(Path(), (root_ / "here").string() + "/");
}

TEST_F(Installer, KeepsTheOtherSettings) {
  // These values are seeded first to show the installer replaces only Path.
  kv::settings::SaveSetting(kApp, kSection, "Volume", "1234");
  kv::settings::SaveSetting(kApp, kSection, "Path", "/old/place/");
  ASSERT_EQ(Run((root_ / "saver").string()), 0) << err_;
  EXPECT_EQ(kv::settings::GetSetting(kApp, kSection, "Volume"), "1234");
  EXPECT_EQ(Path(), (root_ / "saver").string() + "/");
}

TEST_F(Installer, ReportsADirectoryItCannotCreate) {
  // A plain file where a parent directory is needed makes directory creation fail.
  std::ofstream(root_ / "plain-file") << "x";
  kv::settings::SaveSetting(kApp, kSection, "Path", "/old/place/");
  EXPECT_NE(Run((root_ / "plain-file" / "saver").string()), 0);
  EXPECT_NE(err_.find("cannot create directory"), std::string::npos) << err_;
  EXPECT_EQ(Path(), "/old/place/");  // nothing recorded for a failed install
}

}  // namespace
