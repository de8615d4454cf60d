#pragma once
// A fake audio device, a DirectSound object on it and a scratch directory.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dsound/dsound.h"
#include "platform/dsound/mixer.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/false_alarms.h"
#include "tests/dsound/wav_bytes.h"

namespace kv::ds::testing {

class FakeDevice : public AudioDevice {
 public:
  bool opens = true;
  Mixer* started = nullptr;
  int starts = 0, stops = 0;
  bool Start(Mixer* mixer) override {
    ++starts;
    if (opens) started = mixer;
    return opens;
  }
  void Stop() override { ++stops; }
};

template <class F>
int32_t RaisedBy(F&& work) {
  try {
    work();
  } catch (const rt::RuntimeError& e) {
    return e.Number();
  }
  return 0;
}

class DSTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("dsound_test_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    SetAudioDevice(&device);
  }
  void TearDown() override {
    Faults::Reset();
    SetStatusPollHook(nullptr);
    ds.reset();
    Drain();
    SetAudioDevice(nullptr);
    std::filesystem::remove_all(dir);
  }
  std::shared_ptr<DSObject>& Sound() {
    if (!ds) ds = DSCreator().DirectSoundCreate();
    return ds;
  }
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = (dir / name).string();
    WriteFile(path, bytes);
    return path;
  }
  // A buffer of 44100 Hz stereo frames: left[i], right[i].
  std::shared_ptr<DSBuffer> Buffer(const std::vector<int16_t>& left, const std::vector<int16_t>& right) {
    std::vector<int16_t> samples;
    for (size_t i = 0; i < left.size(); ++i) {
      samples.push_back(left[i]);
      samples.push_back(right[i]);
    }
    KV_GCC12_RESTRICT_FALSE_ALARM(std::string name = "b" + std::to_string(count++) + ".wav";)
    return Sound()->CreateSoundBufferFromFile(File(name, WavBytes(kMixRate, 2, 16, Samples16(samples))));
  }
  // Frame i holds i + 1 on the left and -(i + 1) on the right.
  std::shared_ptr<DSBuffer> Ramp(int frames) {
    std::vector<int16_t> l, r;
    for (int i = 0; i < frames; ++i) {
      l.push_back(static_cast<int16_t>(i + 1));
      r.push_back(static_cast<int16_t>(-(i + 1)));
    }
    return Buffer(l, r);
  }
  std::shared_ptr<DSBuffer> Constant(int frames, int16_t value) {
    return Buffer(std::vector<int16_t>(frames, value), std::vector<int16_t>(frames, value));
  }
  // Renders frames and returns the left channel (the right one in right).
  std::vector<int> Render(int frames, std::vector<int>* right = nullptr) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
    GlobalMixer().Render(out.data(), frames);
    std::vector<int> left;
    for (int i = 0; i < frames; ++i) {
      left.push_back(out[2 * i]);
      if (right) right->push_back(out[2 * i + 1]);
    }
    return left;
  }
  // Lets what buffers released or stopped so far fade out, so that the next
  // renders hold only what plays on.
  void Drain() { Render(kRampFrames); }
  static std::vector<int> Range(int from, int to) {  // from..to-1 as ramp values
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i + 1);
    return v;
  }

  FakeDevice device;
  std::shared_ptr<DSObject> ds;
  std::filesystem::path dir;
  int count = 0;
};

}  // namespace kv::ds::testing
