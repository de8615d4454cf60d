// The setup dialog through the program in settings mode: its keys, its
// buttons, the caption labels, the sound controls and the volume slider.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "about/frm_about_box.h"
#include "engine/reports.h"
#include "password/frm_password.h"
#include "platform/forms/document_opener.h"
#include "platform/settings/settings.h"
#include "platform/settings/settings_file.h"
#include "platform/settings/settings_store.h"
#include "setup/frm_order.h"
#include "setup/frm_setup.h"
#include "tests/engine/harness.h"
#include "tests/setup/screen_points.h"

namespace kv::test {
namespace {

using Kind = backend::InputEvent::Kind;
namespace fs = std::filesystem;

// Each test runs the program in settings mode and acts through h_.At callbacks on the program's
// clock; Plan's callbacks fire at 300 ms, once the dialog is up.
class SetupDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { h_.Install(); }

  // Peek is dereferenced unchecked, so this is only for callbacks that run while the dialog is
  // loaded.
  FrmSetup& Dialog() { return *h_.Prog().frmSetup.Peek(); }
  // Clicks at (dx, dy) pixels from the control's corner, as a move, a press and a release on
  // consecutive milliseconds.
  void ClickAt(uint64_t ms, forms::Control& c, int dx = 3, int dy = 3,
               int button = forms::kLeftButton) {
    ScheduleClick(h_.Backend(), ms, OnScreen(h_.Backend(), c, dx, dy), button);
  }
  // Schedules, once the dialog is up, the clicks that `plan` asks for.
  void Plan(std::function<void(FrmSetup&)> plan) {
    // plan is captured by value, since the callback runs after Plan has returned.
    h_.At(300, [this, plan] { plan(Dialog()); });
  }
  void CancelAt(uint64_t ms) {
    // Presses Cancel directly, closing the dialog without writing settings.
    h_.At(ms, [this] { Dialog().cmdCancel.Press(); });
  }
  Harness h_{800, 600};
};

// Input on the about box itself is the about box suite's.
TEST_F(SetupDialogTest, EscOpensTheAboutBoxWhichClosesOnEnter) {
  bool aboutUp = false, aboutStayed = false, aboutGone = false, setupStayed = false;
  // Esc at 400 ms; the checks at 700, 900 and 1100 then see the about box open, still open, and
  // gone after Enter.
  Plan([&](FrmSetup&) { ScheduleKey(h_.Backend(), 400, forms::kVkEscape); });
  h_.At(700, [&] {
    FrmAboutBox* about = h_.Prog().frmAboutBox.Peek();
    aboutUp = about != nullptr && about->Visible() && about->Caption() == "About..." &&
              about->cmdOK.Visible() && !about->Image1.Visible();
    EXPECT_TRUE(Dialog().Visible());
  });
  h_.At(900, [&] {
    aboutStayed = h_.Prog().frmAboutBox.Peek() != nullptr;
    ScheduleKey(h_.Backend(), 910, forms::kVkReturn);
  });
  h_.At(1100, [&] {
    aboutGone = h_.Prog().frmAboutBox.Peek() == nullptr;
    setupStayed = Dialog().Visible();
  });
  CancelAt(1200);
  EXPECT_EQ(h_.Run("/c"), 0);
  EXPECT_TRUE(aboutUp);
  EXPECT_TRUE(aboutStayed);
  EXPECT_TRUE(aboutGone);
  EXPECT_TRUE(setupStayed);
  EXPECT_TRUE(h_.State().gbAboutFromSetup);
  EXPECT_EQ(h_.Setting("Thunder"), "");  // Cancel wrote nothing
}

TEST_F(SetupDialogTest, OkWritesTheEightKeysInOrderWithTheVolumeAsRead) {
  struct Case {
    const char* volume;  // as stored before
    const char* written;
    int slider;  // what the slider reads of its own thumb
  } cases[] = {{nullptr, "0", 0}, {"1000", "1000", 894}, {"9000", "4000", 4000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume ? c.volume : "none");
    // A fresh harness per case, so one case's settings file never carries into the next.
    Harness h(800, 600);
    h.Install();
    if (c.volume) h.SetSetting("Volume", c.volume);
    h.SetSetting("SceneMinutes", "7");
    int slider = -1;
    h.At(300, [&] {
      FrmSetup& setup = *h.Prog().frmSetup.Peek();
      slider = setup.mVolumeSlider.Value();
      ScheduleClick(h.Backend(), 400, OnScreen(h.Backend(), setup.cmdOK, 10, 5));
    });
    EXPECT_EQ(h.Run("/c"), 0);
    EXPECT_EQ(slider, c.slider);
    EXPECT_FALSE(h.Prog().frmSetup.IsLoaded());
    // Parses the raw file, so the check below sees the keys in their written order.
    settings::SettingsStore store(settings::SettingsDir());
    std::ifstream in(store.FileFor(kSettingsApp), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> order;
    for (const auto& e : settings::SettingsFile::Parse(bytes).Entries()) order.push_back(e.key);
    // Path comes from the install and keys stored beforehand keep their places; the keys OK writes
    // that were not yet stored follow in this list's order, so Volume appears once either way.
    std::vector<std::string> expected{"Path"};
    if (c.volume) expected.push_back("Volume");
    expected.push_back("SceneMinutes");
    for (const char* key : {"BackgroundNoise", "Thunder", "SoundEffects", "Volume", "Force800x600",
                            "SoundEnabled", "FirstScene"}) {
      if (std::find(expected.begin(), expected.end(), key) == expected.end())
        expected.push_back(key);
    }
    EXPECT_EQ(order, expected);
    EXPECT_EQ(h.Setting("Volume"), c.written);
    EXPECT_EQ(h.Setting("SceneMinutes"), "7");
    EXPECT_EQ(h.Setting("SoundEnabled"), "0");
    EXPECT_EQ(h.Setting("FirstScene"), "1");
    // An unchanged password flag is not written at all.
    EXPECT_EQ(h.Setting("PWProtected"), "");
  }
}

TEST_F(SetupDialogTest, PasswordProtectedIsWrittenOnlyWhenChanged) {
  enum Clicks { kNone, kLabelOnce, kBoxTwice };
  // A non-empty stored flag such as "1.0" counts as ticked and, left alone, stays as it was; two
  // clicks on the box return it to its start, so nothing is written.
  struct Case {
    const char* stored;
    Clicks clicks;
    const char* after;
    bool buttonEnabled;
  } cases[] = {
      {"", kNone, "", false},     {"", kLabelOnce, "1", true}, {"", kBoxTwice, "", false},
      {"1.0", kNone, "1.0", true}, {"1.0", kLabelOnce, "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.stored << "' clicks " << c.clicks);
    Harness h(800, 600);
    h.Install();
    if (*c.stored) h.SetSetting("PWProtected", c.stored);
    // Starts opposite to the expectation, so the check fails if the 600 ms callback never ran.
    bool enabled = !c.buttonEnabled;
    h.At(300, [&] {
      auto& b = h.Backend();
      FrmSetup& s = *h.Prog().frmSetup.Peek();
      if (c.clicks == kLabelOnce) ScheduleClick(b, 400, OnScreen(b, s.Label3, 5, 5));
      if (c.clicks == kBoxTwice) {
        ScheduleClick(b, 400, OnScreen(b, s.chkPassword, 6, 6));
        ScheduleClick(b, 450, OnScreen(b, s.chkPassword, 6, 6));
      }
    });
    h.At(600, [&] {
      FrmSetup& s = *h.Prog().frmSetup.Peek();
      enabled = s.cmdPassword.Enabled();
      s.cmdOK.Press();
    });
    EXPECT_EQ(h.Run("/c"), 0);
    EXPECT_EQ(enabled, c.buttonEnabled);
    EXPECT_EQ(h.Setting("PWProtected"), c.after);
    EXPECT_EQ(h.Setting("Thunder"), "0");  // OK did write
  }
}

// A click on a caption label toggles its own box and leaves every other
// setting as it was read.
TEST_F(SetupDialogTest, EachCaptionLabelTogglesItsOwnBox) {
  struct Case {
    // A pointer to member, so each case picks its label from whichever dialog is loaded at the
    // time.
    forms::Label FrmSetup::*label;
    const char* key;  // the setting of its box
  } cases[] = {
      {&FrmSetup::Label9, "BackgroundNoise"}, {&FrmSetup::Label10, "Thunder"},
      {&FrmSetup::Label11, "SoundEffects"},   {&FrmSetup::Label12, "Force800x600"},
      {&FrmSetup::Label13, "SoundEnabled"},
  };
  const char* const keys[] = {"BackgroundNoise", "Thunder", "SoundEffects", "Force800x600",
                              "SoundEnabled"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Harness h(800, 600);
    h.Install();
    // Ticked and unticked boxes both, so a toggle of any box shows.
    for (const char* key : keys) h.SetSetting(key, std::string(key) == "Thunder" ? "0" : "1");
    h.At(300, [&] {
      auto& b = h.Backend();
      FrmSetup& s = *h.Prog().frmSetup.Peek();
      ScheduleClick(b, 400, OnScreen(b, s.*c.label, 5, 5));
    });
    h.At(600, [&] { h.Prog().frmSetup.Peek()->cmdOK.Press(); });
    // Read before Run, so these are the values the dialog starts from.
    std::map<std::string, std::string> before;
    for (const char* key : keys) before[key] = h.Setting(key);
    EXPECT_EQ(h.Run("/c"), 0);
    for (const char* key : keys) {
      const bool toggled = std::string(key) == c.key;
      // Only the clicked label's key flips between "1" and "0"; OK rewrites every other key
      // unchanged.
      EXPECT_EQ(h.Setting(key), toggled ? (before[key] == "1" ? "0" : "1") : before[key]) << key;
    }
  }
}

TEST_F(SetupDialogTest, SoundOffDisablesAndGreysTheSoundControls) {
  h_.SetSetting("SoundEnabled", "0");
  h_.SetSetting("Thunder", "1");
  // glVolume holds the slider value less 4000, so the -3000 checked at the end is this 1000
  // unmoved.
  h_.SetSetting("Volume", "1000");
  Plan([&](FrmSetup& s) {
    EXPECT_FALSE(s.chkBackgroundNoise.Enabled());
    EXPECT_FALSE(s.chkThunder.Enabled());
    EXPECT_FALSE(s.chkSoundEffects.Enabled());
    EXPECT_FALSE(s.picVolumeHandle.Enabled());
    EXPECT_FALSE(s.picVolumeContainer.Enabled());
    EXPECT_FALSE(s.Label9.Enabled() || s.Label10.Enabled() || s.Label11.Enabled());
    EXPECT_TRUE(s.Label13.Enabled());
    EXPECT_EQ(s.lblVolume1.ForeColor(), 0x808080u);
    ClickAt(400, s.Label10);                          // does nothing
    ClickAt(450, s.picVolumeContainer, 80, 10);       // nor does the slider
    ClickAt(500, s.Label13);                          // sound back on
    h_.At(600, [&] { ClickAt(650, Dialog().Label10); });  // now it toggles
  });
  int thunderWhileOff = -1;
  // By 480 ms the 400 ms click on the disabled label is over, and Thunder is still ticked.
  h_.At(480, [&] { thunderWhileOff = Dialog().chkThunder.Value(); });
  h_.At(800, [&] {
    FrmSetup& s = Dialog();
    EXPECT_EQ(s.chkSoundEnabled.Value(), 1);
    EXPECT_TRUE(s.chkThunder.Enabled() && s.Label9.Enabled() && s.picVolumeHandle.Enabled());
    EXPECT_EQ(s.lblVolume1.ForeColor(), 0x80000015u);
    // The 650 ms click, with sound on, toggled Thunder from 1 to 0.
    EXPECT_EQ(s.chkThunder.Value(), 0);
  });
  CancelAt(900);
  EXPECT_EQ(h_.Run("/c"), 0);
  EXPECT_EQ(thunderWhileOff, 1);
  EXPECT_EQ(h_.State().glVolume, -3000);  // the click on the disabled track changed nothing
}

TEST_F(SetupDialogTest, OnlyTheLeftButtonAloneMovesTheSlider) {
  h_.SetSetting("SoundEnabled", "1");
  h_.SetSetting("Volume", "0");
  std::vector<int32_t> volumes;
  auto note = [&](uint64_t ms) { h_.At(ms, [&] { volumes.push_back(h_.State().glVolume); }); };
  Plan([&](FrmSetup& s) {
    auto& b = h_.Backend();
    // A right click on the track moves nothing; the note at 550 still sees the stored 0 less 4000.
    ClickAt(400, s.picVolumeContainer, 60, 10, forms::kRightButton);
    // Right held, then left as well, while dragging the thumb.
    const Point thumb = OnScreen(b, s.picVolumeHandle, 5, 5);
    // The last argument is the held-button mask: 2 for right alone, then 3 once left joins, so
    // this left press and drag are not left alone.
    b.Schedule(500, Mouse(Kind::MouseDown, thumb, forms::kRightButton, 2));
    b.Schedule(501, Mouse(Kind::MouseDown, thumb, forms::kLeftButton, 3));
    b.Schedule(502, Mouse(Kind::MouseMove, {thumb.x + 30, thumb.y}, 0, 3));
    b.Schedule(503, Mouse(Kind::MouseUp, {thumb.x + 30, thumb.y}, forms::kLeftButton, 2));
    b.Schedule(504, Mouse(Kind::MouseUp, {thumb.x + 30, thumb.y}, forms::kRightButton, 0));
  });
  note(550);
  // A left press on the track puts the thumb's centre under the pointer.
  h_.At(600, [&] { ClickAt(610, Dialog().picVolumeContainer, 52, 10); });
  // A press 52 pixels into the track, less the thumb's half width of 5, puts its left edge at 47,
  // which reads 2000.
  note(700);
  // Then a left drag of the thumb by 10 pixels.
  h_.At(750, [&] {
    auto& b = h_.Backend();
    const Point thumb = OnScreen(b, Dialog().picVolumeHandle, 5, 5);
    b.Schedule(760, Mouse(Kind::MouseDown, thumb, forms::kLeftButton, 1));
    b.Schedule(761, Mouse(Kind::MouseMove, {thumb.x + 10, thumb.y}, 0, 1));
    b.Schedule(762, Mouse(Kind::MouseUp, {thumb.x + 10, thumb.y}, forms::kLeftButton, 0));
  });
  note(850);
  CancelAt(900);
  EXPECT_EQ(h_.Run("/c"), 0);
  EXPECT_EQ(volumes, (std::vector<int32_t>{-4000, -2000, -1574}));  // 2000, then 2426
  EXPECT_EQ(h_.Setting("Volume"), "0");  // Cancel after the drag wrote nothing
  EXPECT_EQ(h_.Setting("Thunder"), "");
}

// A stand-in opener that records the arguments it was given, one a line.
fs::path WriteRecorder(const fs::path& dir) {
  // The script writes to a temporary name and renames it, so the polling below never reads a
  // half-written args.txt.
  const fs::path script = dir / "opener.sh";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (dir / "args.txt").string()
                        << ".tmp\"\nmv \"" << (dir / "args.txt").string() << ".tmp\" \""
                        << (dir / "args.txt").string() << "\"\n";
  ::chmod(script.c_str(), 0755);
  return script;
}

TEST_F(SetupDialogTest, HelpOpensTheReadmeAsOneArgument) {
  // A folder name with a blank, so a path split at the blank would show up as two lines.
  const fs::path dir = h_.InstallDir().parent_path() / "with blank";
  fs::create_directories(dir);
  h_.SetSetting("Path", dir.string() + "/");
  settings::SaveSetting(os::kPlatformSettingsApp, os::kProgramsSection, os::kDocumentOpenerKey,
                        WriteRecorder(dir).string());
  bool stayed = false;
  Plan([&](FrmSetup& s) { ClickAt(400, s.cmdOrderInfo, 10, 5); });
  h_.At(600, [&] { stayed = Dialog().Visible(); });
  CancelAt(700);
  EXPECT_EQ(h_.Run("/c"), 0);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(h_.Backend().MessageBoxes().empty());
  const fs::path args = dir / "args.txt";
  // The script runs in its own process, so the file is polled for up to 200 x 10 ms = 2 s.
  for (int i = 0; i < 200 && !fs::exists(args); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(args);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // One line holds the whole path with its blank, so the readme went over as a single argument.
  EXPECT_EQ(all, dir.string() + "/readme.wri\n");
}

TEST_F(SetupDialogTest, HelpWithoutAnOpenerEndsQuietly) {
  // An opener that cannot be started: the dialog stays up and no message box appears.
  settings::SaveSetting(os::kPlatformSettingsApp, os::kProgramsSection, os::kDocumentOpenerKey,
                        "/nonexistent/opener");
  bool stayed = false;
  Plan([&](FrmSetup& s) { ClickAt(400, s.cmdOrderInfo, 10, 5); });
  h_.At(600, [&] {
    stayed = Dialog().Visible();
    ClickAt(650, Dialog().cmdOK, 10, 5);
  });
  EXPECT_EQ(h_.Run("/c"), 0);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(h_.Backend().MessageBoxes().empty());
  EXPECT_EQ(h_.Setting("Thunder"), "0");  // the dialog still took its OK
}

TEST_F(SetupDialogTest, OrderAndPasswordButtonsOpenTheirDialogs) {
  // A ticked password flag enables the password button, so the click at 710 ms can reach it.
  h_.SetSetting("PWProtected", "1");
  bool orderUp = false, orderGone = false, passwordUp = false;
  Plan([&](FrmSetup& s) { ClickAt(400, s.cmdOrder, 20, 5); });
  h_.At(600, [&] {
    FrmOrder* order = h_.Prog().frmOrder.Peek();
    orderUp = order != nullptr && order->Visible() &&
              order->Caption() == "Reward the Author For His Hard Work (yeah, right)" &&
              order->PersistentImage().height == 6540 / 15;
    if (order) ClickAt(610, order->cmdOrderOK, 10, 5);
  });
  h_.At(700, [&] {
    orderGone = h_.Prog().frmOrder.Peek() == nullptr;
    ClickAt(710, Dialog().cmdPassword, 10, 5);
  });
  h_.At(900, [&] {
    FrmPassword* password = h_.Prog().frmPassword.Peek();
    passwordUp = password != nullptr && password->Visible();
    if (password) password->cmdCancel.Press();
  });
  CancelAt(1000);
  EXPECT_EQ(h_.Run("/c"), 0);
  EXPECT_TRUE(orderUp);
  EXPECT_TRUE(orderGone);
  EXPECT_TRUE(passwordUp);
}

TEST(DocumentOpenerTest, MapsOnlyTheWordProcessor) {
  Harness h;  // its own settings directory
  // write.exe, in any case and after any path, maps to xdg-open; other names, write without its
  // extension included, pass through.
  const os::ProgramMapper map = os::DocumentOpenerMapper();
  EXPECT_EQ(map("write.exe"), "xdg-open");
  EXPECT_EQ(map("WRITE.EXE"), "xdg-open");
  EXPECT_EQ(map("C:\\Windows\\write.exe"), "xdg-open");
  EXPECT_EQ(map("write"), "write");
  EXPECT_EQ(map("notepad.exe"), "notepad.exe");
  // A saved opener replaces xdg-open and is used exactly as stored, blank included.
  settings::SaveSetting(os::kPlatformSettingsApp, os::kProgramsSection, os::kDocumentOpenerKey,
                        "/opt/editor/bin/open doc");
  EXPECT_EQ(map("write.exe"), "/opt/editor/bin/open doc");
}

}  // namespace
}  // namespace kv::test
