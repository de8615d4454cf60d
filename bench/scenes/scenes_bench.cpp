// Each scene's frame drawing at 1920 x 1080, and a whole scene change. The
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
  Rig() : backend_(1920, 1080) {
    backend_.SetTimeLimitEnabled(false);
    kv::forms::Init(&backend_);
    program_ = std::make_unique<kv::Program>();
    auto& s = kv::Saver();
    s.gsPath = std::string(KV_INSTALLSET) + "/";
    s.giScreenWidth = 1920;
    s.giScreenHeight = 1080;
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
  Rig rig;
  kv::Saver().giScene = static_cast<int16_t>(state.range(0) - 1);
  kv::PickAScene();
  for (auto _ : state) kv::DrawScene();
}
BENCHMARK(BM_SceneFrame)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

void BM_SceneChange(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) kv::PickAScene();  // cycles 1, 2, 3, 4, 5, 1, ...
}
BENCHMARK(BM_SceneChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
