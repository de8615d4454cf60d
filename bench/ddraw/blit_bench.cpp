// A frame's copy of the back buffer against plain memcpy, and a sprite.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/ddraw/ddraw.h"

namespace {

using namespace kv;
using namespace kv::dd;

constexpr int kW = 1920, kH = 1080;

class OneWindowScreen : public ScreenTarget {
 public:
  gdi::Image window{kW, kH};
  int ScreenWidth() override { return kW; }
  int ScreenHeight() override { return kH; }
  gdi::Image* WindowImage(int32_t, int* x, int* y) override {
    *x = 0;
    *y = 0;
    return &window;
  }
  void WindowChanged(int32_t, int, int, int, int) override {}
};

OneWindowScreen gScreen;

std::shared_ptr<DDObject> Display() {
  SetScreenTarget(&gScreen);
  static auto dd = DDCreator().DirectDrawCreate(nullptr);
  return dd;
}

std::shared_ptr<DDSurface> Picture(int w, int h) {
  auto image = std::make_shared<gdi::Image>(w, h);
  for (size_t i = 0; i < image->pixels.size(); ++i)
    image->pixels[i] = (i * 2654435761u) % 5 == 0 ? 0 : static_cast<gdi::Pixel>(i * 2654435761u) & 0xFFFFFF;
  return Display()->CreateSurfaceFromPicture(image);
}

void SetBytes(benchmark::State& state, int w, int h) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h * 4);
}

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<gdi::Pixel> from(kW * kH, 1), to(kW * kH);
  for (auto _ : state) {
    for (int y = 0; y < kH; ++y)
      std::memcpy(to.data() + static_cast<size_t>(y) * kW, from.data() + static_cast<size_t>(y) * kW, kW * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state, kW, kH);
}
BENCHMARK(BM_MemcpyFrame);

void BM_BltFrameOffscreen(benchmark::State& state) {
  auto back = Picture(kW, kH);
  auto to = Picture(kW, kH);
  for (auto _ : state) {
    to->Blt(0, 0, kW, kH, back, 0, 0, kW, kH, DDBLT_WAIT, nullptr);
    benchmark::ClobberMemory();
  }
  SetBytes(state, kW, kH);
}
BENCHMARK(BM_BltFrameOffscreen);

void BM_BltFrameToPrimary(benchmark::State& state) {
  auto back = Picture(kW, kH);
  DDSurfaceDesc desc{DDSD_CAPS, 0, 0, {DDSCAPS_PRIMARYSURFACE}};
  auto primary = Display()->CreateSurface(desc);
  primary->SetWindowHandle(1);
  for (auto _ : state) {
    primary->Blt(0, 0, kW, kH, back, 0, 0, kW, kH, DDBLT_WAIT, nullptr);
    benchmark::ClobberMemory();
  }
  SetBytes(state, kW, kH);
}
BENCHMARK(BM_BltFrameToPrimary);

// One runner cell, 115 x 120, stretched to a 1024 x 768 scale and keyed.
void BM_BltSpriteStretchedKeyed(benchmark::State& state) {
  auto sheet = Picture(115 * 4, 120);
  sheet->SetColorKey(DDCKEY_SRCBLT, DDColorKey{0, 0});
  auto back = Picture(1024, 768);
  for (auto _ : state) {
    back->Blt(300, 400, 147, 154, sheet, 115, 0, 115, 120, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
    benchmark::ClobberMemory();
  }
  SetBytes(state, 147, 154);
}
BENCHMARK(BM_BltSpriteStretchedKeyed);

// A sheet of sprite-like cells: an opaque blob on black in each.
std::shared_ptr<DDSurface> Sheet(int cellW, int cellH, int cells) {
  auto image = std::make_shared<gdi::Image>(cellW * cells, cellH);
  for (int y = 0; y < cellH; ++y)
    for (int x = 0; x < cellW * cells; ++x) {
      const double u = (x % cellW + 0.5) / cellW - 0.5, v = (y + 0.5) / cellH - 0.5;
      const auto noise = static_cast<gdi::Pixel>((x * 2654435761u) ^ (y * 40503u));
      image->pixels[static_cast<size_t>(y) * cellW * cells + x] =
          u * u + v * v < 0.2 ? (noise & 0xFFFFFF) | 0x010101 : 0;
    }
  return Display()->CreateSurfaceFromPicture(image);
}

// A scene's sprite at its scale: a cell of w x h drawn at dw x dh on a
// back buffer of the screen's size, the next cell each time (an animation),
// or the same cell again (a frame that did not change), plain or keyed.
// Arguments: w, h, dw, dh, keyed, next cell (1) or the same (0), whether
// rows are compared (1, the saver's way) or not (0).
void BM_BltSprite(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const int dw = static_cast<int>(state.range(2)), dh = static_cast<int>(state.range(3));
  const bool keyed = state.range(4) != 0, animate = state.range(5) != 0;
  SetCopyChangesOnly(state.range(6) != 0);
  auto sheet = Sheet(w, h, 4);
  sheet->SetColorKey(DDCKEY_SRCBLT, DDColorKey{0, 0});
  const int screen = dh > 400 ? 2 : 1;  // 3840 x 2160 for the larger scales
  auto back = Picture(screen * kW, screen * kH);
  const int32_t flags = DDBLT_WAIT | (keyed ? DDBLT_KEYSRC : 0);
  int cell = 0;
  for (auto _ : state) {
    back->Blt(100, 50, dw, dh, sheet, cell * w, 0, w, h, flags, nullptr);
    if (animate) cell = (cell + 1) % 4;
    benchmark::ClobberMemory();
  }
  SetCopyChangesOnly(true);
  SetBytes(state, dw, dh);
}
BENCHMARK(BM_BltSprite)
    ->ArgNames({"w", "h", "dw", "dh", "keyed", "next", "compare"})
    ->ArgsProduct({{52}, {133}, {125}, {239}, {0}, {1, 0}, {1, 0}})    // a flame, 1920 x 1080
    ->ArgsProduct({{52}, {133}, {250}, {479}, {0}, {1, 0}, {1, 0}})    // 3840 x 2160
    ->ArgsProduct({{72}, {118}, {270}, {332}, {0}, {1, 0}, {1, 0}})    // the zombie, 1920 x 1080
    ->ArgsProduct({{72}, {118}, {540}, {664}, {0}, {1, 0}, {1, 0}})    // 3840 x 2160
    ->ArgsProduct({{115}, {120}, {276}, {216}, {1}, {1, 0}, {1, 0}})   // the runner, 1920 x 1080
    ->ArgsProduct({{115}, {120}, {552}, {432}, {1}, {1, 0}, {1, 0}})   // 3840 x 2160
    ->ArgsProduct({{115}, {120}, {83}, {61}, {1}, {1}, {1}})           // the runner far off: shrunk
    ->Unit(benchmark::kMicrosecond);

// The wipe's band move within the back buffer.
void BM_BltFastBandUp(benchmark::State& state) {
  auto back = Picture(kW, kH);
  for (auto _ : state) {
    back->BltFast(0, 0, back, 0, 34, kW, kH - 34, DDBLTFAST_WAIT);
    benchmark::ClobberMemory();
  }
  SetBytes(state, kW, kH - 34);
}
BENCHMARK(BM_BltFastBandUp);

}  // namespace

BENCHMARK_MAIN();
