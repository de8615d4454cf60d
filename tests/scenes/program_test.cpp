// Scene changes through the whole program: the failures of a change, the
// order of the scenes on the timer, and an hour of running.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/frm_scrn_savr.h"
#include "engine/program.h"
#include "platform/ddraw/surface_registry.h"
#include "tests/engine/harness.h"

namespace kv::test {
namespace {

using backend::InputEvent;

InputEvent CloseRequest() {
  InputEvent e;
  e.kind = InputEvent::Kind::Close;
  return e;
}

TEST(ChangeFailureTest, MissingBackdropEndsWithTheReportOfTheChange) {
  Harness h(800, 600);
  h.Install();
  h.SetSetting("FirstScene", "3");
  std::filesystem::remove(h.InstallDir() / "Kravex3.BMP");
  EXPECT_EQ(h.Run("/s"), 1);
  ASSERT_EQ(h.MessageTexts().size(), 1u);
  const std::string text = h.MessageTexts()[0];
  EXPECT_EQ(text.rfind("A general error has occurred:\r", 0), 0u) << text;
  const std::string ending = "\rError Number: 53\rFile not found in PickAScene";
  ASSERT_GE(text.size(), ending.size());
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
  EXPECT_EQ(h.Backend().MessageBoxes()[0].style, 4112);
  EXPECT_TRUE(h.Backend().CursorVisible());
  EXPECT_FALSE(h.Prog().frmScrnSavr.IsLoaded());
}

// After a generous deadline, lets a reader stuck on a FIFO go and says so.
// The program itself stays on this thread, where its libraries expect it.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::filesystem::path fifo)
      : thread_([this, fifo] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, std::chrono::seconds(60), [this] { return finished_; })) {
            stuck_ = true;
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
          }
        }) {}
  // Whether the deadline passed first.
  bool Stop() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    thread_.join();
    return stuck_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false, stuck_ = false;
  std::thread thread_;
};

// A FIFO or a link to a device in place of a bitmap is reported as a bad
// bitmap, not waited on or read for ever.
TEST(ChangeFailureTest, SpecialFileAsBackdropOrSheetIsAnInvalidPicture) {
  for (const char* name : {"Kravex1.BMP", "LTorch.BMP"}) {
    for (bool fifo : {true, false}) {
      Harness h(800, 600);
      h.Install();
      const std::filesystem::path file = h.InstallDir() / name;
      std::filesystem::remove(file);
      if (fifo) {
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      } else {
        std::filesystem::create_symlink("/dev/zero", file);
      }
      FifoWatchdog watchdog(file);
      const int code = h.Run("/s");
      EXPECT_FALSE(watchdog.Stop()) << name << " still loading after a minute";
      EXPECT_EQ(code, 1);
      ASSERT_EQ(h.MessageTexts().size(), 1u) << name;
      const std::string text = h.MessageTexts()[0];
      const std::string ending = "\rError Number: 481\rInvalid picture in PickAScene";
      ASSERT_GE(text.size(), ending.size());
      EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << name << fifo;
    }
  }
}

TEST(ChangeFailureTest, LostSurfaceGivesUpTheChangeAndALaterOneCompletes) {
  Harness h(800, 600);
  h.Install();
  h.SetSetting("SceneMinutes", "1");
  int16_t readyAfter = 1;
  bool backdropKept = false;
  h.At(19500, [&] { dd::Faults::SurfaceLost(*h.State().goBackBuffer); });  // in the wipe
  h.At(30000, [&] {
    readyAfter = h.State().gbSceneReady;
    backdropKept = h.State().goBackdrop != nullptr;
  });
  int16_t readyLater = 0, sceneLater = 0;
  h.At(100000, [&] {
    readyLater = h.State().gbSceneReady;
    sceneLater = h.State().giScene;
  });
  h.Backend().Schedule(101000, CloseRequest());
  EXPECT_EQ(h.Run("/s"), 0);
  EXPECT_TRUE(h.MessageTexts().empty());
  EXPECT_EQ(readyAfter, kFalse);
  EXPECT_TRUE(backdropKept);
  EXPECT_EQ(readyLater, kTrue);  // the timer, started by the frame loop's copies, changed on
  EXPECT_EQ(sceneLater, 2);
}

TEST(ChangeFailureTest, BusyBackBufferInTheWipeIsWaitedFor) {
  Harness h(800, 600);
  h.Install();
  h.At(19600, [&] { dd::Faults::SurfaceBusyFor(*h.State().goBackBuffer, 3); });
  int16_t ready = 0;
  h.At(25000, [&] { ready = h.State().gbSceneReady; });
  h.Backend().Schedule(26000, CloseRequest());
  EXPECT_EQ(h.Run("/s"), 0);
  EXPECT_TRUE(h.MessageTexts().empty());
  EXPECT_EQ(ready, kTrue);
  EXPECT_EQ(h.State().giLogoCount, 2);
}

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

int LiveSurfaces() {
  int n = 0;
  dd::detail::ForEachSurface([&](dd::DDSurface&) { ++n; });
  return n;
}

TEST(LongRunTest, AnHourOfScenesWithoutFailureOrGrowth) {
  Harness h(800, 600);
  h.Install();
  h.SetSetting("SceneMinutes", "1");
  h.SetSetting("FirstScene", "4");
  h.Backend().SetTimeLimitEnabled(false);
  std::vector<int> scenes;
  std::array<int, 6> surfacesIn{};  // live surfaces seen in each scene, 0 until seen
  bool surfacesSteady = true;
  long rssAt10 = 0, rssAtEnd = 0;
  for (uint64_t t = 50000; t < 3600000; t += 60000) {
    h.At(t, [&, t] {
      const int n = h.State().giScene;
      scenes.push_back(n);
      // From the second round on scene 1's skies and sky copy exist too.
      const int live = LiveSurfaces();
      if (t > 350000 && surfacesIn[n] == 0) surfacesIn[n] = live;
      if (t > 350000) surfacesSteady &= surfacesIn[n] == live;
      if (t == 650000) rssAt10 = ResidentKb();
      rssAtEnd = ResidentKb();
    });
  }
  h.Backend().Schedule(3600000, CloseRequest());
  EXPECT_EQ(h.Run("/s"), 0);
  EXPECT_TRUE(h.MessageTexts().empty());
  ASSERT_GE(scenes.size(), 55u);
  for (size_t i = 1; i < scenes.size(); ++i)
    EXPECT_EQ(scenes[i], scenes[i - 1] % 5 + 1) << i;  // one change a minute, 5 then 1
  EXPECT_TRUE(surfacesSteady);
  // AddressSanitizer keeps freed memory in quarantine, so there the resident
  // size says nothing about growth; the live surfaces above still do.
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(rssAtEnd - rssAt10, 4096) << rssAt10 << " -> " << rssAtEnd << " kB";
#endif
  std::printf("long run: %zu minutes sampled, RSS %ld -> %ld kB, surfaces by scene %d %d %d %d %d\n",
              scenes.size(), rssAt10, rssAtEnd, surfacesIn[1], surfacesIn[2], surfacesIn[3],
              surfacesIn[4], surfacesIn[5]);
}

}  // namespace
}  // namespace kv::test
