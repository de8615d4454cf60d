// What the saver's sound must not do, measured on captured output: click
// where a sound starts, stops or changes level, carry images of the install
// waves' rate, or clip when everything a scene allows sounds at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/program.h"
#include "tests/sound/sound_rig.h"
#include "tools/soundcheck/sound_measure.h"

namespace kv::test {
namespace {

constexpr int kVkMultiply = 106;
constexpr int kVkSubtract = 109;
constexpr int kMinus1Dbfs = 29204;  // 32768 * 10^(-1/20)
constexpr int kMinus3Dbfs = 23198;

soundcheck::Pcm Captured(Harness& h, uint64_t fromMs = 0) {
  const auto& out = h.Backend().AudioFrames();
  soundcheck::Pcm pcm{ds::kMixRate, 2, {}};
  pcm.samples.assign(out.begin() + std::min<size_t>(out.size(), FrameAt(fromMs) * 2), out.end());
  return pcm;
}

std::string Listed(const std::vector<soundcheck::Click>& clicks) {
  std::string text;
  for (const auto& c : clicks)
    text += " at " + std::to_string(static_cast<double>(c.frame) / ds::kMixRate) + " s step " +
            std::to_string(c.step) + " around " + std::to_string(c.around) + ";";
  return text;
}

// A keypad-star scene change with the loops and the effects on, then a
// keypad volume step: the gate starts and stops, the loop stops for the logo
// and goes on after it, the clunk sounds, the loop restarts at the new level.
TEST(CleanSoundTest, SceneChangeAndVolumeStepMakeNoClick) {
  Harness h;
  InstallWithSound(h, {{"BackgroundNoise", "1"}, {"SoundEffects", "1"}});
  h.Backend().CaptureAudio(static_cast<size_t>(FrameAt(36000)));
  h.At(24000, [&] { h.Prog().scene.giAlarmWait = 10000; });  // no alarm in the way
  h.Backend().Schedule(25000, Key(kVkMultiply, true));
  h.Backend().Schedule(25020, Key(kVkMultiply, false));
  h.Backend().Schedule(33000, Key(kVkSubtract, true));
  h.Backend().Schedule(33020, Key(kVkSubtract, false));
  PressAt(h, 35500);
  ASSERT_EQ(h.Run("/s"), 0);
  const soundcheck::Pcm pcm = Captured(h);
  ASSERT_GE(pcm.Frames(), FrameAt(35000));
  EXPECT_GT(soundcheck::RmsDbfs(pcm), -50.0);  // it did sound
  const auto clicks = soundcheck::FindClicks(pcm);
  EXPECT_TRUE(clicks.empty()) << clicks.size() << " clicks:" << Listed(clicks);
}

struct Opened {
  SoundVar SoundState::*sound;
  const char* name;
  int16_t buffers;
  bool loops;
};
const Opened kAll[] = {
    {&SoundState::gsndClink, "clink", 4, false},
    {&SoundState::gsndThunder, "thunder", 2, false},
    {&SoundState::gsndSc1Back, "sc1back", 1, true},
    {&SoundState::gsndZombMoan, "zombmoan", 1, true},
    {&SoundState::gsndSc3Back, "sc3back", 1, true},
    {&SoundState::gsndSc5Back, "sc5back", 1, true},
    {&SoundState::gsndTeleNear, "telenear", 1, false},
    {&SoundState::gsndTeleFar, "telefar", 1, false},
    {&SoundState::gsndClunk, "clunk", 1, false},
    {&SoundState::gsndZombSlap, "zombslap", 2, false},
    {&SoundState::gsndChicken, "chicken", 1, false},
    {&SoundState::gsndGun1, "gun1", 1, false},
    {&SoundState::gsndGun2, "gun2", 1, false},
    {&SoundState::gsndGate, "gate", 1, true},
    {&SoundState::gsndAlarm, "alarm", 1, false},
};

// Every sound, alone, stopped halfway through, started again where it
// stopped and stopped again: neither stop nor restart clicks.
TEST(CleanSoundTest, EverySoundStoppedMidPlayAndResumedMakesNoClick) {
  SoundRig rig;
  Saver().glVolume = 0;
  for (const Opened& o : kAll) {
    SCOPED_TRACE(o.name);
    clsSound& s = rig.Open(o.sound, o.name, o.buffers);
    const int frames = s.Buffers().at(0)->Data()->Frames();
    const auto half =
        static_cast<uint32_t>(std::min<int64_t>(frames / 2 * 1000 / ds::kMixRate, 1500));
    rig.h.Backend().CaptureAudio(static_cast<size_t>(FrameAt(half + 800)));
    s.Play(o.loops ? ds::DSBPLAY_LOOPING : 0);
    rig.Wait(half);
    s.StopBuffer();
    rig.Wait(300);
    s.Play(o.loops ? ds::DSBPLAY_LOOPING : 0);
    rig.Wait(100);
    s.StopBuffer();
    rig.Wait(300);
    const soundcheck::Pcm pcm = Captured(rig.h);
    EXPECT_GT(soundcheck::PeakDbfs(pcm), -30.0);
    const auto clicks = soundcheck::FindClicks(pcm);
    EXPECT_TRUE(clicks.empty()) << clicks.size() << " clicks:" << Listed(clicks);
  }
}

// The worst overlap the sound set-up allows: every buffer of every sound a
// scene can play, all started at once at full volume. The master bends it
// under -1 dBFS without a sample at the rails.
TEST(CleanSoundTest, EverySoundOfASceneAtOnceStaysUnderMinusOneDbfs) {
  const std::vector<std::vector<const char*>> scenes = {
      {"sc1back", "thunder", "telenear", "telefar", "gun1", "gun2", "gate", "clink"},
      {"zombmoan", "zombslap", "chicken", "gate", "clink"},
      {"sc3back", "alarm", "gate", "clink"},
      {"sc5back", "gate", "clink"}};
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene.front());
    SoundRig rig;
    Saver().glVolume = 0;
    rig.h.Backend().CaptureAudio(static_cast<size_t>(FrameAt(5000)));
    for (const char* name : scene) {
      const Opened& o = *std::find_if(std::begin(kAll), std::end(kAll),
                                      [&](const Opened& a) { return std::string(a.name) == name; });
      clsSound& s = rig.Open(o.sound, o.name, o.buffers);
      for (int i = 0; i < o.buffers; ++i) s.Play(o.loops ? ds::DSBPLAY_LOOPING : 0);
    }
    rig.Wait(5000);
    const soundcheck::Pcm pcm = Captured(rig.h);
    ASSERT_EQ(pcm.Frames(), FrameAt(5000));
    int peak = 0;
    for (int16_t v : pcm.samples) peak = std::max(peak, std::abs(int{v}));
    EXPECT_LE(peak, kMinus1Dbfs);
    EXPECT_GT(peak, kMinus3Dbfs);  // loud enough for the master to bend
    EXPECT_EQ(soundcheck::RailSamples(pcm), 0);
  }
}

}  // namespace
}  // namespace kv::test
