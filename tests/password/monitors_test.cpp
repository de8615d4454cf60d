// The saver on a desk of several monitors: every monitor is covered while
// the saver window is up, input over any of them is the saver window's,
// and monitors that come, go or change size meanwhile are covered too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frm_scrn_savr.h"
#include "engine/reports.h"
#include "password/frm_enter_pass.h"
#include "setup/frm_setup.h"
#include "tests/password/saver_run.h"

namespace kv::test {
namespace {

using backend::Monitor;

// The primary, one to its right and one to its left, lower down.
const std::vector<Monitor> kDesk = {{0, 0, 640, 480}, {640, 0, 320, 240}, {-200, 100, 200, 150}};

bool SaverShown(const backend::HeadlessBackend& b) {
  for (const auto& w : b.Windows()) {
    if (w.fullscreen) return true;
  }
  return false;
}

// Windows over a point; the windows of the program only.
int WindowsAt(const backend::HeadlessBackend& b, int x, int y) {
  int n = 0;
  for (const auto& w : b.Windows()) {
    const int left = w.fullscreen ? 0 : w.x, top = w.fullscreen ? 0 : w.y;
    if (x >= left && y >= top && x < left + w.width && y < top + w.height) ++n;
  }
  return n;
}

// Every pixel of a monitor on the desktop as composed, black.
bool AllBlack(const backend::HeadlessBackend& b, const Monitor& m) {
  int left = 0, top = 0;
  const gdi::Image desk = b.ComposeDesktop(&left, &top);
  for (int y = m.y - top; y < m.y - top + m.height; ++y) {
    for (int x = m.x - left; x < m.x - left + m.width; ++x) {
      if (desk.Row(y)[x] != 0) return false;
    }
  }
  return true;
}

// Checks at every present: no monitor pixel shows the desktop while the
// saver window is up, and nothing of the program is over the other
// monitors while it is not.
struct CoverWatch {
  explicit CoverWatch(backend::HeadlessBackend& b) : backend(b) {
    b.ModelPresentation([this](bool) {
      if (SaverShown(backend)) {
        ++shown;
        if (backend.UncoveredPixels() != 0) ++uncovered;
      } else if (WindowsAt(backend, 700, 10) != 0 || WindowsAt(backend, -100, 150) != 0) {
        ++leftOver;
      }
    });
  }
  backend::HeadlessBackend& backend;
  int shown = 0, uncovered = 0, leftOver = 0;
};

TEST(MonitorsTest, EveryMonitorCoveredBlackFromTheSaverWindowsShowingToItsEnd) {
  SaverRun run;
  run.Protect("abc");
  run.h.Backend().SetMonitors(kDesk);
  CoverWatch watch(run.h.Backend());
  // The splash at 5 s, a scene at 30 s, the prompt from 40 s; Esc cancels it.
  run.Script("40000 key 65\n41000 key 27\n50000 close\n");
  auto& p = run.h.Prog();
  std::vector<bool> black;
  bool promptUp = false;
  for (uint64_t at : {5000, 30000, 40500, 45000}) {
    run.h.At(at, [&, at] {
      if (at == 40500) promptUp = p.frmEnterPass.IsLoaded();
      black.push_back(AllBlack(run.h.Backend(), kDesk[1]) && AllBlack(run.h.Backend(), kDesk[2]));
    });
  }
  EXPECT_EQ(run.h.Run("/s"), 0);
  EXPECT_TRUE(promptUp);
  EXPECT_EQ(black, std::vector<bool>(4, true));
  EXPECT_GT(watch.shown, 100);
  EXPECT_EQ(watch.uncovered, 0);
  EXPECT_EQ(watch.leftOver, 0);
  // The scene keeps the primary's size.
  EXPECT_EQ(run.h.State().giScreenWidth, 640);
  EXPECT_EQ(run.h.State().giScreenHeight, 480);
}

struct InputCase {
  const char* name;
  std::string script;  // from 25000, after the swallowed first event
};

TEST(MonitorsTest, InputOverAnotherMonitorIsTheSaverWindows) {
  const InputCase cases[] = {
      {"a jump over the right monitor", "25100 move 700 100\n25200 move 704 100\n"},
      {"a jump over the left monitor", "25100 move -150 150\n25200 move -150 146\n"},
      {"a jump from the primary onto the right monitor", "25100 move 630 100\n25200 move 650 100\n"},
      {"a click over the right monitor", "25100 move 700 100\n25200 click\n"},
  };
  for (const InputCase& c : cases) {
    for (bool protect : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (protect ? ", protected" : ""));
      SaverRun run;
      if (protect) run.Protect("abc");
      run.h.Backend().SetMonitors(kDesk);
      run.Script("25000 move 320 240\n" + c.script + "40000 close\n");
      auto& p = run.h.Prog();
      bool promptUp = false;
      int promptX = -1, promptY = -1;
      run.h.At(26000, [&] {
        promptUp = p.frmEnterPass.IsLoaded();
        for (const auto& w : run.h.Backend().Windows()) {
          if (promptUp && w.hwnd == p.frmEnterPass.Peek()->hWnd()) {
            promptX = w.x + w.width / 2;
            promptY = w.y + w.height / 2;
          }
        }
      });
      EXPECT_EQ(run.h.Run("/s"), 0);
      if (!protect) {
        EXPECT_TRUE(run.EndedByInput());
        EXPECT_LT(run.h.Backend().Now(), 26000u);
        continue;
      }
      // The prompt opens centred on the primary; it times out and the saver goes on.
      EXPECT_TRUE(promptUp);
      EXPECT_EQ(promptX, 320);
      EXPECT_NEAR(promptY, 240, 1);
      EXPECT_FALSE(run.EndedByInput());
    }
  }
}

TEST(MonitorsTest, MonitorsThatChangeWhileItRunsAreCoveredWithinASecond) {
  SaverRun run;
  run.h.Backend().SetMonitors({kDesk[0]});
  CoverWatch watch(run.h.Backend());
  // A monitor switched on as keypad star changes the scene, the primary
  // grown by a mode change, a third plugged in, the second switched off.
  run.Script(
      "30000 key 106\n30000 monitor 2 320x240+640+0\n"
      "34000 monitor 1 800x600+0+0\n"
      "36000 monitor 3 200x150-200+100\n"
      "38000 monitor 2 off\n"
      "50000 close\n");
  struct Seen {
    int64_t uncovered;
    int onSecond;
  };
  std::vector<Seen> seen;
  for (uint64_t at : {29000, 31000, 35000, 37000, 39000}) {
    run.h.At(at, [&] {
      seen.push_back({run.h.Backend().UncoveredPixels(), WindowsAt(run.h.Backend(), 900, 10)});
    });
  }
  EXPECT_EQ(run.h.Run("/s"), 0);
  ASSERT_EQ(seen.size(), 5u);
  for (const Seen& s : seen) EXPECT_EQ(s.uncovered, 0);
  EXPECT_EQ(seen[0].onSecond, 0);  // no monitor there yet
  EXPECT_EQ(seen[1].onSecond, 1);
  EXPECT_EQ(seen[4].onSecond, 0);  // its cover went with it
  EXPECT_EQ(watch.uncovered, 0);
  // The saver window and the scene keep the size read at the start.
  EXPECT_EQ(run.h.State().giScreenWidth, 640);
  EXPECT_EQ(run.h.State().giScreenHeight, 480);
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// Settings mode has no saver window, so nothing of the program covers the
// other monitors; its dialog stays on the primary.
TEST(MonitorsTest, SettingsModeLeavesTheOtherMonitorsAlone) {
  SaverRun run;
  run.h.Backend().SetMonitors(kDesk);
  int overOthers = -1;
  bool dialogOnPrimary = false;
  run.h.At(500, [&] {
    overOthers = WindowsAt(run.h.Backend(), 700, 10) + WindowsAt(run.h.Backend(), -100, 150);
    for (const auto& w : run.h.Backend().Windows()) {
      if (w.hwnd == run.h.Prog().frmSetup.Peek()->hWnd())
        dialogOnPrimary = w.x >= 0 && w.y >= 0 && w.x + w.width <= 640 && w.y + w.height <= 480;
    }
    run.h.Prog().frmSetup.Peek()->cmdCancel.Press();
  });
  EXPECT_EQ(run.h.Run("/c"), 0);
  EXPECT_TRUE(dialogOnPrimary);
  EXPECT_EQ(overOthers, 0);
}

}  // namespace
}  // namespace kv::test
