// One pass of the frame loop without its pause, at 1920 x 1080 and
// 3840 x 2160: each scene's sprites (only they change), and a step of the
// wipe (nearly the whole screen changes).
//
// Arguments: scene (1 to 5; 0 and -1 for the wipe), width, height, whether copies
// take only what changed (1) or are whole (0, the old path), and whether the
// backend copies the reported changes into a window surface of its own (1:
// the headless backend keeps a display's copy, as the real backend did
// before the saver window's image lived in its window surface) or shows the
// image where it is (0: the real backend now, whose present then only names
// the rectangles to the display).
//
// BM_RealFramePass runs the same pass on the real backend, on the display
// DISPLAY names (an Xvfb of the size to measure), set up as the saver mode
// sets it up: the settings of a fresh install read (the setup dialog loaded
// hidden, as the program has it), the sounds set up and the loop's first
// pause. With own_pause 0 it runs the pass alone; with 1, one turn of the
// program's own frame loop (FrameLoopIteration: the pass, event pump and
// present to the X server included, then the loop's adapted pause and the
// scene timer), as the program runs it. Its CPU time is the whole
// process's; compare it with the saver's CPU over a run divided by the
// frames it drew (scripts/measure_cpu.sh prints both per frame).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/frm_bitmap.h"
#include "engine/procs.h"
#include "engine/program.h"
#include "engine/reports.h"
#include "engine/scene_blit.h"
#include "engine/scenes.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/forms/os.h"
#include "platform/forms/forms.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/random.h"
#include "platform/settings/settings.h"
#include "sound/sound_state.h"

namespace {

class Rig {
 public:
  Rig(int width, int height, bool changesOnly, bool surfaceCopy) {
    auto headless = std::make_unique<kv::backend::HeadlessBackend>(width, height);
    headless->SetTimeLimitEnabled(false);
    if (surfaceCopy) headless->ModelPresentation(nullptr, /*lending=*/false);
    backend_ = std::move(headless);
    Start(width, height, changesOnly);
  }
  // The real backend, at the size of its display, with the saver mode's
  // start: a fresh install's settings (read from a settings folder of the
  // bench's own), the sounds they ask for and the first pause.
  explicit Rig(std::unique_ptr<kv::backend::Backend> real) : backend_(std::move(real)) {
    Start(backend_->ScreenWidth(), backend_->ScreenHeight(), true);
    config_.emplace();
    kv::settings::SaveSetting(kv::kSettingsApp, kv::kSettingsSection, "Path",
                              std::string(KV_INSTALLSET) + "/");
    kv::ReadINIFile();
    kv::SetupSounds();
    kv::Saver().giFrameDelay = 50;
  }
  ~Rig() {
    program_.reset();
    kv::forms::Shutdown();
    kv::dd::SetCopyChangesOnly(true);
  }

 private:
  // XDG_CONFIG_HOME pointed at a folder of its own while the rig lives.
  class ConfigHome {
   public:
    ConfigHome() {
      if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
      std::string dir = (std::filesystem::temp_directory_path() / "engine_bench.XXXXXX").string();
      if (mkdtemp(dir.data()) == nullptr) throw std::runtime_error("no settings folder");
      dir_ = dir;
      setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    ~ConfigHome() {
      if (old_)
        setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
      else
        unsetenv("XDG_CONFIG_HOME");
      std::error_code ignored;
      std::filesystem::remove_all(dir_, ignored);
    }
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

   private:
    std::optional<std::string> old_;
    std::filesystem::path dir_;
  };

  void Start(int width, int height, bool changesOnly) {
    kv::dd::SetCopyChangesOnly(changesOnly);
    kv::forms::Init(backend_.get());
    program_ = std::make_unique<kv::Program>();
    auto& s = kv::Saver();
    s.gsPath = std::string(KV_INSTALLSET) + "/";
    s.giScreenWidth = static_cast<int16_t>(width);
    s.giScreenHeight = static_cast<int16_t>(height);
    kv::rt::Randomize(1);
    kv::InitSurfaces();
  }

