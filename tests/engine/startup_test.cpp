// The command-line modes, the start-up, the settings reader and the pointer.

#include <gtest/gtest.h>

#include "engine/procs.h"
#include "engine/reports.h"
#include "engine/resource_pictures.h"
#include "platform/forms/forms.h"
#include "setup/frm_setup.h"
#include "tests/engine/harness.h"

namespace kv::test {
namespace {

using backend::InputEvent;

// Builds an event of kind Close with nothing else set; the mode test schedules it so that every
// run ends.
InputEvent Close() {
  InputEvent e;
  e.kind = InputEvent::Kind::Close;
  return e;
}

TEST(ModeTest, CommandLineChoosesTheMode) {
  // Each case gives a command line and what it must lead to; a case with windows but no saver is
  // the settings mode, which is checked through gbConfigMode.
  struct Case {
    const char* args;
    bool windows;    // something was shown
    bool saver;      // the saver window came up
    bool pointer;    // the pointer, hidden before the start, is shown at the end
  } cases[] = {
      {"/S", true, true, false},      {"/c:1234", true, false, false},
      {"/C", true, false, false},     {"/s /c", true, false, false},
      {"/p 1234", false, false, false}, {"", false, false, true},
      {"/a 1234", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Every command line gets its own installed harness, so no state carries over from one case to
    // the next.
    Harness h;
    h.Install();
    h.Start();
    // The pointer is hidden before the run, so that pointer shows whether the run showed it again;
    // only the empty and "/a" lines expect that.
    os::ShowCursor(false);
    h.Backend().Schedule(3000, Close());
    bool sawWindow = false, sawSaver = false;
    // The open windows are sampled at 2500, before the close at 3000, so the saver counts only if
    // its fullscreen window is up by then.
    h.At(2500, [&] {
      for (const auto& w : h.Backend().Windows()) {
        sawWindow = true;
        if (w.caption == kSaverCaption && w.fullscreen) sawSaver = true;
      }
    });
    int status = h.Run(c.args);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sawWindow, c.windows);
    EXPECT_EQ(sawSaver, c.saver);
    // Settings mode is set exactly when something other than the saver was shown, which includes
    // "/s /c".
    EXPECT_EQ(h.State().gbConfigMode != 0, c.windows && !c.saver);
    EXPECT_EQ(h.Backend().CursorVisible(), c.pointer);
  }
}

// Two hides leave the count at -2; the "/a" run must raise it to at least 0 and record ShowMouse
// as the last procedure.
TEST(ModeTest, NoSwitchShowsThePointer) {
  Harness h;
  h.Start();
  os::ShowCursor(false);
  os::ShowCursor(false);
  EXPECT_EQ(h.Run("/a 1234"), 0);
  // ShowCursor returns the count after its own step, so -1 or more here means the count was at 0
  // or more before it.
  EXPECT_GE(os::ShowCursor(false), -1);  // the count was back at 0 or more
  EXPECT_TRUE(h.State().gsLastProc == "ShowMouse");
}

TEST(PointerTest, HideAndShowWhateverTheCount) {
  Harness h;
  h.Start();
  os::ShowCursor(false);
  os::ShowCursor(false);  // count -2
  HideMouse();
  // One show from -3 reads -2, which proves HideMouse took a count that was already negative one
  // step lower.
  EXPECT_EQ(os::ShowCursor(true), -2);  // HideMouse took it to -3
  os::ShowCursor(false);                // -3 again
  ShowMouse();
  EXPECT_EQ(os::ShowCursor(false), -1);  // ShowMouse stopped at 0
  EXPECT_FALSE(h.Backend().CursorVisible());
}

// One stored setting and the values expected after ReadINIFile; fields that are not under test
// keep volume -4000, minutes 1 and first scene 1.
struct ReadCase {
  const char* key;
  const char* text;
  int32_t volume;    // glVolume
  int minutes;       // scrlSceneMinutes
  int first;         // scrlFirstScene
};

TEST(SettingsReaderTest, NumbersClampAndRound) {
  // Minutes clamp into 1..60 (0 gives 1, 40000 gives 60). First scene is capped at 5 (7 gives 5),
  // rounds halves to even (2.5 gives 2, 3.5 gives 4), takes a leading number (3xyz gives 3), and
  // falls back to 1 for text or negatives.
  const ReadCase cases[] = {
      {"Volume", "5000", 0, 1, 1},        {"Volume", "-10", -4000, 1, 1},
      {"Volume", "2500", -1500, 1, 1},    {"SceneMinutes", "0", -4000, 1, 1},
      {"SceneMinutes", "99", -4000, 60, 1}, {"SceneMinutes", "40000", -4000, 60, 1},
      {"FirstScene", "7", -4000, 1, 5},   {"FirstScene", "2.5", -4000, 1, 2},
      {"FirstScene", "3.5", -4000, 1, 4}, {"FirstScene", "3xyz", -4000, 1, 3},
      {"FirstScene", "abc", -4000, 1, 1}, {"FirstScene", "-3", -4000, 1, 1},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.text);
    Harness h;
    h.Install();
    h.SetSetting(c.key, c.text);
    h.Start();
    // The reader is called directly after Start rather than through a mode, so only its own
    // effects are checked.
    ReadINIFile();
    auto& setup = *h.Prog().frmSetup;
    EXPECT_EQ(h.State().glVolume, c.volume);
    EXPECT_EQ(setup.scrlSceneMinutes.Value(), c.minutes);
    EXPECT_EQ(setup.lblSceneMinutes.Caption(), std::to_string(c.minutes));
    EXPECT_EQ(setup.scrlFirstScene.Value(), c.first);
    EXPECT_EQ(setup.lblFirstScene.Caption(), std::to_string(c.first));
    // giScene is one less than the first scene, so 5 gives 4.
    EXPECT_EQ(h.State().giScene, c.first - 1);
  }
}

TEST(SettingsReaderTest, OnlyPathGivesTheQuietDefaults) {
  Harness h;
  h.Install();
  h.Start();
  ReadINIFile();
  auto& s = h.State();
  auto& setup = *h.Prog().frmSetup;
  EXPECT_EQ(s.giPWProtected, 0);
  EXPECT_EQ(s.glPassnum, 0);
  EXPECT_EQ(s.glVolume, -4000);
  for (auto* box : {&setup.chkSoundEffects, &setup.chkBackgroundNoise, &setup.chkThunder,
                    &setup.chkForce800x600, &setup.chkSoundEnabled})
    EXPECT_EQ(box->Value(), 0);
  // With sound off, the thunder box is left disabled as well as unticked.
  EXPECT_FALSE(setup.chkThunder.Enabled());  // sound off disables the sound boxes
  EXPECT_EQ(s.giScene, 0);
  EXPECT_EQ(h.Setting("Volume"), "");  // reading writes nothing
}

// Without Path, both modes show a single message and end with a non-zero status before the
// settings form loads.
TEST(SettingsReaderTest, MissingPathEndsWithItsMessageInBothModes) {
  for (const char* mode : {"/s", "/c"}) {
    SCOPED_TRACE(mode);
    Harness h;
    h.SetSetting("Volume", "100");
    EXPECT_NE(h.Run(mode), 0);
    ASSERT_EQ(h.Backend().MessageBoxes().size(), 1u);
    const auto& box = h.Backend().MessageBoxes()[0];
    EXPECT_EQ(box.style, 4112);
    EXPECT_EQ(box.title, "The Unofficial Kravex Screensaver");
    EXPECT_EQ(box.text,
              "The registry entry pointing to the path for the Unofficial Kravex Screen Saver "
              "directory\rcannot be found or is corrupt. Please reinstall the screen saver.");
    EXPECT_FALSE(h.Prog().frmSetup.IsLoaded());
    EXPECT_EQ(h.State().glVolume, 0);  // nothing after Path was read
  }
}

// A PWProtected value too large for its variable stops the start with one general report that
// gives the error number, the procedure and a reference.
TEST(SettingsReaderTest, TooLargeValueGivesTheGeneralReport) {
  Harness h;
  h.Install();
  h.SetSetting("PWProtected", "40000");
  EXPECT_NE(h.Run("/s"), 0);
  ASSERT_EQ(h.MessageTexts().size(), 1u);
  const std::string text = h.MessageTexts()[0];
  EXPECT_NE(text.find("\rError Number: 6\rOverflow in Main sub\r"), std::string::npos) << text;
  EXPECT_NE(text.find("\rLast Proc Called: ReadINIFile\rRef Number: 3"), std::string::npos);
  EXPECT_EQ(text.rfind("A general error has occurred:\rPlease copy this down and report, via "
                       "e-mail, to ",
                       0),
            0u);
  EXPECT_NE(text.find(":\r\rVersion: 1.01.0045\r"), std::string::npos);
}

// The same overflow in settings mode also ends the run, and the stored text is left as it was.
TEST(SettingsReaderTest, TooLargeValueInSettingsModeIsReportedAndEnds) {
  Harness h;
  h.Install();
  h.SetSetting("Password", "99999999999");
  EXPECT_NE(h.Run("/c"), 0);
  ASSERT_EQ(h.MessageTexts().size(), 1u);
  EXPECT_NE(h.MessageTexts()[0].find("Error Number: 6"), std::string::npos);
  EXPECT_EQ(h.Setting("Password"), "99999999999");  // nothing rewritten or lost
}

// Every mode's windows carry the program's icon.
TEST(ModeTest, TheWindowsCarryTheProgramsIcon) {
  Harness h;
  h.Install();
  // Preview mode shows no window, yet the icon must still have been handed to the backend.
  EXPECT_EQ(h.Run("/p 1234"), 0);
  const gdi::Picture icon = ResourcePicture("icon.bmp");
  // Without this guard, an empty picture would make the comparisons below pass on nothing.
  ASSERT_GT(icon->width, 0);
  EXPECT_EQ(h.Backend().Icon().width, icon->width);
  EXPECT_EQ(h.Backend().Icon().pixels, icon->pixels);
}

}  // namespace
}  // namespace kv::test
