// The mixer's cost per device callback with many buffers playing.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/dsound/dsound.h"
#include "platform/dsound/mixer.h"

namespace {

using namespace kv::ds;

class SilentDevice : public AudioDevice {
 public:
  bool Start(Mixer*) override { return true; }
  void Stop() override {}
};

void Put(std::string& out, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Seconds of noise at a rate, stereo or mono.
std::string NoiseWav(int rate = kMixRate, int channels = 2, int seconds = 1) {
  std::string data;
  uint32_t x = 12345;
  for (int i = 0; i < rate * channels * seconds; ++i) {
    x = x * 1664525u + 1013904223u;
    Put(data, (x >> 16) & 0x3FFF, 2);
  }
  std::string out = "RIFF";
  Put(out, 36 + static_cast<uint32_t>(data.size()), 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);
  Put(out, static_cast<uint32_t>(channels), 2);
  Put(out, static_cast<uint32_t>(rate), 4);
  Put(out, static_cast<uint32_t>(rate * channels * 2), 4);
  Put(out, static_cast<uint32_t>(channels * 2), 2);
  Put(out, 16, 2);
  out += "data";
  Put(out, static_cast<uint32_t>(data.size()), 4);
  return out + data;
}

// 16 buffers at volumes -0 to -15 dB (state.range(0) hundredths lower): at
// 0 their sum is far over full scale, so the master bends every sample; at
// -2400 it stays under -3 dBFS, as a scene's sound does.
void BM_Mix16Buffers1024Frames(benchmark::State& state) {
  SilentDevice device;
  SetAudioDevice(&device);
  const auto path = std::filesystem::temp_directory_path() / ("mixer_bench_" + std::to_string(getpid()) + ".wav");
  std::ofstream(path, std::ios::binary) << NoiseWav();
  auto ds = DSCreator().DirectSoundCreate();
  std::vector<std::shared_ptr<DSBuffer>> buffers{ds->CreateSoundBufferFromFile(path.string())};
  for (int i = 1; i < 16; ++i) buffers.push_back(ds->DuplicateSoundBuffer(buffers[0]));
  for (int i = 0; i < 16; ++i) {
    buffers[i]->SetVolume(-100 * i - static_cast<int32_t>(state.range(0)));
    buffers[i]->SetPan(1000 * (i - 8));
    buffers[i]->SetCurrentPosition(i * 1000 * kBytesPerFrame);
    buffers[i]->Play(0, 0, DSBPLAY_LOOPING);
  }
  std::vector<int16_t> out(1024 * 2);
  for (auto _ : state) {
    GlobalMixer().Render(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1024);
  buffers.clear();
  ds.reset();
  SetAudioDevice(nullptr);
  std::filesystem::remove(path);
}
BENCHMARK(BM_Mix16Buffers1024Frames)->Arg(0)->Arg(2400);

// Loading an eight-second loop as the install set holds it, 22050 Hz mono:
// the conversion to the mix rate is paid here, once, not while mixing.
void BM_LoadEightSecondsAt22050Mono(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / ("load_bench_" + std::to_string(getpid()) + ".wav");
  std::ofstream(path, std::ios::binary) << NoiseWav(22050, 1, 8);
  for (auto _ : state) benchmark::DoNotOptimize(LoadWave(path.string()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 8 * kMixRate);
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadEightSecondsAt22050Mono)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
