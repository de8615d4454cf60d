// One pass of the frame loop at 1920 x 1080, without its pause.

#include <benchmark/benchmark.h>

#include "engine/procs.h"
#include "engine/program.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/forms/forms.h"

namespace {

void BM_FramePass(benchmark::State& state) {
  kv::backend::HeadlessBackend backend(1920, 1080);
  backend.SetTimeLimitEnabled(false);
  kv::forms::Init(&backend);
  {
    kv::Program program;
    auto& s = kv::Saver();
    s.giScreenWidth = 1920;
    s.giScreenHeight = 1080;
    kv::InitSurfaces();
    for (auto _ : state) {
      kv::DrawScene();
      kv::CalcFrameRate();
      kv::UpdatePrimary();
      kv::forms::DoEvents();
      kv::AdaptFrameDelay();
    }
  }
  kv::forms::Shutdown();
}
BENCHMARK(BM_FramePass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
