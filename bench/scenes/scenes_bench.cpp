// Each scene's frame drawing at 1920 x 1080 and 3840 x 2160, and a whole
// scene change at 1920 x 1080. The
// headless clock is virtual, so the change's sleeps (logo, wipe) cost no
// wall time here: what is measured is its loading and drawing.

#include <benchmark/benchmark.h>

#include "engine/procs.h"
#include "engine/program.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/forms/forms.h"
#include "platform/runtime/random.h"

namespace {

class Rig {
 public:
  explicit Rig(int width = 1920, int height = 1080) : backend_(width, height) {
    backend_.SetTimeLimitEnabled(false);
    kv::forms::Init(&backend_);
    program_ = std::make_unique<kv::Program>();
    auto& s = kv::Saver();
    s.gsPath = std::string(KV_INSTALLSET) + "/";
    s.giScreenWidth = static_cast<int16_t>(width);
    s.giScreenHeight = static_cast<int16_t>(height);
    kv::rt::Randomize(1);
    kv::InitSurfaces();
  }
  ~Rig() {
    program_.reset();
    kv::forms::Shutdown();
  }

 private:
  kv::backend::HeadlessBackend backend_;
  std::unique_ptr<kv::Program> program_;
};

void BM_SceneFrame(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  kv::Saver().giScene = static_cast<int16_t>(state.range(0) - 1);
  kv::PickAScene();
  for (auto _ : state) kv::DrawScene();
}
BENCHMARK(BM_SceneFrame)
    ->ArgNames({"scene", "w", "h"})
    ->ArgsProduct({{1, 2, 3, 4, 5}, {1920}, {1080}})
    ->ArgsProduct({{1, 2, 3, 4, 5}, {3840}, {2160}})
    ->Unit(benchmark::kMicrosecond);

void BM_SceneChange(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) kv::PickAScene();  // cycles 1, 2, 3, 4, 5, 1, ...
}
BENCHMARK(BM_SceneChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
