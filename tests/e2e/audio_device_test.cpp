// The real sound output, through SDL's disk driver so that what reached
// the device can be read back.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl/sdl_audio.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/mixer.h"
#include "platform/runtime/errors.h"

namespace kv::backend {
namespace {

namespace fs = std::filesystem;

void Put32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string* out, uint16_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>(v >> 8));
}

// A 16-bit stereo wave file at the mix rate.
void WriteWave(const std::string& path, const std::vector<int16_t>& interleaved) {
  const uint32_t bytes = static_cast<uint32_t>(interleaved.size() * 2);
  std::string w = "RIFF";
  Put32(&w, 36 + bytes);
  w += "WAVEfmt ";
  Put32(&w, 16);
  Put16(&w, 1);
  Put16(&w, 2);
  Put32(&w, ds::kMixRate);
  Put32(&w, ds::kMixRate * 4);
  Put16(&w, 4);
  Put16(&w, 16);
  w += "data";
  Put32(&w, bytes);
  for (int16_t s : interleaved) Put16(&w, static_cast<uint16_t>(s));
  std::ofstream(path, std::ios::binary) << w;
}

std::vector<int16_t> ReadSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(raw.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), raw.data(), samples.size() * 2);  // none yet: no copy
  return samples;
}

// The file holds a sound of this many samples from its first non-zero one, and more after it.
bool WrittenWithSilenceAfter(const std::vector<int16_t>& got, size_t samples) {
  size_t start = 0;
  while (start < got.size() && got[start] == 0) ++start;
  return start < got.size() && start + samples < got.size();
}

class SdlAudioTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(KV_E2E_WORK) / (std::string("audio_") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    ds::SetAudioDevice(nullptr);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  fs::path dir_;
};

TEST_F(SdlAudioTest, MixerOutputReachesTheDevice) {
  const std::string out = (dir_ / "device.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  // A tenth of a second that no silence or rounding could fake: left rises, right mirrors it.
  constexpr int kFrames = ds::kMixRate / 10;
  std::vector<int16_t> sound;
  for (int i = 0; i < kFrames; ++i) {
    const int16_t v = static_cast<int16_t>(1 + (i * 37) % 20000);
    sound.push_back(v);
    sound.push_back(static_cast<int16_t>(-v));
  }
  const std::string wave = (dir_ / "ramp.wav").string();
  WriteWave(wave, sound);

  SdlAudio device;
  ds::SetAudioDevice(&device);
  {
    std::shared_ptr<ds::DSObject> dsound = ds::DSCreator().DirectSoundCreate();
    ASSERT_TRUE(device.Running());
    std::shared_ptr<ds::DSBuffer> buffer = dsound->CreateSoundBufferFromFile(wave);
    buffer->Play(0, 0, 0);
    // The device takes the sound in real time, and later on a loaded machine:
    // wait until all of it and some silence after it have reached the file.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!WrittenWithSilenceAfter(ReadSamples(out), sound.size()) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  device.Stop();

  const std::vector<int16_t> got = ReadSamples(out);
  size_t start = 0;
  while (start < got.size() && got[start] == 0) ++start;
  ASSERT_TRUE(WrittenWithSilenceAfter(got, sound.size()))
      << "the device took " << got.size() / 2 << " frames, the sound from frame " << start / 2;
  EXPECT_EQ(start % 2, 0u) << "left and right swapped or out of step";
  EXPECT_TRUE(std::equal(sound.begin(), sound.end(), got.begin() + static_cast<long>(start)));
  // A one-shot ends: silence follows it.
  const auto after = got.begin() + static_cast<long>(start + sound.size());
  EXPECT_TRUE(std::all_of(after, got.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(SdlAudioTest, NoDeviceMeansNoDriver) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudio device;
  ds::Mixer mixer;
  EXPECT_FALSE(device.Start(&mixer));
  EXPECT_FALSE(device.Running());
  ds::SetAudioDevice(&device);
  int32_t raised = 0;
  try {
    ds::DSCreator().DirectSoundCreate();
  } catch (const rt::RuntimeError& e) {
    raised = e.Number();
  }
  EXPECT_EQ(raised, ds::DSERR_NODRIVER);
}

}  // namespace
}  // namespace kv::backend
