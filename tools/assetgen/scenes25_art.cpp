// Painting helpers shared by the scene 2 to 5 makers.
#include "tools/assetgen/scenes25_art.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/rng.h"

namespace assetgen::scenes25 {

double Clamp01(double t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
double SmoothStep(double e0, double e1, double x) {
  double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Value noise that repeats every `period` lattice steps across, so a cloud
// field can scroll through a whole period and join up again.
double PeriodicNoise(uint32_t seed, double x, double y, int period) {
  double fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  double tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto h = [&](int a, int b) { return Hash01(seed, ((a % period) + period) % period, b); };
  double top = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * tx;
  double bottom = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

// Rough rock lit from the upper left: broad lumps with sharper ridges on
// them, shaded by their slope, and a fine grit over all.
double RockHeight(uint32_t seed, double x, double y, double scale) {
  double broad = Fbm(seed, x * scale, y * scale, 4);
  double ridge = 1 - std::fabs(Fbm(seed + 3, x * scale * 2.7, y * scale * 2.7, 3) * 2 - 1);
  return broad + 0.35 * ridge * ridge;
}

Pixel RockAt(uint32_t seed, int x, int y, Pixel base, double scale) {
  double h = RockHeight(seed, x, y, scale);
  double gx = RockHeight(seed, x + 1, y, scale) - RockHeight(seed, x - 1, y, scale);
  double gy = RockHeight(seed, x, y + 1, scale) - RockHeight(seed, x, y - 1, scale);
  double light = std::clamp(0.75 - 9.0 * (gx + gy) / (scale * 60), 0.2, 1.5);
  double grit = (Hash01(seed + 7, x, y) - 0.5) * 0.12;
  return Scale(base, std::max(0.1, (0.4 + 0.7 * h) * light + grit));
}

void RockFill(Canvas& c, int x, int y, int w, int h, Pixel base, uint32_t seed, double scale) {
  c.ForEach(x, y, w, h, [&](int px, int py, Pixel) { return RockAt(seed, px, py, base, scale); });
}

// Darkens towards the picture's corners and top, where no light reaches.
void Vignette(Canvas& c, double amount, double top_dark) {
  double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
  c.ForEach(0, 0, c.Width(), c.Height(), [&](int x, int y, Pixel p) {
    double dx = (x - cx) / cx, dy = (y - cy) / cy;
    double f = 1 - amount * SmoothStep(0.35, 1.45, dx * dx + dy * dy);
    f *= 1 - top_dark * SmoothStep(0.45, 0.0, static_cast<double>(y) / c.Height());
    return Scale(p, f);
  });
}

// Black -> red -> orange -> yellow -> white, for flames and embers.
Pixel FireColour(double t) {
  static const Pixel kStops[] = {Rgb(40, 4, 0), Rgb(170, 30, 0), Rgb(245, 110, 10),
                                 Rgb(255, 200, 60), Rgb(255, 250, 200)};
  t = Clamp01(t) * 4;
  int i = std::min(static_cast<int>(t), 3);
  return Mix(kStops[i], kStops[i + 1], t - i);
}

// A flame rising from (cx, base_y). `phase` in 0..1 turns its flicker once
// round a circle in noise space, so frame 0 follows the last frame smoothly.
void PaintFlame(Canvas& c, double cx, double base_y, double phase, const FlameStyle& f) {
  double a = 2 * kPi * phase;
  double flick = 1 + 0.12 * std::sin(a * 2 + f.seed) + 0.08 * std::sin(a * 3 + 1.3 * f.seed);
  double height = f.height * flick;
  int x0 = static_cast<int>(cx - f.width - 3), x1 = static_cast<int>(cx + f.width + 3);
  int y0 = static_cast<int>(base_y - height - 3), y1 = static_cast<int>(base_y + 2);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double v = (base_y - (y + 0.5)) / height;  // 0 at the base, 1 at the tip
      if (v < -0.15 || v > 1.1) continue;
      double vc = std::max(v, 0.0);
      double sway = f.sway * vc * vc * std::sin(a + vc * 2.5 + f.seed);
      double hw = f.width / 2 * std::pow(std::max(1 - vc, 0.0), 0.7) * std::min(1.0, 0.55 + vc * 3);
      if (hw <= 0.05) continue;
      double u = std::fabs(x + 0.5 - cx - sway) / hw;
      double n = ValueNoise(f.seed, x * 0.45 + 2 * std::cos(a), y * 0.35 + 2 * std::sin(a) + v * 2);
      double i = (1 - u) * (1.15 - 0.9 * vc) + 0.35 * (n - 0.5);
      i *= SmoothStep(-0.15, 0.05, v);
      if (i <= 0) continue;
      c.Blend(x, y, FireColour(i * f.heat), Clamp01(i * 2.2));
    }
}

// The drawn cell over its bare scenery, fading back to the scenery over the
// outer `band` pixels so that its edge ring is the scenery itself.
// `inset` rows at the top and bottom count as outside: a sheet read at two
// row offsets must meet the scenery at both readings' edges.
Canvas FeatherTo(const Canvas& bare, const Canvas& drawn, int band, int inset) {
  Canvas out = drawn;
  int w = out.Width(), h = out.Height();
  out.ForEach(0, 0, w, h, [&](int x, int y, Pixel p) {
    int dy = std::max(0, std::min(y - inset, h - 1 - inset - y));
    int d = std::min(std::min(x, w - 1 - x), dy);
    if (d >= band) return p;
    double t = static_cast<double>(d) / band;
    return Mix(bare.Get(x, y), p, t * t * (3 - 2 * t));
  });
  return out;
}

// A limb: dark outline, flesh, and a thin lit edge towards the light.
void Limb(Canvas& c, double x0, double y0, double x1, double y1, double w, Pixel col) {
  c.Line(x0, y0, x1, y1, Rgb(14, 16, 12), w + 2);
  c.Line(x0, y0, x1, y1, col, w);
  c.Line(x0 - w * 0.22, y0, x1 - w * 0.22, y1, Scale(col, 1.3), std::max(1.0, w * 0.3), 0.6);
}

// Bilinear sample, clamped at the edges.
Pixel Sample(const Canvas& c, double x, double y) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  double tx = x - ix, ty = y - iy;
  Pixel top = Mix(c.Get(ix, iy), c.Get(ix + 1, iy), tx);
  Pixel bottom = Mix(c.Get(ix, iy + 1), c.Get(ix + 1, iy + 1), tx);
  return Mix(top, bottom, ty);
}

}  // namespace assetgen::scenes25
