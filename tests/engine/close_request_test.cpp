// Close requests (the session's, as SIGTERM brings them, or a window
// manager's on one window) at every stage of a protected saver's run: the
// program ends its own way, status 0, within a second, and lets go of the
// input it grabbed.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "about/frm_about_box.h"
#include "engine/frm_scrn_savr.h"
#include "password/calc_passnum.h"
#include "password/frm_enter_pass.h"
#include "password/frm_wrong_pass.h"
#include "setup/frm_setup.h"
#include "tests/engine/harness.h"

namespace kv::test {
namespace {

class ProtectedRun {
 public:
  ProtectedRun() {
    h.Install();
    h.Start();
    h.SetSetting("PWProtected", "1");
    h.SetSetting("Password", std::to_string(CalcPassnum("secret")));
  }
  void Script(const std::string& text) {
    for (const auto& e : h.Backend().ParseScript(text)) ADD_FAILURE() << "line " << e.line << ": " << e.message;
  }
  // A session's close request at ms, noted as the moment to measure from.
  void CloseAt(uint64_t ms) {
    closedAt = ms;
    Script(std::to_string(ms) + " close\n");
  }
  Harness h;
  uint64_t closedAt = 0;
};

struct Stage {
  const char* name;
  std::function<void(ProtectedRun&)> plan;
};

TEST(CloseStageTest, EndsTheProgramWithinASecondAtEveryStage) {
  const Stage stages[] = {
      {"splash", [](ProtectedRun& r) { r.CloseAt(4000); }},
      {"splash, twice", [](ProtectedRun& r) {
         r.CloseAt(4000);
         r.Script("4005 close\n");
       }},
      {"prompt over the splash", [](ProtectedRun& r) {
         r.Script("4000 key 112\n");
         r.CloseAt(4500);
       }},
      {"the first scene's wipe", [](ProtectedRun& r) {
         // Yields during the change happen only in its wipe: close at the first one.
         for (uint64_t t = 15000; t < 25000; t += 10) {
           r.h.At(t, [&r] {
             const auto& s = r.h.State();
             if (r.closedAt == 0 && s.gbSplashDone && !s.gbSceneReady) r.CloseAt(r.h.Backend().Now() + 1);
           });
         }
       }},
      {"the logo at the start", [](ProtectedRun& r) { r.CloseAt(500); }},
      {"the logo between scenes", [](ProtectedRun& r) {
         // Keypad star changes the scene; the close comes while its logo holds.
         r.h.At(24900, [&r] { EXPECT_TRUE(r.h.State().gbSceneReady); });
         r.Script("25000 key 106\n");
         r.CloseAt(25500);
       }},
      {"frame loop", [](ProtectedRun& r) { r.CloseAt(30000); }},
      {"prompt over the scene", [](ProtectedRun& r) {
         r.Script("25000 key 112\n25200 type sec\n");
         r.CloseAt(26000);
       }},
      {"close as a wrong password is entered", [](ProtectedRun& r) {
         // Both in one yield: the prompt is gone, the notice not yet up.
         r.Script("25000 key 112\n25200 type wrong\n25300 key 13\n");
         r.CloseAt(25300);
       }},
      {"wrong-password notice", [](ProtectedRun& r) {
         r.Script("25000 key 112\n25200 type wrong\n25300 key 13\n");
         r.h.At(25900, [&r] { EXPECT_TRUE(r.h.Prog().frmWrongPass.IsLoaded()); });
         r.CloseAt(26000);
       }},
  };
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.name);
    ProtectedRun r;
    stage.plan(r);
    bool grabbed = false;
    r.h.At(3500, [&] { grabbed = r.h.Backend().InputGrabbed(); });
    EXPECT_EQ(r.h.Run("/s"), 0);
    ASSERT_NE(r.closedAt, 0u);
    EXPECT_GE(r.h.Backend().Now(), r.closedAt);
    EXPECT_LE(r.h.Backend().Now(), r.closedAt + 1000);
    EXPECT_TRUE(grabbed || r.closedAt < 3500);
    EXPECT_FALSE(r.h.Backend().InputGrabbed());
    EXPECT_FALSE(r.h.Prog().frmScrnSavr.IsLoaded());
    EXPECT_TRUE(r.h.Setting("Volume").empty()) << "ended as by input";
  }
}

