// The lava pit's burst: 28 frames in which a column of lava heaves up out of
// the pit, throws droplets, and falls back, ending on the calm surface that
// the backdrop itself shows.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/fire.h"
#include "tools/assetgen/rng.h"
#include "tools/assetgen/scene1_sheets.h"
#include "tools/assetgen/sheet.h"

namespace assetgen::scene1 {

namespace {

constexpr int kBurstFrames = 28;
constexpr double kPitX = 32;   // pit centre in the cell (plane 598)
constexpr double kPitY = 170;  // lava surface (plane 468)

// Height of the column above the surface through the burst.
double ColumnHeight(int k) {
  if (k <= 0) return 0;
  if (k <= 7) return 140.0 * std::sin(k / 7.0 * M_PI / 2);
  if (k <= 11) return 140.0 + 6 * std::sin((k - 7) * 1.3);
  if (k <= 20) return 140.0 * std::cos((k - 11) / 9.0 * M_PI / 2);
  return 0;
}

struct Drop {
  double vx, vy;  // cell units per frame
  int born;
};

void PaintDrops(Canvas& c, int k) {
  Rng rng(301);
  for (int i = 0; i < 22; ++i) {
    Drop d{rng.Range(-2.6, 2.6), rng.Range(9, 17), rng.Int(3, 11)};
    double t = k - d.born;
    if (t < 0) continue;
    double x = kPitX + d.vx * t, y = kPitY - 20 - d.vy * t + 0.9 * t * t;
    if (y > kPitY + 4) continue;
    double r = 1.6 - t * 0.05;
    if (r <= 0.5) continue;
    c.Ellipse(x, y, r, r, FireColour(0.85 - t * 0.03));
    c.Line(x, y, x - d.vx * 0.6, y + (d.vy - 1.8 * t) * 0.6, FireColour(0.5), r, 0.5);
  }
}

void PaintColumn(Canvas& c, int k) {
  double h = ColumnHeight(k);
  if (h <= 0) return;
  double falling = k > 11 ? (k - 11) / 9.0 : 0.0;
  FlameStyle s;
  s.cx = kPitX;
  s.base_y = kPitY + 2;
  s.half_w = 11 + 5 * falling;
  s.height = h;
  s.turbulence = 0.28 + 0.3 * falling;
  s.scale = 2.0;
  s.seed = 311;
  PaintFlame(c, s, k, kBurstFrames);
  // A dark crust forming on the outside as it cools.
  c.ForEach(0, 0, c.Width(), c.Height(), [&](int x, int y, Pixel p) {
    if (y > kPitY || std::fabs(x + 0.5 - kPitX) > s.half_w * 1.3) return p;
    double n = Fbm(312, x * 0.25, y * 0.12 + k * 0.7, 3);
    double v = (kPitY - y) / std::max(h, 1.0);
    if (v > 1.05 || n < 0.62 - 0.1 * falling) return p;
    return Luma(p) > 120 ? Mix(p, Rgb(70, 20, 8), 0.5) : p;
  });
}

void LightAround(Canvas& c, int k) {
  double glow = std::min(1.0, ColumnHeight(k) / 80.0);
  if (glow <= 0) return;
  // Light the wall behind the column; confined to the cell so it fades out
  // before the edges and no box shows.
  c.ForEach(0, 0, c.Width(), c.Height(), [&](int x, int y, Pixel p) {
    double dx = (x + 0.5 - kPitX) / 30.0, dy = (y + 0.5 - (kPitY - 60)) / 100.0;
    double f = 1 - dx * dx - dy * dy;
    if (f <= 0) return p;
    return AddRgb(p, Scale(Rgb(90, 36, 6), glow * f * f));
  });
}

void StirSurface(Canvas& c, int k) {
  double stir = std::sin(std::min(k, 24) / 24.0 * M_PI);
  c.ForEach(4, static_cast<int>(kPitY) - 16, 56, 30, [&](int x, int y, Pixel p) {
    double nx = (x + 0.5 - kPitX) / 27.0, ny = (y + 0.5 - kPitY) / 8.0;
    if (nx * nx + ny * ny > 1) return p;
    double f = Fbm(321, x * 0.2 + k * 0.4, y * 0.4, 3);
    return Mix(p, FireColour(0.55 + 0.45 * f), stir * 0.6);
  });
}

}  // namespace

Canvas LavaFrame(const Canvas& backdrop, int k) {
  Canvas under = UnderCell(backdrop, kLava1);
  Canvas cell = under;
  if (k <= 0 || k >= kBurstFrames) return cell;
  LightAround(cell, k);
  StirSurface(cell, k);
  PaintColumn(cell, k);
  PaintDrops(cell, k);
  FadeEdges(cell, under, 3);
  return cell;
}

Canvas MakeLava1(const Canvas& backdrop) {
  return AssembleSheet(10, 2, kLava1.cell_w, kLava1.cell_h,
                       [&](int k) { return LavaFrame(backdrop, k); });
}

Canvas MakeLava2(const Canvas& backdrop) {
  return AssembleSheet(kLava2.cols, 1, kLava2.cell_w, kLava2.cell_h,
                       [&](int k) { return LavaFrame(backdrop, 20 + k); });
}

}  // namespace assetgen::scene1
