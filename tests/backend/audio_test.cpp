/*
 * Drives the headless backend's audio in virtual time. A Ramp source started on AudioOutput is
 * pulled as Sleep advances the clock, at 44.1 stereo 16-bit frames per millisecond. The pulled
 * frames are counted, kept in a capture buffer capped in frames, or written to a WAV file. The
 * tests check exact counts over fractional steps, silence around a source, starting the device on
 * a Mixer, and the WAV header.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/dsound/mixer.h"

namespace kv::backend {
namespace {

// Left carries the frame number, right its negative (both wrap at 16 bits),
// so any lost, repeated or shifted frame shows.
struct Ramp {
  // Frame counter carried across calls, so each pull continues the ramp where the last one
  // stopped.
  uint32_t next = 0;
  void operator()(int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i, ++next) {
      out[2 * i] = static_cast<int16_t>(next);
      out[2 * i + 1] = static_cast<int16_t>(-static_cast<int32_t>(next));
    }
  }
};

// Checks every frame from index from to the end against a ramp that starts at firstFrame; an
// ASSERT here returns from this helper only, at the first bad frame.
void ExpectRamp(const std::vector<int16_t>& samples, uint32_t firstFrame, size_t from) {
  for (size_t f = from; f < samples.size() / 2; ++f) {
    const uint32_t n = firstFrame + static_cast<uint32_t>(f - from);
    ASSERT_EQ(samples[2 * f], static_cast<int16_t>(n)) << "frame " << f;
    ASSERT_EQ(samples[2 * f + 1], static_cast<int16_t>(-static_cast<int32_t>(n))) << "frame " << f;
  }
}

TEST(HeadlessAudio, OneSecondIsExactly44100Frames) {
  HeadlessBackend b;
  b.CaptureAudio(1'000'000);
  b.AudioOutput().StartSource(Ramp{});
  b.Sleep(1000);
  ASSERT_EQ(b.AudioFrames().size(), 2u * 44100);
  ExpectRamp(b.AudioFrames(), 0, 0);
}

TEST(HeadlessAudio, ManySmallStepsLoseNoFractionalFrames) {
  HeadlessBackend b;
  // The time limit is off, as this test runs about 40 s of virtual time.
  b.SetTimeLimitEnabled(false);
  b.CaptureAudio(100'000'000);
  b.AudioOutput().StartSource(Ramp{});
  // 7 ms is 308.7 frames: rounding each step would lose 0.7 frames a time.
  for (int i = 0; i < 10; ++i) b.Sleep(7);
  EXPECT_EQ(b.AudioFramesRendered(), 3087u);
  // Steps of 1, 2 and 3 ms: 6666 full rounds of 6 ms plus a last 1 and 2 make 39999 ms.
  for (int i = 0; i < 20000; ++i) b.Sleep(i % 3 + 1);
  EXPECT_EQ(b.Now(), 70u + 39999u);
  // The count stays the floor of elapsed time times 44.1: 40069 ms gives 1767042.9, so 1767042
  // frames, with no drift after 20000 steps.
  EXPECT_EQ(b.AudioFramesRendered(), b.Now() * 441 / 10);
  ASSERT_EQ(b.AudioFrames().size(), 2 * b.AudioFramesRendered());
  ExpectRamp(b.AudioFrames(), 0, 0);
}

TEST(HeadlessAudio, OutputIsSilentUntilSoundStartsAndAfterItStops) {
  HeadlessBackend b;
  b.CaptureAudio(1'000'000);
  b.Sleep(500);
  b.AudioOutput().StartSource(Ramp{});
  b.Sleep(500);
  b.AudioOutput().Stop();
  b.Sleep(100);
  const std::vector<int16_t>& s = b.AudioFrames();
  ASSERT_EQ(s.size(), 2u * 48510);
  for (size_t i = 0; i < 2 * 22050; ++i) ASSERT_EQ(s[i], 0) << i;
  // The ramp begins at frame 22050 with value 0, which looks like silence, so frame 22051 holding
  // 1 marks the start.
  EXPECT_EQ(s[2 * 22051], 1);
  // Frame 44099, the last before Stop at 1000 ms, holds ramp value 44099 - 22050 = 22049.
  EXPECT_EQ(s[2 * 44099], static_cast<int16_t>(22049));
  for (size_t i = 2 * 44100; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << i;
}

TEST(HeadlessAudio, CaptureKeepsOnlyItsCap) {
  HeadlessBackend b;
  b.CaptureAudio(1000);
  b.AudioOutput().StartSource(Ramp{});
  b.Sleep(1000);
  EXPECT_EQ(b.AudioFrames().size(), 2000u);
  EXPECT_EQ(b.AudioFramesRendered(), 44100u);
}

TEST(HeadlessAudio, DeviceStartsOnAMixerAndRefusesNone) {
  HeadlessBackend b;
  ds::AudioDevice* device = b.Audio();
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(device->Start(nullptr));
  ds::Mixer mixer;  // nothing playing: silence, but pulled at virtual time
  EXPECT_TRUE(device->Start(&mixer));
  EXPECT_TRUE(b.AudioOutput().Running());
  b.CaptureAudio(100);
  // 10 ms is 441 frames; the cap of 100 frames keeps 200 zero samples.
  b.Sleep(10);
  EXPECT_EQ(b.AudioFramesRendered(), 441u);
  EXPECT_EQ(b.AudioFrames(), std::vector<int16_t>(200, 0));
  device->Stop();
  EXPECT_FALSE(b.AudioOutput().Running());
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is widened before the shift by 24, since a promoted int would overflow for bytes
  // of 0x80 and up.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(HeadlessAudio, WavFileHoldsTheOutputWithAValidHeader) {
  const std::string path = testing::TempDir() + "headless_out.wav";
  {
    // The backend lives only within these braces, so the file is read after it is destroyed.
    HeadlessBackend b;
    ASSERT_TRUE(b.OpenAudioFile(path));
    b.AudioOutput().StartSource(Ramp{});
    b.Sleep(250);
  }
  const std::vector<uint8_t> f = ReadBytes(path);
  const uint32_t frames = 250 * 441 / 10;
  ASSERT_EQ(f.size(), 44u + frames * 4);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "RIFF");
  // The RIFF size counts the file after its first 8 bytes: the 36 remaining header bytes plus the
  // data.
  EXPECT_EQ(Le32(f, 4), 36 + frames * 4);
  EXPECT_EQ(std::string(f.begin() + 8, f.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(Le32(f, 16), 16u);
  EXPECT_EQ(Le16(f, 20), 1);       // PCM
  EXPECT_EQ(Le16(f, 22), 2);       // stereo
  EXPECT_EQ(Le32(f, 24), 44100u);
  EXPECT_EQ(Le32(f, 28), 44100u * 4);
  EXPECT_EQ(Le16(f, 32), 4);
  EXPECT_EQ(Le16(f, 34), 16);
  EXPECT_EQ(std::string(f.begin() + 36, f.begin() + 40), "data");
  EXPECT_EQ(Le32(f, 40), frames * 4);
  // Frame 1000 starts at byte 44 + 4 * 1000 and holds the ramp's 1000 and -1000.
  EXPECT_EQ(static_cast<int16_t>(Le16(f, 44 + 4 * 1000)), 1000);
  EXPECT_EQ(static_cast<int16_t>(Le16(f, 44 + 4 * 1000 + 2)), -1000);
}

// A run killed mid-way must leave a file whose header matches what is on disk.
TEST(HeadlessAudio, WavHeaderIsFixedUpWhileTheRunGoesOn) {
  const std::string path = testing::TempDir() + "headless_running.wav";
  HeadlessBackend b;
  ASSERT_TRUE(b.OpenAudioFile(path));
  b.AudioOutput().StartSource(Ramp{});
  for (int i = 0; i < 30; ++i) b.Sleep(100);
  const std::vector<uint8_t> f = ReadBytes(path);
  ASSERT_GE(f.size(), 44u);
  const uint32_t data = Le32(f, 40);
  EXPECT_GE(data, 2u * 44100 * 4);  // at least two seconds announced
  // The announced data may trail what is written but never exceed the file.
  EXPECT_LE(44u + data, f.size());
  EXPECT_EQ(Le32(f, 4), 36 + data);
}

}  // namespace
}  // namespace kv::backend