// The session's close while the settings are read, before any window is
// up, is kept for the first yield with the saver window on the screen; the
// logo does not hold, and the start ends at the splash's first wait.
TEST(CloseStageTest, ACloseBeforeAnyWindowEndsTheStartAtItsFirstWait) {
  ProtectedRun r;
  r.CloseAt(0);
  EXPECT_EQ(r.h.Run("/s"), 0);
  EXPECT_LE(r.h.Backend().Now(), 1000u) << "the start ran on past the splash's first wait";
  EXPECT_FALSE(r.h.State().gbSplashDone);
  EXPECT_FALSE(r.h.Backend().InputGrabbed());
  EXPECT_FALSE(r.h.Prog().frmScrnSavr.IsLoaded());
  EXPECT_TRUE(r.h.Setting("Volume").empty()) << "ended as by input";
}

// Settings mode: the session's one close ends the program, also with a
// dialog of the settings dialog open over it (the single-instance lock goes
// with it), not only that dialog.
TEST(CloseStageTest, OneCloseEndsSettingsModeWhateverIsOpen) {
  const Stage stages[] = {
      {"the settings dialog", [](ProtectedRun&) {}},
      {"the About box", [](ProtectedRun& r) { r.h.At(3000, [&r] { r.h.Prog().frmSetup->cmdAbout.Press(); }); }},
      {"the order form", [](ProtectedRun& r) { r.h.At(3000, [&r] { r.h.Prog().frmSetup->cmdOrder.Press(); }); }},
      {"Change Password", [](ProtectedRun& r) {
         r.h.At(3000, [&r] { r.h.Prog().frmSetup->cmdPassword.Press(); });
       }},
      {"Change Password's message", [](ProtectedRun& r) {
         r.h.Backend().SetMessageBoxDelay(100000);
         r.h.At(3000, [&r] { r.h.Prog().frmSetup->cmdPassword.Press(); });
         r.Script("3500 type wrong\n3600 key 13\n");
       }},
  };
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.name);
    ProtectedRun r;
    stage.plan(r);
    size_t shown = 0;
    r.h.At(4900, [&] {
      for (const auto& w : r.h.Backend().Windows()) shown += w.caption.empty() ? 0 : 1;
    });
    r.CloseAt(5000);
    EXPECT_EQ(r.h.Run("/c"), 0);
    EXPECT_LE(r.h.Backend().Now(), r.closedAt + 1000);
    EXPECT_EQ(shown, stage.name == std::string("the settings dialog") ? 1u
                     : stage.name == std::string("Change Password's message") ? 3u : 2u);
    EXPECT_FALSE(r.h.Prog().frmSetup.IsLoaded());
    EXPECT_TRUE(r.h.Setting("Volume").empty()) << "the settings were saved as by OK";
  }
}

// A window manager's close of the splash only closes the splash: the start
// goes on to the first scene at once, and the saver runs until asked to end.
TEST(CloseStageTest, ClosingTheSplashWindowEndsOnlyTheSplash) {
  ProtectedRun r;
  r.Script("4000 close 512 384\n");  // the middle of the screen, on the splash
  bool gone = false, scene = false;
  r.h.At(4100, [&] { gone = !r.h.Prog().frmAboutBox.IsLoaded(); });
  r.h.At(9000, [&] { scene = r.h.State().gbSceneReady != 0 && r.h.Prog().frmScrnSavr.IsLoaded(); });
  r.CloseAt(12000);
  EXPECT_EQ(r.h.Run("/s"), 0);
  EXPECT_TRUE(gone);
  EXPECT_TRUE(scene);
  EXPECT_FALSE(r.h.State().gbSplashDone) << "its time never ran out";
  EXPECT_LE(r.h.Backend().Now(), 13000u);
}

}  // namespace
}  // namespace kv::test
