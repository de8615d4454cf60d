// Fire, stone and shading shared by the carried pictures.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/program_pictures_art.h"
#include "tools/assetgen/rng.h"

namespace assetgen::carried {

namespace {

// Value noise on a torus: `px` lattice steps across and `py` down repeat.
double TorusNoise(uint32_t seed, double x, double y, int px, int py) {
  // This is bilinear interpolation between the hashes of the four surrounding lattice corners.
  double fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  double tx = x - fx, ty = y - fy;
  // The easing 3t² - 2t³ gives the noise zero slope at each lattice point, which hides the grid.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // ((a % px) + px) % px stays within 0..px-1 for negative a as well; for example, a = -1 with px
  // = 6 gives 5, so the noise repeats in both directions.
  auto h = [&](int a, int b) { return Hash01(seed, ((a % px) + px) % px, ((b % py) + py) % py); };
  double top = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * tx;
  double bottom = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

}  // namespace

double Clamp01(double t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
double SmoothStep(double e0, double e1, double x) {
  double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

Pixel FireColour(double t) {
  static const Pixel kStops[] = {Rgb(30, 2, 0), Rgb(160, 24, 0), Rgb(240, 100, 8),
                                 Rgb(255, 196, 50), Rgb(255, 250, 210)};
  // Five stops give four equal segments; the min keeps the index at 3 so that t = 1 reaches the
  // last stop. For example, t = 0.6 becomes 2.4, which lies between stops 2 and 3 at a fraction of
  // 0.4.
  t = Clamp01(t) * 4;
  int i = std::min(static_cast<int>(t), 3);
  return Mix(kStops[i], kStops[i + 1], t - i);
}

void PaintFlame(Canvas& c, double cx, double base_y, double height, double width, double phase,
                uint32_t seed) {
  double a = 2 * kPi * phase;
  // The height wobbles by up to 17% through two harmonics of the phase; both repeat when the phase
  // goes from 0 to 1, so those two phases draw the same flame.
  double h = height * (1 + 0.1 * std::sin(a * 2 + seed) + 0.07 * std::sin(a * 3 + 2.0));
  for (int y = static_cast<int>(base_y - h - 3); y <= static_cast<int>(base_y + 3); ++y)
    for (int x = static_cast<int>(cx - width - 3); x <= static_cast<int>(cx + width + 3); ++x) {
      double v = (base_y - (y + 0.5)) / h;
      if (v < -0.2 || v > 1.1) continue;
      double vc = std::max(v, 0.0);
      double sway = width * 0.25 * vc * vc * std::sin(a + vc * 3 + seed);
      // The half width narrows towards the tip by the power 0.65 and is also pinched at the base,
      // reaching its full value only from vc ≈ 0.13, where 0.6 + 3vc = 1.
      double hw = width / 2 * std::pow(std::max(1 - vc, 0.0), 0.65) * std::min(1.0, 0.6 + vc * 3);
      if (hw <= 0.05) continue;
      double u = std::fabs(x + 0.5 - cx - sway) / hw;
      double n = ValueNoise(seed, x * 0.3 + 2.5 * std::cos(a), y * 0.22 + 2.5 * std::sin(a) + v * 2);
      double i = (1 - u) * (1.2 - 0.95 * vc) + 0.4 * (n - 0.5);
      // This fades the flame in around the base: it is zero at v = -0.2 and full from v = 0.08.
      i *= SmoothStep(-0.2, 0.08, v);
      if (i > 0) c.Blend(x, y, FireColour(i), Clamp01(i * 2.2));
    }
}

// Dark mortared stone that repeats every 84 pixels across and 85 down, the
// steps at which the dialogs lay their background tile.
Pixel TileStone(int x, int y) {
  constexpr int kPx = 84, kPy = 85, kBw = 28, kBh = 17;
  double u = static_cast<double>(x) / kPx, v = static_cast<double>(y) / kPy;
  double n = 0, amp = 1, norm = 0;
  // Four octaves use lattices of 6, 12, 24 and 48 cells per tile, each wrapping exactly once over
  // 84 by 85 pixels; their weights 1, 1/2, 1/4 and 1/8 are divided by their sum of 1.875.
  for (int o = 0, fx = 6, fy = 6; o < 4; ++o, fx *= 2, fy *= 2) {
    n += amp * TorusNoise(700 + o, u * fx, v * fy, fx, fy);
    norm += amp;
    amp *= 0.5;
  }
  n /= norm;
  // Courses are 17 pixels high, five per 85-pixel repeat, and three 28-pixel blocks fill the 84
  // pixels across; odd courses shift by half a block, 14 pixels, so the joints stagger.
  int row = ((y % kPy) + kPy) % kPy / kBh;
  int off = (row & 1) ? kBw / 2 : 0;
  int lx = ((x + off) % kPx + kPx) % kPx;
  int col = lx / kBw, in_x = lx % kBw, in_y = ((y % kPy) + kPy) % kPy % kBh;
  double block = 0.85 + 0.3 * Hash01(710, col, row);
  // The mortar is the first column and the first row of each block.
  if (in_x == 0 || in_y == 0) return Scale(Rgb(20, 19, 22), 0.8 + 0.4 * n);
  double bevel = in_y == 1 ? 1.3 : (in_y == kBh - 1 ? 0.7 : 1.0);
  bevel *= in_x == 1 ? 1.12 : (in_x == kBw - 1 ? 0.82 : 1.0);
  return Scale(Rgb(52, 49, 54), block * bevel * (0.7 + 0.6 * n));
}

// Darkens a rectangle with soft edges, so white labels read on it.
void ShadePanel(Canvas& c, int x, int y, int w, int h, double keep) {
  c.ForEach(x - 6, y - 6, w + 12, h + 12, [&](int px, int py, Pixel p) {
    // dx and dy are distances outside the rectangle and are zero inside it; the ForEach area
    // reaches 6 pixels beyond each side to cover the soft edge.
    double dx = std::max({x - px * 1.0, px - (x + w - 1.0), 0.0});
    double dy = std::max({y - py * 1.0, py - (y + h - 1.0), 0.0});
    // With the edges reversed, SmoothStep gives 1 inside and falls to 0 at 6 pixels out; inside,
    // pixels are scaled to `keep`, for example to 45% with keep 0.45.
    double t = SmoothStep(6, 0, std::hypot(dx, dy));
    return Scale(p, 1 - (1 - keep) * t);
  });
}

}  // namespace assetgen::carried
