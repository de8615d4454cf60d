#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "tests/dsound/ds_fixture.h"

namespace kv::ds::testing {
namespace {

std::vector<int> Cat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class PlaybackTest : public DSTest {};

TEST_F(PlaybackTest, OneShotPlaysOnceThenIsBackAtItsStart) {
  auto b = Ramp(100);
  EXPECT_EQ(b->GetStatus(), 0);
  b->Play(0, 0, 0);
  EXPECT_EQ(b->GetStatus(), DSBSTATUS_PLAYING);
  EXPECT_EQ(Render(60), Range(0, 60));
  EXPECT_EQ(b->GetCurrentPosition(), 60 * kBytesPerFrame);
  EXPECT_EQ(Render(60), Cat(Range(60, 100), std::vector<int>(20, 0)));
  EXPECT_EQ(b->GetStatus(), 0);
  EXPECT_EQ(b->GetCurrentPosition(), 0);
  b->Play(0, 0, 0);  // the next start begins at the beginning
  EXPECT_EQ(Render(3), Range(0, 3));
}

TEST_F(PlaybackTest, LoopingWrapsAndKeepsPlaying) {
  auto b = Ramp(100);
  b->Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_EQ(b->GetStatus(), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  EXPECT_EQ(Render(250), Cat(Cat(Range(0, 100), Range(0, 100)), Range(0, 50)));
  EXPECT_EQ(b->GetCurrentPosition(), 50 * kBytesPerFrame);
  EXPECT_NE(b->GetStatus() & DSBSTATUS_PLAYING, 0);
}

// Each sample of out, as a fraction of what plays at full level, moves
// steadily from `from` to `to` over the ramp and stays there.
void ExpectGlide(const std::vector<int>& out, const std::vector<int>& full, double from, double to) {
  ASSERT_EQ(out.size(), full.size());
  ASSERT_GT(out.size(), static_cast<size_t>(kRampFrames));
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = std::min(1.0, static_cast<double>(i + 1) / kRampFrames);
    EXPECT_NEAR(out[i], full[i] * (from + (to - from) * t), 1.0 + std::abs(full[i]) * 1e-4) << i;
  }
}

// A stop keeps the position and the status at once; only the sound fades
// out. The next start goes on from there, fading back in.
TEST_F(PlaybackTest, StopKeepsThePositionAndPlayResumesThere) {
  auto b = Ramp(1000);
  b->Play(0, 0, DSBPLAY_LOOPING);
  Render(30);
  b->Stop();
  EXPECT_EQ(b->GetStatus(), 0);
  EXPECT_EQ(b->GetCurrentPosition(), 30 * kBytesPerFrame);
  ExpectGlide(Render(kRampFrames + 10), Range(30, 40 + kRampFrames), 1, 0);
  EXPECT_EQ(Render(10), std::vector<int>(10, 0));
  EXPECT_EQ(b->GetCurrentPosition(), 30 * kBytesPerFrame);
  b->Play(0, 0, DSBPLAY_LOOPING);
  ExpectGlide(Render(kRampFrames + 10), Range(30, 40 + kRampFrames), 0, 1);
  b->Stop();
  Drain();
  b->SetCurrentPosition(5 * kBytesPerFrame + 3);  // rounded down to a whole frame
  b->Play(0, 0, 0);
  ExpectGlide(Render(kRampFrames + 2), Range(5, 7 + kRampFrames), 0, 1);
}

// The rotation of a sound's buffers restarts a playing one: its old sound
// fades out under its new start, which begins at full level.
TEST_F(PlaybackTest, RestartingAPlayingBufferFadesTheOldSoundUnderTheNewStart) {
  auto b = Ramp(1000);
  b->Play(0, 0, 0);
  Render(500);
  b->Stop();
  b->SetCurrentPosition(0);
  b->Play(0, 0, 0);
  const std::vector<int> out = Render(kRampFrames + 10);
  std::vector<int> old;
  for (size_t i = 0; i < out.size(); ++i) old.push_back(out[i] - static_cast<int>(i + 1));
  ExpectGlide(old, Range(500, 510 + kRampFrames), 1, 0);
  EXPECT_EQ(b->GetCurrentPosition(), (kRampFrames + 10) * kBytesPerFrame);
}

// Volume and pan changed while a buffer plays: each side glides to its new
// level instead of jumping; changed while it is stopped, they apply at once.
TEST_F(PlaybackTest, VolumeOrPanChangedWhilePlayingGlidesToTheNewLevel) {
  struct Case {
    int32_t volume, pan;
    double left, right;
  } cases[] = {{-2000, 0, 0.1, 0.1}, {0, 2000, 0.1, 1}, {0, DSBPAN_RIGHT, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.volume << " " << c.pan);
    auto b = Constant(2000, 10000);
    b->Play(0, 0, DSBPLAY_LOOPING);
    Render(10);
    b->SetVolume(c.volume);
    b->SetPan(c.pan);
    std::vector<int> right;
    const std::vector<int> left = Render(kRampFrames + 10, &right);
    const std::vector<int> full(left.size(), 10000);
    ExpectGlide(left, full, 1, c.left);
    ExpectGlide(right, full, 1, c.right);
    b->Stop();
    b.reset();
    Drain();
  }
}

TEST_F(PlaybackTest, DuplicateSharesTheSoundButPlaysOnItsOwn) {
  auto original = Ramp(100);
  original->SetVolume(-600);
  auto dup = Sound()->DuplicateSoundBuffer(original);
  EXPECT_EQ(dup->Data(), original->Data());
  EXPECT_EQ(dup->GetVolume(), -600);
  original->SetVolume(0);
  dup->SetVolume(0);

  original->Play(0, 0, 0);
  Render(50);
  EXPECT_EQ(dup->GetStatus(), 0);
  EXPECT_EQ(dup->GetCurrentPosition(), 0);
  dup->Play(0, 0, 0);
  std::vector<int> mixed = Render(10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(mixed[i], (50 + i + 1) + (i + 1));
  dup->Stop();
  EXPECT_EQ(original->GetStatus(), DSBSTATUS_PLAYING);
  EXPECT_EQ(original->GetCurrentPosition(), 60 * kBytesPerFrame);
  EXPECT_EQ(dup->GetCurrentPosition(), 10 * kBytesPerFrame);
  EXPECT_EQ(RaisedBy([&] { Sound()->DuplicateSoundBuffer(nullptr); }), DSERR_INVALIDPARAM);
}

// Gain is 10^(hundredths of dB / 2000); pan attenuates the far side by |pan|.
TEST_F(PlaybackTest, VolumeAndPanScaleEachSide) {
  struct Case {
    int32_t volume, pan;
    int left, right;
  };
  const Case cases[] = {
      {0, 0, 10000, 10000},     {-4000, 0, 100, 100},   {-2000, 0, 1000, 1000},
      {0, 2000, 1000, 10000},   {0, -4000, 10000, 100}, {0, DSBPAN_LEFT, 10000, 0},
      {-2000, 2000, 100, 1000}, {DSBVOLUME_MIN, 0, 0, 0},
  };
  auto b = Constant(64, 10000);
  for (const Case& c : cases) {
    b->SetVolume(c.volume);
    b->SetPan(c.pan);
    b->SetCurrentPosition(0);
    b->Play(0, 0, 0);
    std::vector<int> right;
    const std::vector<int> left = Render(1, &right);
    b->Stop();
    Drain();
    EXPECT_EQ(left[0], c.left) << c.volume << " " << c.pan;
    EXPECT_EQ(right[0], c.right) << c.volume << " " << c.pan;
  }
}

TEST_F(PlaybackTest, OutOfRangeSettingsAreInvalid) {
  auto b = Ramp(10);
  for (int32_t v : {DSBVOLUME_MIN - 1, 1})
    EXPECT_EQ(RaisedBy([&] { b->SetVolume(v); }), DSERR_INVALIDPARAM) << v;
  for (int32_t p : {DSBPAN_LEFT - 1, DSBPAN_RIGHT + 1})
    EXPECT_EQ(RaisedBy([&] { b->SetPan(p); }), DSERR_INVALIDPARAM) << p;
  for (int32_t pos : {-4, 10 * kBytesPerFrame})
    EXPECT_EQ(RaisedBy([&] { b->SetCurrentPosition(pos); }), DSERR_INVALIDPARAM) << pos;
  EXPECT_EQ(RaisedBy([&] { b->Play(1, 0, 0); }), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->GetVolume(), 0);
  EXPECT_EQ(b->GetPan(), 0);
}

// The master leaves sums under -3 dBFS as they are and bends louder ones,
// ever more, so that none goes past -1 dBFS however many sounds add up.
TEST_F(PlaybackTest, LoudSumsBendUnderMinusOneDbfsAndQuietOnesPassUnchanged) {
  constexpr int kMinus3Dbfs = 23197, kMinus1Dbfs = 29204;
  struct Case {
    int16_t each;
    int count;
  } cases[] = {{23197, 1}, {-23197, 1}, {20000, 1}, {11000, 2}, {24000, 1}, {30000, 2},
               {-30000, 2}, {32767, 8}, {-32768, 8}};
  int last = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.each << " x " << c.count);
    std::vector<std::shared_ptr<DSBuffer>> buffers;
    for (int i = 0; i < c.count; ++i) buffers.push_back(Constant(8, c.each));
    for (auto& b : buffers) b->Play(0, 0, 0);
    const int sum = c.each * c.count, got = Render(1)[0];
    if (std::abs(sum) <= kMinus3Dbfs) EXPECT_EQ(got, sum);
    else EXPECT_GT(std::abs(got), kMinus3Dbfs);
    EXPECT_LE(std::abs(got), kMinus1Dbfs);
    EXPECT_EQ(got > 0, sum > 0);
    if (sum > 0) {
      if (c.count > 1) {
        EXPECT_GE(got, last);  // louder sums stay louder
      }
      last = got;
    }
    buffers.clear();
    Drain();
  }
  // The bend has no corner: the first steps past the knee are steps of one.
  EXPECT_NEAR(Master(kMinus3Dbfs + 3.0f) - Master(kMinus3Dbfs + 2.0f), 1.0, 0.01);
}

TEST_F(PlaybackTest, LostBufferReportsUntilRestored) {
  auto b = Ramp(20);
  b->Play(0, 0, DSBPLAY_LOOPING);
  Render(5);
  Faults::LoseBuffer(*b);
  EXPECT_EQ(b->GetStatus(), DSBSTATUS_BUFFERLOST);
  Drain();
  EXPECT_EQ(Render(3), std::vector<int>(3, 0));
  EXPECT_EQ(RaisedBy([&] { b->Play(0, 0, 0); }), DSERR_BUFFERLOST);
  b->Restore();
  EXPECT_EQ(b->GetStatus(), 0);
  b->SetCurrentPosition(0);
  b->Play(0, 0, 0);
  EXPECT_EQ(Render(2), Range(0, 2));  // the samples survive the loss
}

TEST_F(PlaybackTest, ReleasingAPlayingBufferFadesItOut) {
  auto b = Ramp(1000);
  b->Play(0, 0, DSBPLAY_LOOPING);
  Render(100);
  b.reset();
  ExpectGlide(Render(kRampFrames + 4), Range(100, 104 + kRampFrames), 1, 0);
  EXPECT_EQ(Render(4), std::vector<int>(4, 0));
}

// A device about to close fades out what plays and waits only when
// something sounds, a fade of a released buffer included.
TEST_F(PlaybackTest, SilenceAllFadesWhatPlaysAndTellsWhetherAnythingSounds) {
  EXPECT_FALSE(GlobalMixer().SilenceAll());
  auto b = Ramp(1000);
  b->Play(0, 0, DSBPLAY_LOOPING);
  Render(10);
  EXPECT_TRUE(GlobalMixer().SilenceAll());
  EXPECT_EQ(b->GetStatus(), 0);
  ExpectGlide(Render(kRampFrames + 4), Range(10, 14 + kRampFrames), 1, 0);
  EXPECT_FALSE(GlobalMixer().SilenceAll());
  b->Play(0, 0, 0);
  b.reset();
  EXPECT_TRUE(GlobalMixer().SilenceAll());
}

// A sound held to its end is polled without pause; virtual time must pass.
TEST_F(PlaybackTest, StatusPollHookLetsTheMixerAdvance) {
  auto b = Ramp(1000);
  int polls = 0;
  SetStatusPollHook([&] {
    ++polls;
    Render(64);
  });
  b->Play(0, 0, 0);
  while (b->GetStatus() & DSBSTATUS_PLAYING) ASSERT_LT(polls, 100);
  EXPECT_EQ(polls, 16);  // 1000 frames in 64-frame steps
  EXPECT_EQ(b->GetCurrentPosition(), 0);
}

// The real device pulls from its own thread while the program plays and stops.
TEST_F(PlaybackTest, RenderRunsAlongsideBufferCalls) {
  auto b = Ramp(100);
  std::atomic<bool> done{false};
  std::atomic<int> rendered{0};
  std::thread audio([&] {
    std::vector<int16_t> out(256 * 2);
    while (!done) {
      GlobalMixer().Render(out.data(), 256);
      ++rendered;
    }
  });
  for (int i = 0; i < 2000; ++i) {
    b->Play(0, 0, i % 2 ? DSBPLAY_LOOPING : 0);
    b->GetStatus();
    b->SetVolume(-(i % 4000));
    if (i % 3 == 0) b->Stop();
  }
  while (rendered < 10) std::this_thread::yield();
  done = true;
  audio.join();
  b->Stop();
  Drain();
  b->SetVolume(0);
  b->SetCurrentPosition(0);
  b->Play(0, 0, 0);
  EXPECT_EQ(Render(2), Range(0, 2));
}

// A loop that joins cleanly at its own rate, converted to the mix rate: the
// frame after its last is its first, so the step across the loop point is no
// larger than the sound's own steps. Away from the ends a looping play and a
// single one are the same samples.
TEST_F(PlaybackTest, ConvertedLoopJoinsItsEndToItsStartWithoutATick) {
  for (int rate : {22050, 11025, 8000, 48000}) {
    SCOPED_TRACE(rate);
    const int frames = rate / 5;  // 40 whole periods of 200 Hz, from a crest
    std::vector<int16_t> wave;
    for (int i = 0; i < frames; ++i)
      wave.push_back(static_cast<int16_t>(std::lrint(12000 * std::cos(2 * M_PI * 200 * i / rate))));
    auto b = Sound()->CreateSoundBufferFromFile(
        File("loop" + std::to_string(rate) + ".wav", WavBytes(rate, 1, 16, Samples16(wave))));
    const std::vector<int16_t>& once = b->Data()->samples;
    const int length = b->Data()->Frames();
    std::vector<int> steps;
    for (int i = 1; i < length; ++i) steps.push_back(std::abs(once[2 * i] - once[2 * i - 2]));
    std::sort(steps.begin(), steps.end());
    const int p99 = steps[steps.size() * 99 / 100];

    b->Play(0, 0, DSBPLAY_LOOPING);
    const std::vector<int> out = Render(3 * length);
    b->Stop();
    for (int k = 1; k <= 2; ++k) {
      const int at = k * length;
      EXPECT_LE(std::abs(out[at] - out[at - 1]), p99) << "loop point " << k;
    }
    for (int i = length / 4; i < 3 * length / 4; ++i) ASSERT_EQ(out[length + i], once[2 * i]) << i;
  }
}

}  // namespace
}  // namespace kv::ds::testing
