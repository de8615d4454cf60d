// The sound class's own rules: which buffer a start takes, where it starts,
// the volume and pan it plays at, and doing nothing while sound is off.

#include <gtest/gtest.h>

#include "engine/program.h"
#include "platform/runtime/errors.h"
#include "setup/frm_setup.h"
#include "tests/sound/sound_rig.h"

namespace kv::test {
namespace {

using Buffers = std::vector<std::shared_ptr<ds::DSBuffer>>;

bool Playing(const ds::DSBuffer& b) { return (b.GetStatus() & ds::DSBSTATUS_PLAYING) != 0; }

TEST(SoundRotationTest, OneBufferStartedWhilePlayingRestartsFromTheBeginning) {
  SoundRig rig;
  clsSound& s = rig.Open(&SoundState::gsndSc1Back, "sc1back", 1);
  s.Play(0);
  rig.Wait(1000);
  const auto& b = *s.Buffers()[0];
  ASSERT_TRUE(Playing(b));
  EXPECT_EQ(b.GetCurrentPosition(), 44100 * ds::kBytesPerFrame);
  s.Play(0);
  EXPECT_TRUE(Playing(b));
  EXPECT_EQ(b.GetCurrentPosition(), 0);
  EXPECT_EQ(s.CurrentBuffer(), 0);
}

TEST(SoundRotationTest, FifthQuickStartOnFourBuffersRestartsTheFirst) {
  SoundRig rig;
  clsSound& s = rig.Open(&SoundState::gsndClink, "clink", 4);
  const Buffers& b = s.Buffers();
  ASSERT_EQ(b.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    s.Play(0);
    EXPECT_EQ(s.CurrentBuffer(), i);
    rig.Wait(20);
  }
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Playing(*b[i])) << i;  // four clicks overlap
  const int32_t secondAt = b[1]->GetCurrentPosition();
  s.Play(0);
  EXPECT_EQ(s.CurrentBuffer(), 0);
  EXPECT_EQ(b[0]->GetCurrentPosition(), 0);
  EXPECT_EQ(b[1]->GetCurrentPosition(), secondAt);  // the others play on
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Playing(*b[i])) << i;
}

TEST(SoundRotationTest, StartAfterTheEndTakesTheSameBufferFromItsBeginning) {
  SoundRig rig;
  clsSound& s = rig.Open(&SoundState::gsndClink, "clink", 4);
  s.Play(0);
  rig.Wait(1000);  // the click lasts 0.35 s
  const Buffers& b = s.Buffers();
  ASSERT_FALSE(Playing(*b[0]));
  EXPECT_EQ(b[0]->GetCurrentPosition(), 0);
  s.Play(0);
  EXPECT_EQ(s.CurrentBuffer(), 0);
  EXPECT_TRUE(Playing(*b[0]));
  EXPECT_FALSE(Playing(*b[1]));
}

TEST(SoundRotationTest, StoppedLoopGoesOnFromWhereItStopped) {
  SoundRig rig;
  clsSound& s = rig.Open(&SoundState::gsndSc3Back, "sc3back", 1);
  const auto& b = *s.Buffers()[0];
  s.Play(ds::DSBPLAY_LOOPING);
  rig.Wait(9000);  // past the 8 s end: a loop wraps and plays on
  ASSERT_TRUE(Playing(b));
  EXPECT_EQ(b.GetCurrentPosition(), 44100 * ds::kBytesPerFrame);
  s.StopBuffer();
  rig.Wait(500);
  EXPECT_FALSE(Playing(b));
  s.Play(ds::DSBPLAY_LOOPING);
  EXPECT_EQ(b.GetCurrentPosition(), 44100 * ds::kBytesPerFrame);
  rig.Wait(1000);
  EXPECT_EQ(b.GetCurrentPosition(), 2 * 44100 * ds::kBytesPerFrame);
  EXPECT_NE(b.GetStatus() & ds::DSBSTATUS_LOOPING, 0);
}

TEST(SoundHoldTest, LoopingStartIsNeverHeld) {
  SoundRig rig;  // no display here: a hold would copy a frame that is not there
  clsSound& s = rig.Open(&SoundState::gsndGate, "gate", 1);
  s.Play(ds::DSBPLAY_LOOPING, 1);
  EXPECT_EQ(rig.h.Backend().Now(), 0u);
  EXPECT_TRUE(Playing(*s.Buffers()[0]));
}

TEST(SoundRotationTest, LostBufferIsRestoredOnlyWhenTheCursorMovesOntoIt) {
  SoundRig rig;
  clsSound& s = rig.Open(&SoundState::gsndZombSlap, "zombslap", 2);
  const Buffers& b = s.Buffers();
  // Under the cursor and idle: handed out as it is, so its Play fails.
  ds::Faults::LoseBuffer(*b[0]);
  int32_t failure = 0;
  try {
    s.Play(0);
  } catch (const rt::RuntimeError& e) {
    failure = e.Number();
  }
  EXPECT_EQ(failure, ds::DSERR_BUFFERLOST);
  b[0]->Restore();
  s.Play(0);
  ds::Faults::LoseBuffer(*b[1]);
  s.Play(0);  // moves past the playing first buffer onto the lost one
  EXPECT_EQ(s.CurrentBuffer(), 1);
  EXPECT_TRUE(Playing(*b[1]));
  EXPECT_TRUE(Playing(*b[0]));
}

