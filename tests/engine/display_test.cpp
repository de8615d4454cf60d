// The display: drawing sizes, the copy to the screen and its failures, the
// saver-running flag and the reports of the display set-up.

#include <gtest/gtest.h>

#include "engine/frm_scrn_savr.h"
#include "engine/procs.h"
#include "engine/program.h"
#include "platform/ddraw/ddraw.h"
#include "platform/forms/forms.h"
#include "tests/engine/harness.h"

namespace kv::test {
namespace {

using backend::InputEvent;

InputEvent CloseRequest() {
  InputEvent e;
  e.kind = InputEvent::Kind::Close;
  return e;
}

struct SizeCase {
  int screenW, screenH;
  bool force;
  int w, h, x, y;
};

TEST(DrawingSizeTest, ScreenOrCentred640x480) {
  const SizeCase cases[] = {
      {1024, 768, false, 1024, 768, 0, 0}, {1024, 768, true, 640, 480, 192, 144},
      {800, 600, true, 640, 480, 80, 60},  {640, 480, true, 640, 480, 0, 0},
      {1920, 1080, true, 640, 480, 640, 300},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
    Harness h(c.screenW, c.screenH);
    h.Install();
    h.SetSetting("Force800x600", c.force ? "1" : "0");
    gdi::Image screen;
    h.At(1000, [&] { screen = h.Backend().ComposeScreen(); });  // the logo is up
    h.Backend().Schedule(1500, CloseRequest());
    EXPECT_EQ(h.Run("/s"), 0);
    const auto& s = h.State();
    EXPECT_EQ(s.giScreenWidth, c.w);
    EXPECT_EQ(s.giScreenHeight, c.h);
    EXPECT_EQ(s.giOffsetX, c.x);
    EXPECT_EQ(s.giOffsetY, c.y);
    EXPECT_FLOAT_EQ(s.gsngWipeScaleX, c.w / 512.0f);
    ASSERT_EQ(screen.width, c.screenW);
    // The logo sits centred in the drawing area; outside the area all is black.
    bool logoSeen = false;
    for (int y = c.y + c.h / 2 - 40; y < c.y + c.h / 2 + 40; ++y)
      for (int x = c.x + c.w / 2 - 100; x < c.x + c.w / 2 + 100; ++x)
        logoSeen |= screen.At(x, y) != 0;
    EXPECT_TRUE(logoSeen);
    if (c.x > 0) {
      EXPECT_EQ(screen.At(c.x - 1, c.y + c.h / 2), 0u);
      EXPECT_EQ(screen.At(c.x + c.w, c.y + c.h / 2), 0u);
    }
  }
}

TEST(SaverFlagTest, SetOnlyWhenPasswordProtectionAndPlatformAllow) {
  struct Case {
    const char* password;
    const char* protect;
    bool announced;
  } cases[] = {{"1234", "1", true}, {"0", "1", false}, {"1234", "0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.password) + "/" + c.protect);
    Harness h;
    h.Install();
    h.SetSetting("Password", c.password);
    h.SetSetting("PWProtected", c.protect);
    bool during = false;
    h.At(2000, [&] { during = os::ScreenSaverRunning(); });
    h.Backend().Schedule(2500, CloseRequest());
    EXPECT_EQ(h.Run("/s"), 0);
    EXPECT_EQ(during, c.announced);
    EXPECT_EQ(h.Backend().InputGrabbed(), false);  // undone on the way out
    EXPECT_FALSE(os::ScreenSaverRunning());
  }
}

TEST(CloseRequestTest, FinishesThePassThenEnds) {
  Harness h;
  h.Install();
  h.SetSetting("Password", "77");
  h.SetSetting("PWProtected", "1");
  h.Backend().Schedule(30000, CloseRequest());  // during the frame loop
  EXPECT_EQ(h.Run("/s"), 0);
  EXPECT_FALSE(h.Prog().frmScrnSavr.IsLoaded());
  EXPECT_FALSE(os::ScreenSaverRunning());
  EXPECT_TRUE(h.Backend().MessageBoxes().empty());
  EXPECT_GE(h.Backend().Now(), 30000u);
}

TEST(DisplayReportTest, NoDirectDrawGivesTheDeviceText) {
  Harness h;
  h.Install();
  h.SetSetting("Password", "5");
  h.SetSetting("PWProtected", "1");
  dd::Faults::FailDirectDrawCreate(dd::DDERR_NODIRECTDRAWHW);
  EXPECT_NE(h.Run("/s"), 0);
  ASSERT_EQ(h.Backend().MessageBoxes().size(), 1u);
  const auto& box = h.Backend().MessageBoxes()[0];
  EXPECT_EQ(box.style, 4112);
  EXPECT_EQ(box.text,
            "The screen saver cannot detect a DirectDraw compatible video device.\r\r"
            "If DirectX has been successfully installed in your computer,\r"
            "then this problem is usually due to an outdated video driver.\r"
            "You can obtain the latest driver from the manufacturer's web site,\r"
            "or the drivers section at https://drivers.example.org/");
  EXPECT_FALSE(h.Prog().frmAboutBox.IsLoaded());
  EXPECT_FALSE(os::ScreenSaverRunning());
  EXPECT_TRUE(h.Backend().CursorVisible());
}

TEST(DisplayReportTest, OrdinaryErrorAtSetUpIsNamedInItsOwnText) {
  Harness h;
  h.Install();
  dd::Faults::FailDirectDrawCreate(7);
  EXPECT_NE(h.Run("/s"), 0);
  ASSERT_EQ(h.MessageTexts().size(), 1u);
  const std::string text = h.MessageTexts()[0];
  EXPECT_EQ(text.rfind("DirectDraw Error:\rThis error is generally caused by an outdated video "
                       "driver. You can find the latest drivers at https://drivers.example.org/. ",
                       0),
            0u);
  EXPECT_NE(text.find(":\r\rVersion: 1.01.0045\rDirectDraw Error\rError Number: 7\rOut of memory "
                      "in InitSurfaces sub."),
            std::string::npos)
      << text;
}

TEST(UpdatePrimaryTest, ForeignCodeInTheLoopReachesMainAsError5) {
  Harness h;
  h.Install();
  // In the frame loop, after the first scene change; the scenes draw on the
  // back buffer, so the fault goes to the screen surface that only the copy uses.
  h.At(25000, [&] { dd::Faults::SurfaceFailsFor(*h.State().goPrimary, dd::DDERR_GENERIC, 1); });
  EXPECT_NE(h.Run("/s"), 0);
  ASSERT_EQ(h.MessageTexts().size(), 1u);
  const std::string text = h.MessageTexts()[0];
  EXPECT_NE(text.find("\rError Number: 5\r"), std::string::npos) << text;
  EXPECT_NE(text.find(" in Main sub\rLast Proc Called: ShowMouse\rRef Number: 21"),
            std::string::npos)
      << text;
}

TEST(UpdatePrimaryTest, LostInTheLoopIsRestoredAndTheLoopGoesOn) {
  Harness h;
  h.Install();
  bool inLoop = false;
  h.At(25000, [&] {
    inLoop = h.State().glRefNumber == 21;
    dd::Faults::SurfaceLost(*h.State().goPrimary);
  });
  bool timerRuns = false;
  h.At(26000, [&] { timerRuns = h.Prog().frmScrnSavr->SceneTimer.Enabled(); });
  h.Backend().Schedule(27000, CloseRequest());
  EXPECT_EQ(h.Run("/s"), 0);
  EXPECT_TRUE(inLoop);
  EXPECT_TRUE(h.Backend().MessageBoxes().empty());
  EXPECT_FALSE(h.State().goPrimary->IsLost());
  EXPECT_TRUE(timerRuns);  // the next good copy started it again
}

// What a yield of the program sees.
struct Yield {
  uint64_t at;
  bool sceneTimer;      // the saver window's SceneTimer runs
  int32_t refNumber;    // glRefNumber: which step of the pass yields
  int16_t portalFrame;  // scene 1's portal, advanced and drawn once every frame
};

class Probe : public forms::Form {
 public:
  forms::Timer timer{*this};
};

constexpr size_t kTries = 3;

// A surface that fails busy three times in a pass of the frame loop: each try
// waits 50 ms with the scene timer stopped and yields, then the same copy is
// made once and the loop goes on. The back buffer fails first in the scene
// drawing (Main's handling), the screen only in the copy (UpdatePrimary's).
TEST(BusySurfaceTest, EachTryWaits50msWithTheSceneTimerStoppedThenTheLoopGoesOn) {
  struct Case {
    const char* name;
    Surface SaverState::*surface;
    int32_t refNumber;  // where the pass waits
  } cases[] = {{"back buffer", &SaverState::goBackBuffer, 9},
               {"screen", &SaverState::goPrimary, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.Install();
    forms::FormSlot<Probe> probe;
    std::vector<Yield> yields;
    Yield start{};
    h.At(25000, [&] {  // a yield of the frame loop, the first scene up
      auto& s = h.State();
      start = {h.Backend().Now(), false, s.glRefNumber, Scenes().giPortalFrame};
      dd::Faults::SurfaceBusyFor(*(s.*c.surface), static_cast<int>(kTries));
      // From here on, every yield that comes at least 1 ms after the last.
      forms::Timer* timer = &probe->timer;
      timer->SetInterval(1);
      timer->onTimer = [&h, &yields, timer] {
        yields.push_back({h.Backend().Now(), h.Prog().frmScrnSavr->SceneTimer.Enabled(),
                          h.State().glRefNumber, Scenes().giPortalFrame});
        if (yields.size() == kTries + 2) timer->SetEnabled(false);
      };
      timer->SetEnabled(true);
    });
    h.Backend().Schedule(27000, CloseRequest());
    EXPECT_EQ(h.Run("/s"), 0);
    EXPECT_TRUE(h.Backend().MessageBoxes().empty());
    ASSERT_EQ(start.refNumber, 21);  // the fault came in the frame loop
    ASSERT_EQ(yields.size(), kTries + 2);
    // The portal's copy is the first of a pass: it moves on once before it,
    // and a retry repeats only the copy that failed.
    const int16_t next = static_cast<int16_t>((start.portalFrame + 1) % 10);
    uint64_t last = start.at;
    for (size_t i = 0; i < kTries; ++i) {
      SCOPED_TRACE("try " + std::to_string(i + 1));
      const Yield& y = yields[i];
      EXPECT_FALSE(y.sceneTimer);
      EXPECT_EQ(y.refNumber, c.refNumber);
      EXPECT_EQ(y.portalFrame, next);
      EXPECT_GE(y.at - last, 50u);
      if (i > 0) {
        EXPECT_LT(y.at - last, 60u);  // one wait, not a frame's pause too
      }
      last = y.at;
    }
    // Then the copy went through and the loop goes on.
    for (size_t i = kTries; i < yields.size(); ++i) {
      SCOPED_TRACE("after, yield " + std::to_string(i + 1));
      EXPECT_TRUE(yields[i].sceneTimer);
      EXPECT_EQ(yields[i].refNumber, 21);
    }
    EXPECT_NE(yields.back().portalFrame, next);
  }
}

}  // namespace
}  // namespace kv::test
