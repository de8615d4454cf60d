// What the saver sounds like, from the captured output of whole runs: the
// scene loop at the set volume, the hold of a sound with the frame shown,
// and the sounds of a scene change at their moments.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/frm_bitmap.h"
#include "engine/program.h"
#include "tests/sound/sound_rig.h"
#include "tools/soundcheck/sound_measure.h"

namespace kv::test {
namespace {

constexpr int kVkMultiply = 106;
constexpr int kVkSubtract = 109;
constexpr int kWindow = 4410;  // frames compared to recognise a sound: 0.1 s

const ds::SoundData& DataOf(Harness& h, SoundVar SoundState::*sound) {
  return *(h.Prog().sound.*sound)->Buffers().at(0)->Data();
}

int64_t FirstNonSilent(const std::vector<int16_t>& out, int64_t from) {
  const int64_t frames = static_cast<int64_t>(out.size() / 2);
  while (from < frames && out[2 * from] == 0 && out[2 * from + 1] == 0) ++from;
  return from;
}

bool SameScreenAsBackBuffer(Harness& h) {
  const gdi::Image screen = h.Backend().ComposeScreen();
  const gdi::Image& back = h.State().goBackBuffer->Pixels();
  for (int y = 0; y < back.height; y += 16)
    for (int x = 0; x < back.width; x += 16)
      if (screen.At(x, y) != back.At(x, y)) return false;
  return true;
}

TEST(SoundAudioTest, SceneLoopPlaysAtTheSetVolumeAndFollowsAVolumeStep) {
  struct Case {
    const char* stored;
    int32_t volume;
  } cases[] = {{"4000", 0}, {"2000", -2000}, {"0", -4000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Harness h;
    InstallWithSound(h, {{"Volume", c.stored}, {"BackgroundNoise", "1"}});
    h.Backend().CaptureAudio(static_cast<size_t>(FrameAt(40000)));
    uint64_t stepAt = 0;
    h.Backend().Schedule(30000, Key(kVkSubtract, true));
    h.Backend().Schedule(30020, Key(kVkSubtract, false));
    h.At(30100, [&] { stepAt = h.Backend().Now(); });
    PressAt(h, 36000);
    ASSERT_EQ(h.Run("/s"), 0);

    const auto& out = h.Backend().AudioFrames();
    const ds::SoundData loop = Looped(DataOf(h, &SoundState::gsndSc3Back));
    const float gain = GainOf(c.volume);
    // The first scene's set-up starts the loop once the splash is over.
    const int64_t start = FindSound(out, loop, gain, FrameAt(15000), FrameAt(25000), kWindow);
    ASSERT_GE(start, 0) << "the loop is not heard at its volume";
    EXPECT_EQ(Rms(out, 0, start), 0.0);  // nothing sounds before it
    // It plays on whole and wraps at its end.
    EXPECT_EQ(FindSound(out, loop, gain, start, start + 1, loop.Frames() - 1), start);
    const int64_t wrapped = start + loop.Frames();
    EXPECT_EQ(FindSound(out, loop, gain, wrapped, wrapped + 1, kWindow), wrapped);
    EXPECT_NEAR(Rms(out, start, FrameAt(4000)), Rms(loop.samples, 0, FrameAt(4000)) * gain,
                1.0 + 0.01 * Rms(loop.samples, 0, FrameAt(4000)) * gain);

    // Keypad minus: the loop goes on where it was, 2.5 dB lower (once the
    // click on top of it has ended).
    ASSERT_GT(stepAt, 30000u);
    EXPECT_EQ(h.State().glVolume, std::max(c.volume - 250, -4000));
    const int64_t at = FrameAt(30600);
    const int dataAt = static_cast<int>((at - start) % loop.Frames());
    EXPECT_EQ(
        FindSound(out, loop, GainOf(std::max(c.volume - 250, -4000)), at, at + 1, kWindow, dataAt),
        at);
  }
}

// Each scene loop as heard: the step between its last frame and its first,
// at every loop point, is no larger than the sound's own 99th-percentile step.
TEST(SoundAudioTest, SceneLoopsHaveNoTickAtTheirLoopPoints) {
  struct Case {
    const char* firstScene;
    SoundVar SoundState::*loop;
  } cases[] = {{"1", &SoundState::gsndSc1Back},
               {"2", &SoundState::gsndZombMoan},
               {"3", &SoundState::gsndSc3Back},
               {"5", &SoundState::gsndSc5Back}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("scene ") + c.firstScene);
    Harness h;
    InstallWithSound(h, {{"BackgroundNoise", "1"}, {"FirstScene", c.firstScene}});
    h.Backend().CaptureAudio(static_cast<size_t>(FrameAt(45000)));
    PressAt(h, 44000);
    ASSERT_EQ(h.Run("/s"), 0);
    const auto& out = h.Backend().AudioFrames();
    const ds::SoundData loop = Looped(DataOf(h, c.loop));
    const int length = loop.Frames();
    std::vector<int> steps;
    for (int i = 1; i < length; ++i)
      steps.push_back(std::abs(loop.samples[2 * i] - loop.samples[2 * i - 2]));
    std::sort(steps.begin(), steps.end());
    const int p99 = steps[steps.size() * 99 / 100];
    const int64_t start = FindSound(out, loop, 1.0f, FrameAt(15000), FrameAt(25000), kWindow);
    ASSERT_GE(start, 0);
    for (int64_t at = start + length; at < FrameAt(44000); at += length) {
      ASSERT_EQ(FindSound(out, loop, 1.0f, at - 2, at - 1, 2, length - 2), at - 2);  // still alone
      EXPECT_LE(std::abs(out[2 * at] - out[2 * at - 2]), p99) << "loop point at frame " << at;
    }
  }
}

// A minute of the two busiest scenes with every sound on at full volume: the
// loop and the one-shots over it stay at or under -1 dBFS, and the band above
// what the waves' rate holds stays empty.
TEST(SoundAudioTest, BusiestScenesAtFullVolumeKeepTheirHeadroom) {
  constexpr int kMinus1Dbfs = 29204;  // 32768 * 10^(-1/20)
  for (const char* firstScene : {"1", "2"}) {
    SCOPED_TRACE(std::string("scene ") + firstScene);
    Harness h;
    InstallWithSound(h, {{"BackgroundNoise", "1"},
                         {"Thunder", "1"},
                         {"SoundEffects", "1"},
                         {"FirstScene", firstScene}});
    h.Backend().CaptureAudio(static_cast<size_t>(FrameAt(82000)));
    PressAt(h, 81000);
    ASSERT_EQ(h.Run("/s"), 0);
    const auto& out = h.Backend().AudioFrames();
    ASSERT_GE(out.size(), static_cast<size_t>(FrameAt(80000)) * 2);
    int peak = 0;
    for (int16_t sample : out) peak = std::max(peak, std::abs(int{sample}));
    EXPECT_GT(peak, 0);
    EXPECT_LE(peak, kMinus1Dbfs);
    // The waves hold nothing above 11 kHz; converting them must not add it.
    EXPECT_LE(soundcheck::BandAboveDb({ds::kMixRate, 2, out}, 11500), -60.0);
  }
}

TEST(SoundAudioTest, HeldSoundShowsTheFrameThenWaitsForItsEndBeforeInput) {
  Harness h;
  InstallWithSound(h, {{"SoundEffects", "1"}});
  h.Backend().CaptureAudio(static_cast<size_t>(FrameAt(40000)));
  uint64_t playedAt = 0, returnedAt = 0;
  bool changedBeforePlay = false, shownDuringHold = false, stillRunningAfter = false;
  size_t pendingAfter = 0;
  int polls = 0;
  h.At(25000, [&] {
    auto& s = h.State();
    s.goBackBuffer->DrawPicture(h.Prog().frmBitmap->Picture());
    changedBeforePlay = !SameScreenAsBackBuffer(h);
    ds::SetStatusPollHook([&] {
      if (++polls == 3) shownDuringHold = SameScreenAsBackBuffer(h);
    });
    playedAt = h.Backend().Now();
    h.Prog().sound.gsndClunk->Play(0, 1);
    returnedAt = h.Backend().Now();
    ds::SetStatusPollHook(nullptr);
    stillRunningAfter = h.Prog().frmScrnSavr.IsLoaded();
    pendingAfter = h.Backend().PendingInput();
  });
  PressAt(h, 25100);  // a key during the clunk
  ASSERT_EQ(h.Run("/s"), 0);

  const ds::SoundData& clunk = DataOf(h, &SoundState::gsndClunk);
  const uint64_t lengthMs = static_cast<uint64_t>(clunk.Frames()) * 1000 / ds::kMixRate;
  EXPECT_TRUE(changedBeforePlay);
  EXPECT_TRUE(shownDuringHold);
  EXPECT_GE(returnedAt, playedAt + lengthMs);
  EXPECT_LE(returnedAt, playedAt + lengthMs + 3);
  EXPECT_TRUE(stillRunningAfter);
  EXPECT_EQ(pendingAfter, 2u);  // the key waited in the queue, then ended the saver
  const auto& out = h.Backend().AudioFrames();
  EXPECT_EQ(
      FindSound(out, clunk, 1.0f, FrameAt(playedAt), FrameAt(playedAt) + 1, clunk.Frames() - 1),
      FrameAt(playedAt));
}

// A keypad-star change from scene 3 to 4, with every sound group on but the
// thunder: the loop stops, the clunk sounds with the logo, the loop and the
// gate start two seconds after the clunk's end, the gate stops after the wipe.
TEST(SoundAudioTest, SceneChangeSoundsComeAtTheirMoments) {
  Harness h;
  InstallWithSound(h, {{"BackgroundNoise", "1"}, {"SoundEffects", "1"}});
  h.Backend().CaptureAudio(static_cast<size_t>(FrameAt(40000)));
  uint64_t readyAt = 0;
  // Keeps scene 4's alarm from sounding into the measurement.
  h.At(24000, [&] { h.Prog().scene.giAlarmWait = 10000; });
  h.Backend().Schedule(25000, Key(kVkMultiply, true));
  h.Backend().Schedule(25020, Key(kVkMultiply, false));
  h.At(32000, [&] { readyAt = h.State().gbSceneReady ? h.State().giScene : 0; });
  PressAt(h, 32500);
  ASSERT_EQ(h.Run("/s"), 0);
  EXPECT_EQ(readyAt, 4u);

  const auto& out = h.Backend().AudioFrames();
  const ds::SoundData& loop = DataOf(h, &SoundState::gsndSc3Back);
  const ds::SoundData& clunk = DataOf(h, &SoundState::gsndClunk);
  // The first change starts the loop with the gate over it; once the wipe is
  // over the loop plays alone, which fixes where it started.
  const int64_t firstSound = FirstNonSilent(out, 0);
  ASSERT_LT(firstSound, FrameAt(25000));
  const int64_t alone = FindSound(out, loop, 1.0f, firstSound + FrameAt(1645),
                                  firstSound + FrameAt(1655), kWindow, FrameAt(1650));
  ASSERT_GE(alone, 0) << "the first scene's loop does not play on alone after its wipe";
  const int64_t loopStart = alone - FrameAt(1650);
  // The clunk plays alone: the loop was stopped just before it, and its fade
  // is over a few milliseconds into the clunk.
  const int64_t clunkAt = FindSound(out, clunk, 1.0f, FrameAt(25000), FrameAt(25200),
                                    clunk.Frames() - 1, ds::kRampFrames) -
                          ds::kRampFrames;
  ASSERT_GE(clunkAt, 0) << "no clunk alone after the key";
  const int64_t clunkEnd = clunkAt + clunk.Frames();
  // Silence from the clunk's end for the logo's two seconds.
  const int64_t next = FirstNonSilent(out, clunkEnd);
  EXPECT_GE(next, clunkEnd + FrameAt(2000));
  EXPECT_LE(next, clunkEnd + FrameAt(2000) + FrameAt(5));
  // After the wipe the loop plays alone again, on from where it stopped.
  const int stoppedAt = static_cast<int>((clunkAt - loopStart) % loop.Frames());
  const int64_t after = next + FrameAt(1650);
  const int dataAfter = static_cast<int>((stoppedAt + (after - next)) % loop.Frames());
  const int64_t found =
      FindSound(out, loop, 1.0f, after - FrameAt(5), after + FrameAt(5), kWindow, dataAfter);
  EXPECT_GE(found, 0) << "the loop does not go on alone after the wipe";
  // During the wipe the gate sounds over it.
  const int64_t during = next + FrameAt(800);
  const int dataDuring = static_cast<int>((stoppedAt + (during - next)) % loop.Frames());
  EXPECT_EQ(
      FindSound(out, loop, 1.0f, during - FrameAt(5), during + FrameAt(5), kWindow, dataDuring),
      -1);
  EXPECT_GT(Rms(out, during, kWindow), 0.0);
}

}  // namespace
}  // namespace kv::test