TEST(SoundLevelTest, PlaySetsTheVolumeAndPlayPannedKeepsIt) {
  SoundRig rig;
  clsSound& s = rig.Open(&SoundState::gsndThunder, "thunder", 2);
  const Buffers& b = s.Buffers();
  Saver().glVolume = -1250;
  s.Play(0);
  EXPECT_EQ(b[0]->GetVolume(), -1250);
  s.PlayPanned(-2500);  // the second buffer, never given a volume: the default
  EXPECT_EQ(s.CurrentBuffer(), 1);
  EXPECT_EQ(b[1]->GetPan(), -2500);
  EXPECT_EQ(b[1]->GetVolume(), 0);
  rig.Wait(5000);  // the thunder lasts 4.5 s
  Saver().glVolume = -3000;
  s.Play(0);  // the cursor stays on the idle second buffer
  EXPECT_EQ(s.CurrentBuffer(), 1);
  EXPECT_EQ(b[1]->GetVolume(), -3000);
  EXPECT_EQ(b[1]->GetPan(), -2500);  // Play leaves the pan alone
  rig.Wait(5000);
  Saver().glVolume = 0;
  s.PlayPanned(3000);
  EXPECT_EQ(b[1]->GetPan(), 3000);
  EXPECT_EQ(b[1]->GetVolume(), -3000);  // as its last Play left it
}

TEST(SoundOffTest, NothingHappensWhileSoundIsOffOrNeverOpened) {
  struct Case {
    const char* what;
    bool soundOn;
  } cases[] = {{"sound switched off", false}, {"never opened", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundRig rig;
    rig.h.Backend().CaptureAudio(1'000'000);
    Prog().frmSetup->chkSoundEnabled.SetValue(c.soundOn ? 1 : 0);
    clsSound& s = Sounds().gsndGate.Get();
    if (!c.soundOn) s.OpenSound("gate", 1);
    s.Play(ds::DSBPLAY_LOOPING);
    s.Play(0, 1);  // no hold either: nothing is shown or waited for
    s.PlayPanned(5000);
    s.StopBuffer();
    rig.Wait(500);
    EXPECT_EQ(s.NumBuffers(), 0);
    EXPECT_TRUE(s.Buffers().empty());
    EXPECT_EQ(rig.h.Backend().Now(), 500u);
    EXPECT_EQ(Rms(rig.h.Backend().AudioFrames(), 0, 22050), 0.0);
  }
}

TEST(SoundOffTest, SoundSwitchedOffAfterOpeningSilencesPlayButStopStillStops) {
  SoundRig rig;
  clsSound& s = rig.Open(&SoundState::gsndSc5Back, "sc5back", 1);
  s.Play(ds::DSBPLAY_LOOPING);
  Prog().frmSetup->chkSoundEnabled.SetValue(0);
  s.StopBuffer();
  EXPECT_FALSE(Playing(*s.Buffers()[0]));
  s.Play(ds::DSBPLAY_LOOPING);
  EXPECT_FALSE(Playing(*s.Buffers()[0]));
}

TEST(SoundRegistryTest, EverySoundRegistersAtItsFirstUseAndStopAllStopsThemAll) {
  SoundRig rig;
  EXPECT_EQ(Sounds().gcolSounds, nullptr);
  clsSound& loop = rig.Open(&SoundState::gsndSc1Back, "sc1back", 1);
  Sounds().gsndAlarm->StopBuffer();  // a use without opening registers too
  clsSound& clink = rig.Open(&SoundState::gsndClink, "clink", 4);
  ASSERT_NE(Sounds().gcolSounds, nullptr);
  const auto& list = *Sounds().gcolSounds;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].get(), &loop);
  EXPECT_EQ(list[1].get(), &Sounds().gsndAlarm.Get());
  EXPECT_EQ(list[2].get(), &clink);
  EXPECT_EQ(list[0].use_count(), 2);  // held by its variable and by the list
  loop.Play(ds::DSBPLAY_LOOPING);
  for (int i = 0; i < 3; ++i) clink.Play(0);
  StopAllSounds();
  for (const auto& b : loop.Buffers()) EXPECT_FALSE(Playing(*b));
  for (const auto& b : clink.Buffers()) EXPECT_FALSE(Playing(*b));
}

TEST(InitSoundTest, AnExistingObjectSwitchesSoundBackOn) {
  SoundRig rig;
  const auto object = Sounds().goDirectSound;
  ASSERT_NE(object, nullptr);
  Prog().frmSetup->chkSoundEnabled.SetValue(0);
  InitSound(0);
  EXPECT_EQ(Prog().frmSetup->chkSoundEnabled.Value(), 1);
  EXPECT_EQ(Sounds().goDirectSound, object);
}

}  // namespace
}  // namespace kv::test