  std::optional<ConfigHome> config_;
  std::unique_ptr<kv::backend::Backend> backend_;
  std::unique_ptr<kv::Program> program_;
};

void FramePass() {
  kv::DrawScene();
  kv::CalcFrameRate();
  kv::UpdatePrimary();
  kv::forms::DoEvents();
  kv::AdaptFrameDelay();
}

void BM_FramePass(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), state.range(3) != 0,
          state.range(4) != 0);
  kv::Saver().giScene = static_cast<int16_t>(state.range(0) - 1);
  kv::PickAScene();
  for (int i = 0; i < 20; ++i) FramePass();  // past the first whole copy
  for (auto _ : state) FramePass();
}

void BM_RealFramePass(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') {
    state.SkipWithError("no DISPLAY: run it on an Xvfb of the size to measure");
    return;
  }
  std::unique_ptr<kv::backend::Backend> real;
  try {
    real = kv::backend::CreateSdlBackend();
  } catch (const kv::rt::ProgramEnd&) {
    state.SkipWithError("the display did not open");
    return;
  }
  Rig rig(std::move(real));
  kv::Saver().giScene = static_cast<int16_t>(state.range(0) - 1);
  kv::PickAScene();
  const bool ownPause = state.range(1) != 0;
  auto turn = [ownPause] {
    if (ownPause)
      kv::FrameLoopIteration();
    else
      FramePass();
  };
  // Past the first whole copy; with the loop's own pause, also past the
  // frames in which the pause settles to the frame rate.
  for (int i = 0; i < (ownPause ? 60 : 20); ++i) turn();
  for (auto _ : state) turn();
  state.SetLabel(std::to_string(kv::Saver().giScreenWidth) + "x" +
                 std::to_string(kv::Saver().giScreenHeight) + " pause " +
                 std::to_string(kv::Saver().giFrameDelay) + " ms");
}

// The wipe's strip of one step and the move of everything above it, then
// the copy to the screen and the yield, as each of the wipe's 32 steps does.
// scene 0 pushes a whole picture up, over and over (every pixel changes);
// scene -1 is a scene change's: the logo screen, drawn again every 32 steps.
void BM_WipePass(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), state.range(3) != 0,
          state.range(4) != 0);
  auto& s = kv::Saver();
  kv::Saver().giScene = 1;
  kv::PickAScene();
  auto backdrop = kv::gdi::LoadPictureFile(s.gsPath + "\\Kravex2.BMP");
  s.goBackdrop = s.goDirectDraw->CreateSurfaceFromPicture(backdrop);
  const bool logo = state.range(0) < 0;
  int16_t y = 372;
  for (auto _ : state) {
    if (logo && y == 372) s.goBackBuffer->DrawPicture(kv::Prog().frmBitmap->Picture());
    if (y > 0) {
      const kv::scene::Rect band = kv::scene::WipeBand(y);
      s.goBackBuffer->BltFast(0, 0, s.goBackBuffer, band.x, band.y, band.w, band.h,
                              kv::dd::DDBLTFAST_WAIT);
    }
    const kv::scene::Strip strip = kv::scene::WipeStrip(y, 1.0f);
    kv::scene::Copy(s.goBackBuffer, strip.to, s.goBackdrop, strip.from);
    kv::UpdatePrimary();
    kv::forms::DoEvents();
    y = static_cast<int16_t>(y > 0 ? y - 12 : 372);
  }
  s.goBackdrop = nullptr;
}

void Sizes(benchmark::internal::Benchmark* b, int firstScene, int lastScene) {
  b->ArgNames({"scene", "w", "h", "changes_only", "surface_copy"});
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}})
    for (int scene = firstScene; scene <= lastScene; ++scene)
      for (int changesOnly : {1, 0})
        for (int surfaceCopy : {0, 1}) b->Args({scene, w, h, changesOnly, surfaceCopy});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FramePass)->Apply([](auto* b) { Sizes(b, 1, 5); });
BENCHMARK(BM_RealFramePass)
    ->ArgNames({"scene", "own_pause"})
    ->ArgsProduct({{1, 2, 3, 4, 5}, {0}})
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
// The loop's own pause is about 75 ms at 13 frames a second; 300 frames.
BENCHMARK(BM_RealFramePass)
    ->ArgNames({"scene", "own_pause"})
    ->ArgsProduct({{1, 2, 3, 4, 5}, {1}})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_WipePass)->Apply([](auto* b) { Sizes(b, -1, 0); });

}  // namespace

BENCHMARK_MAIN();
