// The sound set-up at saver start, through the program: the groups load only
// their sounds, and a machine without a sound device runs silently.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/program.h"
#include "engine/reports.h"
#include "setup/frm_setup.h"
#include "tests/sound/sound_rig.h"

namespace kv::test {
namespace {

// One registered sound: the name of the variable that holds it and how many buffers it opened.
struct Opened {
  std::string name;
  int16_t buffers;
};

// What the sound list holds at 3 s, when the set-up has run and the splash
// still shows; the run ends at 3.5 s by a key.
struct SetupView {
  // In the order gcolSounds holds them, which is the order the set-up first used them.
  std::vector<Opened> sounds;
  bool directSound = false;
  // False when the set-up never made the list, as with sound switched off.
  bool listExists = false;
};

// Runs the saver with /s and samples the registry at 3 s. Each entry of gcolSounds is matched to a
// named variable by address, with Exists() tested before Get() so the check matches only sounds
// already made. The run must end with exit code 0.
SetupView RunSetup(Harness& h) {
  SetupView view;
  // Each name once: the sound knows its buffers, the install set its file.
  const std::pair<SoundVar SoundState::*, const char*> names[] = {
      {&SoundState::gsndClink, "clink"},       {&SoundState::gsndThunder, "thunder"},
      {&SoundState::gsndSc1Back, "sc1back"},   {&SoundState::gsndZombMoan, "zombmoan"},
      {&SoundState::gsndSc3Back, "sc3back"},   {&SoundState::gsndSc5Back, "sc5back"},
      {&SoundState::gsndTeleNear, "telenear"}, {&SoundState::gsndTeleFar, "telefar"},
      {&SoundState::gsndClunk, "clunk"},       {&SoundState::gsndZombSlap, "zombslap"},
      {&SoundState::gsndChicken, "chicken"},   {&SoundState::gsndGun1, "gun1"},
      {&SoundState::gsndGun2, "gun2"},         {&SoundState::gsndGate, "gate"},
      {&SoundState::gsndAlarm, "alarm"}};
  h.At(3000, [&] {
    auto& snd = h.Prog().sound;
    view.directSound = snd.goDirectSound != nullptr;
    view.listExists = snd.gcolSounds != nullptr;
    // With no list the view keeps no sounds, only the two flags.
    if (!snd.gcolSounds) return;
    for (const auto& sound : *snd.gcolSounds)
      for (const auto& [var, name] : names)
        if ((snd.*var).Exists() && &(snd.*var).Get() == sound.get())
          view.sounds.push_back({name, sound->NumBuffers()});
  });
  PressAt(h, 3500);
  EXPECT_EQ(h.Run("/s"), 0);
  return view;
}

std::vector<std::string> Names(const std::vector<Opened>& sounds) {
  std::vector<std::string> names;
  for (const Opened& s : sounds) names.push_back(s.name);
  return names;
}

// Clink opens whatever the groups say; each group adds its sounds after it in a fixed order:
// thunder, then the loops, then the other effects.
TEST(SetupSoundsTest, EachGroupOpensOnlyItsSoundsInTableOrder) {
  using V = std::vector<std::string>;
  const V loops = {"sc1back", "zombmoan", "sc3back", "sc5back"};
  const V others = {"telenear", "telefar", "clunk", "zombslap", "chicken",
                    "gun1",     "gun2",    "gate",  "alarm"};
  struct Case {
    const char *thunder, *background, *other;
    V expected;
  } cases[] = {
      {"0", "0", "0", {"clink"}},
      {"1", "0", "0", {"clink", "thunder"}},
      {"0", "1", "0", {"clink", "sc1back", "zombmoan", "sc3back", "sc5back"}},
      {"0",
       "0",
       "1",
       {"clink", "telenear", "telefar", "clunk", "zombslap", "chicken", "gun1", "gun2", "gate",
        "alarm"}},
      {"1", "1", "1", {}},
  };
  // The all-on case is the three single-group lists joined after clink, so it changes whenever
  // they do.
  cases[4].expected = {"clink", "thunder"};
  cases[4].expected.insert(cases[4].expected.end(), loops.begin(), loops.end());
  cases[4].expected.insert(cases[4].expected.end(), others.begin(), others.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("thunder ") + c.thunder + ", background " + c.background + ", other " +
                 c.other);
    Harness h;
    InstallWithSound(
        h, {{"Thunder", c.thunder}, {"BackgroundNoise", c.background}, {"SoundEffects", c.other}});
    const SetupView view = RunSetup(h);
    EXPECT_TRUE(view.directSound);
    EXPECT_EQ(Names(view.sounds), c.expected);
    for (const Opened& s : view.sounds) {
      // Clink opens 4 buffers, thunder and zombslap 2 each, every other sound 1.
      const int16_t want = s.name == "clink"                               ? 4
                           : (s.name == "thunder" || s.name == "zombslap") ? 2
                                                                           : 1;
      EXPECT_EQ(s.buffers, want) << s.name;
    }
    // A successful set-up shows no box at all.
    EXPECT_TRUE(h.MessageTexts().empty());
  }
}

// Sound switched off with every group on: no DirectSound object, no list, and the captured output
// is silent up to 3.4 s.
TEST(SetupSoundsTest, SoundOffMakesNothingAtAll) {
  Harness h;
  InstallWithSound(
      h,
      {{"SoundEnabled", "0"}, {"Thunder", "1"}, {"BackgroundNoise", "1"}, {"SoundEffects", "1"}});
  h.Backend().CaptureAudio(10'000'000);
  const SetupView view = RunSetup(h);
  EXPECT_FALSE(view.directSound);
  EXPECT_FALSE(view.listExists);
  EXPECT_EQ(Rms(h.Backend().AudioFrames(), 0, FrameAt(3400)), 0.0);
}

const char* const kNoDriverText =
    "Direct Sound Error:\r"
    "Please copy down the following and report, via e-mail, to support@example.org:\r"
    "\r"
    "Error -2005401480 in InitSound sub.\r"
    "SRef = 2\r"
    "\r"
    "Sound will be disabled for now so you can still use the screen saver. When you've solved "
    "the problem, sound can be re-enabled from the screen saver's settings window.";

// A machine with no audio device and a driver that refuses both give this single box. They store
// SoundEnabled as 0 and clear goDirectSound, and the saver goes on through its scenes without
// sound.
TEST(InitSoundTest, NoSoundDeviceTurnsSoundOffSavesItAndTheSaverRunsSilently) {
  for (const bool noDevice : {true, false}) {
    SCOPED_TRACE(noDevice ? "no audio device" : "the driver refuses");
    Harness h;
    InstallWithSound(h, {{"Thunder", "1"}, {"BackgroundNoise", "1"}, {"SoundEffects", "1"}});
    h.Start();
    if (noDevice) {
      ds::SetAudioDevice(nullptr);
    } else {
      ds::Faults::FailDirectSoundCreate(ds::DSERR_NODRIVER);
    }
    h.Backend().CaptureAudio(10'000'000);
    bool pointerShownAtBox = false, pointerHiddenAfter = false, boxesDisabled = false;
    int16_t sceneLater = 0, opened = -1;
    size_t registered = 0;
    // Sampled at 2.5 s, after the box has closed: the pointer is hidden again, the group boxes are
    // disabled, and all sounds are registered but clink has no buffers.
    h.At(2500, [&] {
      pointerHiddenAfter = !h.Backend().CursorVisible();
      boxesDisabled = !h.Prog().frmSetup->chkThunder.Enabled();
      registered = h.Prog().sound.gcolSounds ? h.Prog().sound.gcolSounds->size() : 0;
      opened = h.Prog().sound.gsndClink->NumBuffers();
    });
    // The box waits 100 ms before its Enter; the probe at 2050 ms falls inside that wait and reads
    // the pointer while the box is open.
    h.Backend().SetMessageBoxDelay(100);
    h.At(40000, [&] { sceneLater = h.State().giScene; });
    PressAt(h, 40500);
    // The box shows with the pointer visible: probe it while the box waits.
    h.At(2050, [&] { pointerShownAtBox = h.Backend().CursorVisible(); });
    EXPECT_EQ(h.Run("/s"), 0);

    ASSERT_EQ(h.Backend().MessageBoxes().size(), 1u);
    const auto& box = h.Backend().MessageBoxes()[0];
    EXPECT_EQ(box.style, 0);
    EXPECT_EQ(box.title, kAppTitle);
    EXPECT_EQ(box.text, kNoDriverText);
    ASSERT_LT(box.openedAt, 2050u);  // the probe ran while the box waited for its Enter
    EXPECT_EQ(h.Setting("SoundEnabled"), "0");
    EXPECT_EQ(h.Prog().frmSetup->chkSoundEnabled.Value(), 0);
    EXPECT_EQ(h.Prog().sound.goDirectSound, nullptr);
    EXPECT_TRUE(pointerShownAtBox);
    EXPECT_TRUE(pointerHiddenAfter);
    EXPECT_TRUE(boxesDisabled);
    // Fifteen: clink plus every sound of the three groups, since all groups are on.
    EXPECT_EQ(registered, 15u);  // every group's sounds exist, none loaded
    EXPECT_EQ(opened, 0);
    // Scene 3 at 40 s shows the saver ran on past the sound failure.
    EXPECT_EQ(sceneLater, 3);  // the saver went on to its first scene
    EXPECT_EQ(Rms(h.Backend().AudioFrames(), 0, FrameAt(40000)), 0.0);
  }
}

}  // namespace
}  // namespace kv::test
