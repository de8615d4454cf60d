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

// Molten rock, by how deep inside the shape a pixel is (d < 0 inside).
Pixel Molten(double d, double crust) {
  double heat = std::clamp(-d / 7.0, 0.0, 1.0);
  Pixel p = Mix(Rgb(150, 24, 2), Rgb(255, 128, 12), std::min(1.0, heat * 1.6));
  p = Mix(p, Rgb(255, 236, 140), std::clamp(heat * 1.8 - 0.9, 0.0, 1.0));
  return Mix(p, Rgb(96, 18, 4), crust);
}

// The column: a noisy stem from the pit with a bulging head on top. As it
// falls back the head drops and the stem breaks into gobbets.
void PaintColumn(Canvas& c, int k) {
  double h = ColumnHeight(k);
  if (h <= 0) return;
  double falling = k > 11 ? (k - 11) / 9.0 : 0.0;
  double top = kPitY - h;
  double head_r = 9 + 4 * std::sin(std::min(1.0, h / 140.0) * M_PI / 2) - 3 * falling;
  c.ForEach(0, 0, c.Width(), c.Height(), [&](int x, int y, Pixel p) {
    double px = x + 0.5, py = y + 0.5;
    if (py > kPitY + 3) return p;
    double v = std::clamp((kPitY - py) / std::max(h, 1.0), 0.0, 1.0);
    double sway = 3.0 * std::sin(py * 0.06 + k * 0.5) * v;
    double stem_w = (8.5 - 3.5 * v) * (1 - 0.5 * falling) + 2.0;
    double d_stem = py < top ? 1e9 : std::fabs(px - kPitX - sway) - stem_w;
    double d_head = std::hypot(px - kPitX - sway, py - top) - head_r;
    double n = Fbm(311, px * 0.22, py * 0.09 + k * 0.8, 3);
    double d = std::min(d_stem, d_head) + (n - 0.5) * 6.0;
    // Breaking apart on the way down.
    if (falling > 0 && Fbm(313, px * 0.1, py * 0.07 - k * 1.7, 2) < falling * 0.55) d += 6;
    if (d > 0.5) return p;
    double crust = std::clamp((Fbm(312, px * 0.18, py * 0.1 + k, 3) - 0.66) * 2.5, 0.0, 0.35);
    return Mix(p, Molten(d, crust), std::clamp(0.5 - d, 0.0, 1.0));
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
