// A wave file that cannot be loaded ends the saver with OpenSound's report.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/program.h"
#include "engine/reports.h"
#include "tests/sound/sound_rig.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

// Compared character for character with the box text, so any change to the wording the saver shows
// must match this exactly; it is the only box when a wave file is missing.
const char* const kNotFoundText =
    "Could not find a sound file. It's possible the files in the screen saver's directory have "
    "been deleted or corrupted. Please re-install this product.";
// Shown as a second box after the error report for failures other than a missing file, with style
// 0 and the app title instead of the report style.
const char* const kStillPossibleText =
    "It is still possible to run this screen saver by disabling the sound features in the screen "
    "saver's settings window accessible via the Win95 'Display Properies' window.";

// Builds OpenSound's report for errors other than not-found: the error number and text, the step
// it failed at (sRef) and the wave's name, joined with carriage returns. For example, a directory
// standing in for clink.wav gives "75", "Path/File access error" and SRef = 4.
std::string OtherErrorText(const std::string& number, const std::string& text, int sRef,
                           const std::string& wave) {
  return "Direct Sound Error:\rPlease copy down the following and report, via e-mail, to "
         "support@example.org:\r\rDirectSound Error\rError Number: " +
         number + "\r" + text + " in OpenSound sub.\rSRef = " + std::to_string(sRef) +
         "\rWave File: " + wave;
}

void ExpectReport(const backend::MessageBoxRecord& box, const std::string& text) {
  EXPECT_EQ(box.style, kReportStyle);
  EXPECT_EQ(box.title, kMessageTitle);
  EXPECT_EQ(box.text, text);
}

// A file removed from a group that is on, or a Path setting stored without its trailing separator
// while every file is present, both give exit code 1 and the not-found box alone, so the stored
// directory must end in a separator for the waves to be found.
TEST(OpenSoundErrorTest, MissingFileShowsOnlyTheNotFoundMessageAndEnds) {
  struct Case {
    const char* what;
    bool trailingSeparator;
    const char* removed;  // nullptr: every file is there
  } cases[] = {
      {"a missing file of a group that is on", true, "gate.wav"},
      {"the directory recorded without its separator", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    InstallWithSound(h, {{"SoundEffects", "1"}});
    if (c.removed) fs::remove(h.InstallDir() / c.removed);
    if (!c.trailingSeparator) h.SetSetting("Path", h.InstallDir().string());
    // The key comes long after the run has ended, so exit code 1 and Now under 5000 show the saver
    // stopped on its own during the splash.
    PressAt(h, 30000);  // never reached
    EXPECT_EQ(h.Run("/s"), 1);
    ASSERT_EQ(h.Backend().MessageBoxes().size(), 1u);
    ExpectReport(h.Backend().MessageBoxes()[0], kNotFoundText);
    EXPECT_TRUE(h.Backend().CursorVisible());
    EXPECT_FALSE(h.Prog().frmScrnSavr.IsLoaded());
    EXPECT_LT(h.Backend().Now(), 5000u);  // ended during the splash
  }
}

TEST(OpenSoundErrorTest, OtherRunTimeErrorShowsBothMessagesAndEnds) {
  Harness h;
  InstallWithSound(h);
  fs::remove(h.InstallDir() / "clink.wav");
  // The name exists but cannot be read as a file, which takes the other-error path and not the
  // not-found one.
  fs::create_directory(h.InstallDir() / "clink.wav");  // cannot be read: error 75
  EXPECT_EQ(h.Run("/s"), 1);
  const auto& boxes = h.Backend().MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  ExpectReport(boxes[0], OtherErrorText("75", "Path/File access error", 4, "clink.wav"));
  EXPECT_EQ(boxes[1].style, 0);
  EXPECT_EQ(boxes[1].title, kAppTitle);
  EXPECT_EQ(boxes[1].text, kStillPossibleText);
  EXPECT_FALSE(h.Prog().frmScrnSavr.IsLoaded());
}

TEST(OpenSoundErrorTest, NoBuffersFailsAtStepThree) {
  // Zero and a negative count both fail at step 3 with error 9; the open is forced at 3 s, after
  // the set-up has run.
  for (const int16_t count : {int16_t{0}, int16_t{-2}}) {
    SCOPED_TRACE(count);
    Harness h;
    InstallWithSound(h);
    h.At(3000, [&] { h.Prog().sound.gsndGun1->OpenSound("gun1", count); });
    PressAt(h, 30000);
    EXPECT_EQ(h.Run("/s"), 1);
    const auto& boxes = h.Backend().MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    ExpectReport(boxes[0], OtherErrorText("9", "Subscript out of range", 3, "gun1.wav"));
    EXPECT_EQ(boxes[1].text, kStillPossibleText);
    EXPECT_LT(h.Backend().Now(), 4000u);
  }
}

TEST(OpenSoundErrorTest, DirectSoundCodeReachesMainsReportAsErrorFive) {
  Harness h;
  InstallWithSound(h, {{"Thunder", "1"}});
  // The file exists but is not a wave, so the failure ends in Main's report as error 5 after
  // ShowMouse, and no OpenSound report text appears.
  std::ofstream(h.InstallDir() / "thunder.wav", std::ios::binary) << "not a wave";
  EXPECT_EQ(h.Run("/s"), 1);
  ASSERT_EQ(h.MessageTexts().size(), 1u);
  const std::string text = h.MessageTexts()[0];
  EXPECT_NE(text.find("\rError Number: 5\rInvalid procedure call or argument in Main sub\r"
                      "Last Proc Called: ShowMouse\rRef Number: 5"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Direct Sound"), std::string::npos);
}

}  // namespace
}  // namespace kv::test
