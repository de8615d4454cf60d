// Scenes 2 to 5: four 512 x 384 backdrops and their opaque sprite sheets.
//
// No sheet here has a colour key, so each cell starts as the very scenery its
// sprite covers and the sprite's paint fades back to that scenery over the
// cell's outer pixels: a cell's edge equals the backdrop and no box shows.
// Each backdrop is its bare scenery with every sprite's resting cell already
// on it, drawn as the program draws it, so the wiped-in picture matches the
// first frames.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/registry.h"
#include "tools/assetgen/rng.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kW = 512;
constexpr int kH = 384;

// ---------------------------------------------------------------------------
// Small painting helpers shared by the four scenes.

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
struct FlameStyle {
  double height = 14;
  double width = 7;
  double sway = 1.5;
  uint32_t seed = 5;
  double heat = 1.0;
};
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
Canvas FeatherTo(const Canvas& bare, const Canvas& drawn, int band, int inset = 0) {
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

// ---------------------------------------------------------------------------
// Scene 2: a crypt; the zombie stands in an arched alcove at (185, 165).

constexpr int kZombieX = 185, kZombieY = 165;
constexpr double kAlcoveCx = 221, kAlcoveTop = 160, kAlcoveR = 31, kAlcoveSill = 283;

void PaintCryptFloor(Canvas& c) {
  c.ForEach(0, 286, kW, kH - 286, [](int x, int y, Pixel) {
    double depth = y - 246.0;
    double tu = (x - 256.0) / depth * 2.2, tv = 70.0 / depth;
    double fu = tu - std::floor(tu), fv = tv - std::floor(tv);
    double joint = std::min(std::min(fu, 1 - fu) * depth * 0.45, std::min(fv, 1 - fv) * depth * 0.9);
    double slab = Hash01(77, static_cast<int>(std::floor(tu)), static_cast<int>(std::floor(tv)));
    double n = Fbm(31, x * 0.06, y * 0.12, 4);
    Pixel base = Scale(Rgb(60, 62, 56), (0.6 + 0.35 * slab) * (0.7 + 0.5 * n));
    return joint < 1.0 ? Scale(base, 0.45 + 0.5 * joint) : base;
  });
}

void PaintPillar(Canvas& c, int x0, int w) {
  c.ForEach(x0, 0, w, 300, [&](int x, int y, Pixel) {
    double u = (x - x0 + 0.5) / w * 2 - 1;
    double round = std::sqrt(std::max(0.0, 1 - u * u));
    double light = 0.25 + 0.85 * round * (0.8 - 0.35 * u);
    double n = Fbm(41, x * 0.15, y * 0.05, 4);
    bool band = (y % 46) < 2;
    return Scale(Rgb(84, 86, 78), light * (0.75 + 0.4 * n) * (band ? 0.55 : 1.0));
  });
  for (int y : {34, 276}) {
    c.Rect(x0 - 6, y, w + 12, 12, Rgb(78, 80, 72));
    c.Rect(x0 - 6, y, w + 12, 2, Rgb(120, 122, 110));
    c.Rect(x0 - 6, y + 10, w + 12, 2, Rgb(30, 32, 28));
  }
}

void PaintAlcove(Canvas& c) {
  // Stone frame: jambs and a ring of voussoirs round the arch.
  auto ring = [&](int x, int y, double r0, double r1) {
    double dx = x + 0.5 - kAlcoveCx, dy = y + 0.5 - kAlcoveTop;
    double r = std::hypot(dx, dy);
    return dy <= 0 && r >= r0 && r <= r1;
  };
  c.ForEach(170, 110, 103, 180, [&](int x, int y, Pixel p) {
    bool jamb = y > kAlcoveTop && y < kAlcoveSill + 4 &&
                ((x >= 176 && x < kAlcoveCx - kAlcoveR) || (x >= kAlcoveCx + kAlcoveR && x < 266));
    bool arch = ring(x, y, kAlcoveR, kAlcoveR + 12);
    if (!jamb && !arch) return p;
    double ang = std::atan2(y + 0.5 - kAlcoveTop, x + 0.5 - kAlcoveCx);
    int stone = arch ? static_cast<int>(std::floor(ang / (kPi / 7))) : (y - 160) / 22;
    bool joint = arch ? std::fabs(ang / (kPi / 7) - std::round(ang / (kPi / 7))) < 0.05
                      : (y - 160) % 22 == 0;
    double n = Fbm(55, x * 0.2, y * 0.2, 3);
    Pixel s = Scale(Rgb(98, 96, 86), (0.8 + 0.3 * Hash01(56, stone, x < kAlcoveCx)) * (0.75 + 0.45 * n));
    return joint ? Scale(s, 0.4) : s;
  });
  // The deep niche behind the zombie, with a faint grave-light at its back.
  c.ForEach(170, 110, 103, 180, [&](int x, int y, Pixel p) {
    double dx = x + 0.5 - kAlcoveCx, dy = y + 0.5 - kAlcoveTop;
    bool inside = (dy > 0 ? std::fabs(dx) < kAlcoveR : std::hypot(dx, dy) < kAlcoveR) && y < kAlcoveSill;
    if (!inside) return p;
    double n = Fbm(57, x * 0.12, y * 0.12, 3);
    double depth = 1 - SmoothStep(kAlcoveR * 0.4, kAlcoveR, std::fabs(dx));
    Pixel back = Scale(Rgb(34, 40, 36), 0.55 + 0.5 * n);
    return Mix(Scale(back, 0.5), back, depth);
  });
  c.RadialGlow(kAlcoveCx, 200, 40, Rgb(40, 70, 40), 0.8);
  // Sill the zombie stands on.
  c.Rect(172, kAlcoveSill, 98, 7, Rgb(92, 90, 80));
  c.Rect(172, kAlcoveSill, 98, 1, Rgb(130, 128, 114));
  c.Rect(172, kAlcoveSill + 6, 98, 1, Rgb(26, 26, 22));
}

void PaintSarcophagus(Canvas& c) {
  c.Polygon({{96, 306}, {186, 306}, {176, 292}, {110, 292}}, Rgb(72, 70, 62));
  c.ForEach(96, 306, 90, 44, [](int x, int y, Pixel) {
    double n = Fbm(60, x * 0.15, y * 0.15, 3);
    return Scale(Rgb(56, 54, 48), (0.75 + 0.4 * n) * (1.0 - 0.4 * (x - 96) / 90.0));
  });
  for (int i = 0; i < 4; ++i) {  // carved panels
    c.Rect(104 + i * 20, 314, 14, 28, Rgb(30, 30, 26), 0.6);
    c.Rect(104 + i * 20, 341, 14, 1, Rgb(90, 88, 78), 0.6);
  }
  c.Rect(96, 306, 90, 2, Rgb(100, 96, 86));
  c.Rect(96, 348, 90, 2, Rgb(20, 18, 16));
  // Candles on the lid, their light on the stone around them.
  for (double cx : {118.0, 164.0}) {
    c.Rect(static_cast<int>(cx) - 2, 282, 5, 12, Rgb(200, 190, 160));
    c.Rect(static_cast<int>(cx) - 2, 282, 1, 12, Rgb(230, 224, 200));
    PaintFlame(c, cx + 0.5, 282, cx / 50, {7, 3.5, 0.6, static_cast<uint32_t>(cx), 1.1});
    c.RadialGlow(cx + 0.5, 276, 40, Rgb(90, 60, 20), 0.6);
  }
}

void PaintSkulls(Canvas& c) {
  Rng rng(202);
  for (int i = 0; i < 11; ++i) {
    double x = 318 + rng.Range(0, 70), y = 318 - rng.Range(0, 14) + (i > 6 ? -12 : 0);
    Pixel bone = Scale(Rgb(170, 160, 130), rng.Range(0.55, 0.9));
    c.Ellipse(x, y, 8, 7, Rgb(16, 14, 12));
    c.Ellipse(x, y, 7, 6, bone);
    c.Ellipse(x - 2.5, y, 1.8, 2.2, Rgb(14, 12, 10));
    c.Ellipse(x + 2.5, y, 1.8, 2.2, Rgb(14, 12, 10));
    c.Rect(static_cast<int>(x) - 2, static_cast<int>(y) + 4, 5, 2, Scale(bone, 0.6));
  }
}

void PaintChain(Canvas& c, double x, double bottom) {
  for (double y = 0; y < bottom; y += 6) {
    bool face_on = static_cast<int>(y / 6) % 2 == 0;
    if (face_on) {  // a link seen flat: a ring
      c.Ellipse(x, y + 3, 3, 4.5, Rgb(20, 18, 18));
      c.Ellipse(x, y + 3, 2.2, 3.7, Rgb(92, 88, 84));
      c.Ellipse(x, y + 3, 1, 2.4, Rgb(20, 18, 18));
      c.Line(x - 1.6, y + 1.5, x - 1.6, y + 4, Rgb(150, 146, 140), 0.7);
    } else {  // a link edge-on: a bar
      c.Rect(static_cast<int>(x) - 1, static_cast<int>(y) - 1, 3, 9, Rgb(20, 18, 18));
      c.Rect(static_cast<int>(x), static_cast<int>(y), 1, 7, Rgb(110, 106, 100));
    }
  }
  c.Ellipse(x, bottom + 4, 6, 5, Rgb(70, 66, 62));
  c.Ellipse(x, bottom + 4, 4, 3, Rgb(20, 18, 18));
}

void PaintSconce(Canvas& c, double x, double y) {
  c.Rect(static_cast<int>(x) - 6, static_cast<int>(y), 12, 4, Rgb(70, 60, 44));
  c.Polygon({{x - 5, y + 4}, {x + 5, y + 4}, {x + 2, y + 14}, {x - 2, y + 14}}, Rgb(56, 48, 36));
  c.RadialGlow(x, y - 8, 70, Rgb(50, 80, 30), 0.9);
  PaintFlame(c, x, y + 1, x / 90, {16, 8, 1.5, static_cast<uint32_t>(x) + 1, 0.95});
}

void PaintCobweb(Canvas& c, double cx, double cy, double r, double dir) {
  for (int s = 0; s < 5; ++s) {
    double a = dir + s * (kPi / 2) / 4;
    c.Line(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), Rgb(150, 150, 140), 0.6, 0.45);
  }
  for (double rr = r * 0.25; rr < r; rr += r * 0.22)
    for (int s = 0; s < 4; ++s) {
      double a0 = dir + s * (kPi / 2) / 4, a1 = a0 + (kPi / 2) / 4;
      c.Line(cx + rr * std::cos(a0), cy + rr * std::sin(a0), cx + rr * 0.9 * std::cos((a0 + a1) / 2),
             cy + rr * 0.9 * std::sin((a0 + a1) / 2), Rgb(150, 150, 140), 0.5, 0.4);
      c.Line(cx + rr * 0.9 * std::cos((a0 + a1) / 2), cy + rr * 0.9 * std::sin((a0 + a1) / 2),
             cx + rr * std::cos(a1), cy + rr * std::sin(a1), Rgb(150, 150, 140), 0.5, 0.4);
    }
}

Canvas PaintScene2() {
  Canvas c(kW, kH);
  StoneStyle wall;
  wall.block_w = 34;
  wall.block_h = 17;
  wall.base = Rgb(54, 58, 54);
  wall.mortar_colour = Rgb(22, 24, 22);
  wall.seed = 21;
  Stones(c, 0, 0, kW, 290, wall);
  c.ForEach(0, 0, kW, 290, [](int x, int y, Pixel p) {
    double moss = SmoothStep(0.55, 0.8, Fbm(23, x * 0.03, y * 0.05, 4)) * SmoothStep(120, 290, y);
    return Mix(p, Rgb(40, 62, 30), moss * 0.6);
  });
  c.VGradient(0, 286, kW, 4, Rgb(20, 20, 18), Rgb(40, 40, 36));
  PaintCryptFloor(c);
  PaintPillar(c, 40, 40);
  PaintPillar(c, 432, 40);
  PaintAlcove(c);
  PaintChain(c, 130, 150);
  PaintChain(c, 318, 120);
  PaintSconce(c, 140, 182);
  PaintSconce(c, 304, 182);
  PaintSarcophagus(c);
  PaintSkulls(c);
  PaintCobweb(c, 80, 0, 44, 0.0);
  PaintCobweb(c, 432, 0, 44, kPi / 2);
  Vignette(c, 0.8, 0.6);
  return c;
}

const Canvas& Scene2Scenery() {
  static const Canvas c = PaintScene2();
  return c;
}

// Zombie poses: arm angles from straight down, positive away from the body.
struct ArmKey {
  int frame;
  double upper, fore;
};
constexpr ArmKey kSlapArm[] = {{0, 0.18, 0.05}, {2, 0.25, 0.1}, {3, 1.4, 2.0},  {4, 2.3, 2.8},
                               {5, 2.75, 3.05}, {6, 0.35, -0.55}, {7, 0.4, -0.3}, {9, 0.22, 0.05},
                               {24, 0.18, 0.05}};

ArmKey ArmAt(int frame) {
  frame = ((frame % 24) + 24) % 24;
  for (size_t i = 0; i + 1 < std::size(kSlapArm); ++i) {
    const ArmKey &a = kSlapArm[i], &b = kSlapArm[i + 1];
    if (frame >= a.frame && frame < b.frame) {
      double t = SmoothStep(0, 1, static_cast<double>(frame - a.frame) / (b.frame - a.frame));
      return {frame, a.upper + (b.upper - a.upper) * t, a.fore + (b.fore - a.fore) * t};
    }
  }
  return kSlapArm[0];
}

void DrawZombieArm(Canvas& c, double sx, double sy, int side, int frame, Pixel skin) {
  ArmKey k = ArmAt(frame);
  double ex = sx + side * 16 * std::sin(k.upper), ey = sy + 16 * std::cos(k.upper);
  double hx = ex + side * 15 * std::sin(k.fore), hy = ey + 15 * std::cos(k.fore);
  Limb(c, sx, sy, ex, ey, 6, Rgb(74, 62, 50));  // ragged sleeve
  Limb(c, ex, ey, hx, hy, 4.5, skin);
  c.Ellipse(hx, hy, 3.6, 3.6, Rgb(14, 16, 12));
  c.Ellipse(hx, hy, 2.8, 2.8, skin);
  for (int f = -1; f <= 1; ++f)
    c.Line(hx, hy, hx + side * f * 1.6 + (hx - ex) * 0.22, hy + (hy - ey) * 0.22 + 1.5, skin, 1.4);
  if (((frame % 24) + 24) % 24 == 6) {  // the slap lands: splatter and a smack
    Rng rng(660 + side);
    for (int i = 0; i < 9; ++i) {
      double a = rng.Range(-kPi, 0), r = rng.Range(4, 10);
      c.Ellipse(hx + r * std::cos(a), hy + r * std::sin(a) * 0.8, 1.1, 1.1, Rgb(90, 120, 40));
    }
    for (int i = 0; i < 3; ++i) {
      double a = -kPi / 2 + side * (0.5 + i * 0.45);
      c.Line(hx + 6 * std::cos(a), hy + 6 * std::sin(a), hx + 11 * std::cos(a), hy + 11 * std::sin(a),
             Rgb(230, 230, 200), 1.0, 0.8);
    }
  }
}

void DrawZombieHead(Canvas& c, double x, double y, double tilt) {
  Pixel skin = Rgb(118, 134, 96);
  c.Ellipse(x, y, 10, 12, Rgb(14, 16, 12));
  c.Ellipse(x, y, 9, 11, skin);
  c.Ellipse(x - 2.5, y - 3, 5, 6, Scale(skin, 1.15), 0.5);
  // Sunken sockets with a sick yellow glint.
  for (int s : {-1, 1}) {
    double ex = x + s * 3.8 + tilt * 2, ey = y - 1 + s * tilt * 2;
    c.Ellipse(ex, ey, 3, 2.6, Rgb(24, 28, 18));
    c.Ellipse(ex, ey + 0.3, 1.1, 1.1, Rgb(230, 220, 90));
    c.Set(static_cast<int>(ex), static_cast<int>(ey), Rgb(255, 255, 200));
  }
  c.Line(x + tilt * 2, y + 1, x + tilt * 2 - 0.5, y + 4, Scale(skin, 0.6), 1.2);
  // Slack jaw with a few teeth.
  c.Ellipse(x + tilt * 3, y + 7.5, 4.5, 2.8, Rgb(30, 10, 10));
  for (int t = -1; t <= 1; ++t) c.Rect(static_cast<int>(x + tilt * 3) + t * 2, static_cast<int>(y + 5.5), 1, 2, Rgb(200, 190, 140));
  // Patchy hair and a scar.
  for (int i = 0; i < 7; ++i)
    c.Line(x - 7 + i * 2.3, y - 9 - (i % 2), x - 8 + i * 2.5 + (i % 3 - 1), y - 14 + (i % 2) * 2, Rgb(40, 36, 30), 1.2);
  c.Line(x + 4, y - 7, x + 7, y - 2, Rgb(120, 40, 40), 1.0, 0.8);
}

void PaintZombie(Canvas& c, int frame);

// The figure is lit from the sconce on its left: the far side falls into shadow.
void DrawZombie(Canvas& c, int frame) {
  const Canvas bare = c;
  PaintZombie(c, frame);
  double hip = 36 + 1.6 * std::sin(2 * kPi * frame / 24);
  c.ForEach(0, 0, c.Width(), c.Height(), [&](int x, int y, Pixel p) {
    if (p == bare.Get(x, y)) return p;
    double f = 1.12 - 0.5 * SmoothStep(-8, 16, x - hip) - 0.15 * SmoothStep(60, 115, y);
    return Scale(p, f);
  });
}

void PaintZombie(Canvas& c, int frame) {
  double a = 2 * kPi * frame / 24;
  double sway = 1.6 * std::sin(a), tilt = 0.35 * std::sin(a + 1.0), knee = 1.5 * std::sin(a);
  Pixel skin = Rgb(108, 124, 88), cloth = Rgb(78, 64, 52), trousers = Rgb(50, 48, 58);
  double hip = 36 + sway, chest = 36 + sway * 1.3;
  // Legs, shuffling a little from knee to knee.
  Limb(c, hip - 6, 74, 29 + knee, 93, 7, trousers);
  Limb(c, 29 + knee, 93, 28, 111, 6, trousers);
  Limb(c, hip + 6, 74, 43 - knee, 93, 7, trousers);
  Limb(c, 43 - knee, 93, 44, 111, 6, trousers);
  c.Ellipse(26, 113, 5, 2.6, Rgb(30, 26, 22));
  c.Ellipse(46, 113, 5, 2.6, Rgb(30, 26, 22));
  // Torso: a torn shirt over grey ribs.
  std::vector<Point> shirt = {{chest - 14, 40}, {chest + 14, 40}, {hip + 11, 76}, {hip + 6, 72},
                              {hip + 2, 78},    {hip - 3, 72},    {hip - 8, 77},  {hip - 11, 72}};
  std::vector<Point> outline = shirt;
  for (Point& p : outline) p.x += (p.x < hip ? -1 : 1);
  c.Polygon(outline, Rgb(14, 16, 12));
  c.Polygon(shirt, cloth);
  c.Polygon({{chest - 2, 44}, {chest + 8, 46}, {hip + 6, 62}, {hip - 1, 60}}, Scale(skin, 0.8));
  for (int r = 0; r < 3; ++r) c.Line(chest, 49 + r * 4, chest + 6, 50 + r * 4, Rgb(60, 66, 50), 1.0);
  c.Line(chest - 12, 44, hip - 9, 70, Scale(cloth, 1.3), 1.5, 0.6);
  c.Rect(static_cast<int>(hip) - 11, 68, 22, 3, Rgb(36, 26, 18));
  // Head, then the arms over everything (the slap crosses the body).
  double nx = 36 + sway * 1.5;
  Limb(c, nx, 38, nx + tilt * 2, 33, 5, skin);
  DrawZombieHead(c, 36 + sway * 1.6 + tilt * 3, 25, tilt);
  DrawZombieArm(c, chest + 12, 42, 1, frame, skin);
  DrawZombieArm(c, chest - 12, 42, -1, frame - 14, skin);
}

// ---------------------------------------------------------------------------
// Scene 3: a cavern over a chasm, a slit of night sky at (97, 66), two
// floating platforms and two wall torches.

constexpr int kSkyX = 97, kSkyY = 66, kTorch1X = 323, kTorch1Y = 127, kTorch2X = 465,
              kTorch2Y = 143;

// How much of a pixel (scene coordinates) lies inside the sky slit.
double SlitCoverage(int x, int y) {
  double t = (y + 0.5 - 70) / 78.0;
  if (t <= 0 || t >= 1) return 0;
  double cx = 111 + 2.2 * std::sin(y * 0.11) + 1.2 * std::sin(y * 0.37);
  double hw = 10.5 * std::pow(std::sin(kPi * t), 0.55) - 1.3 * ValueNoise(303, 0, y * 0.4);
  return Clamp01(hw - std::fabs(x + 0.5 - cx) + 0.5);
}

bool InChasm(int x, int y) {
  double edge = 178 + 14 * std::sin(y * 0.05) + 10 * Fbm(301, 0, y * 0.04, 3);
  return y > 228 + 6 * std::sin(x * 0.05) && x > edge;
}

void PaintStalactites(Canvas& c) {
  Rng rng(310);
  for (int i = 0; i < 26; ++i) {
    double x = rng.Range(0, kW), w = rng.Range(6, 18), h = rng.Range(14, 52);
    if (x > 88 && x < 134) continue;  // keep the sky slit clear
    Pixel rock = Scale(Rgb(70, 56, 60), rng.Range(0.7, 1.1));
    c.Polygon({{x - w, 0}, {x + w, 0}, {x + w * 0.2, h}, {x - w * 0.1, h * 0.96}}, rock);
    c.Line(x - w * 0.6, 0, x - w * 0.05, h * 0.9, Scale(rock, 1.4), 1.2, 0.6);
  }
}

void PaintTorchBracket(Canvas& c, int x, int top) {
  double y = top;
  // The torch head sits 16 rows below the top of its flame cell.
  double cx = x + 5.5;
  c.Line(cx, y + 18, cx - 1, y + 36, Rgb(70, 44, 24), 3.0);
  c.Line(cx - 0.6, y + 18, cx - 1.4, y + 36, Rgb(110, 72, 40), 1.0);
  c.Polygon({{cx - 4, y + 15}, {cx + 4, y + 15}, {cx + 2.5, y + 20}, {cx - 2.5, y + 20}}, Rgb(60, 56, 60));
  c.Rect(static_cast<int>(cx) - 4, top + 15, 8, 1, Rgb(110, 104, 110));
  c.Rect(static_cast<int>(cx) - 7, top + 27, 14, 3, Rgb(46, 44, 48));
  c.RadialGlow(cx, y + 8, 44, Rgb(120, 70, 20), 0.85);
}

// Copies the patch round the first torch over the second, so one flame cell
// serves both: the second torch reads its cell one pixel row lower.
void CloneTorchPatch(Canvas& c) {
  const Canvas src = c;
  int dx = kTorch2X - kTorch1X, dy = kTorch2Y - 1 - kTorch1Y;
  c.ForEach(kTorch2X - 10, kTorch2Y - 12, 31, 44, [&](int x, int y, Pixel p) {
    int ox = x - kTorch2X, oy = y - kTorch2Y;
    double d = std::max({-1.0 - ox, ox - 11.0, -1.0 - oy, oy - 18.0, 0.0});
    double w = 1 - SmoothStep(0, 8, d);
    return Mix(p, src.Get(x - dx, y - dy), w);
  });
}

Canvas PaintScene3() {
  Canvas c(kW, kH);
  // The far wall, cool and dim; the near ledge on the left, warm and lit.
  RockFill(c, 0, 0, kW, kH, Rgb(58, 50, 62), 300, 0.03);
  c.ForEach(0, 200, kW, kH - 200, [](int x, int y, Pixel p) {
    double lip = 246 + 8 * std::sin(x * 0.035) + 4 * Fbm(306, x * 0.05, 0, 2);
    if (y < lip || InChasm(x, y)) return p;
    Pixel ground = RockAt(307, x, y, Rgb(104, 80, 70), 0.045);
    if (y < lip + 3) return Mix(ground, Rgb(200, 120, 70), 0.5);  // lit by the lava below
    return ground;
  });
  // The chasm: ridges fading into the depth over a river of lava.
  c.ForEach(0, 0, kW, kH, [](int x, int y, Pixel p) {
    if (!InChasm(x, y)) return p;
    double d = SmoothStep(228, kH, y);
    double fog = Fbm(305, x * 0.02, y * 0.05, 3);
    Pixel deep = Mix(Rgb(8, 5, 8), Rgb(90, 22, 8), d * d * (0.7 + 0.5 * fog));
    for (int layer = 0; layer < 2; ++layer) {
      double ridge = 300 + layer * 34 + 14 * Fbm(308 + layer, x * 0.02, 0, 3) - 10;
      if (y > ridge) deep = Mix(Rgb(10, 6, 8), Rgb(50, 14, 8), (y - ridge) / 60.0 + layer * 0.2);
    }
    double river = 372 + 5 * std::sin(x * 0.03);
    if (y > river) deep = FireColour(0.28 + 0.4 * Fbm(309, x * 0.08, y * 0.3, 3));
    else deep = AddRgb(deep, Scale(Rgb(120, 40, 8), SmoothStep(river - 30, river, y) * 0.6));
    return Mix(deep, Scale(p, 0.25), 0.25 * (1 - d));
  });
  // A rock column behind the first torch, and the right-hand wall.
  c.ForEach(300, 0, 56, kH, [](int x, int y, Pixel p) {
    double u = (x - 300 + 0.5) / 56 * 2 - 1 + 0.1 * std::sin(y * 0.04);
    if (std::fabs(u) > 1) return p;
    Pixel rock = RockAt(320, x, y, Rgb(92, 72, 70), 0.05);
    double round = std::sqrt(1 - u * u);
    Pixel shaded = Scale(rock, 0.2 + 0.95 * round * (0.95 - 0.4 * u));
    return Mix(shaded, Rgb(40, 10, 6), 0.4 * SmoothStep(250, 384, y));
  });
  c.ForEach(444, 0, kW - 444, 232, [](int x, int y, Pixel p) {
    double edge = 452 + 8 * std::sin(y * 0.07);
    return x < edge ? p : Scale(RockAt(330, x, y, Rgb(84, 66, 66), 0.05), 1.05);
  });
  PaintStalactites(c);
  // Rim light round the slit, then the slit's dark throat (the sky is a sprite).
  c.ForEach(kSkyX - 6, kSkyY - 4, 40, 94, [](int x, int y, Pixel p) {
    double near = 0;
    for (int k = -3; k <= 3; ++k) near = std::max(near, SlitCoverage(x + k, y) * (1 - std::abs(k) / 4.0));
    Pixel lit = Mix(p, Rgb(110, 110, 150), 0.45 * near);
    return Mix(lit, Rgb(12, 12, 30), SlitCoverage(x, y));
  });
  c.RadialGlow(111, 150, 60, Rgb(40, 44, 80), 0.8);  // moonlight spilling from the slit
  PaintTorchBracket(c, kTorch1X, kTorch1Y);
  PaintTorchBracket(c, kTorch2X, kTorch2Y - 1);
  CloneTorchPatch(c);
  c.RadialGlow(260, 384, 160, Rgb(60, 14, 4), 0.8);
  Vignette(c, 0.7, 0.35);
  return c;
}

const Canvas& Scene3Scenery() {
  static const Canvas c = PaintScene3();
  return c;
}

// Sky cell n (row-major over 22 x 3) shows step `pos` of the 65-step loop;
// cell (0, 1) is never shown, so it repeats its neighbour.
int SkyStep(int n) { return n <= 21 ? n : (n == 22 ? 21 : n - 1); }

Pixel SkyAt(int x, int y, int step) {
  double t = static_cast<double>(y - kSkyY) / 85;
  Pixel sky = Mix(Rgb(14, 16, 52), Rgb(70, 40, 86), t);
  if (Hash01(340, x, y) > 0.985) sky = Mix(sky, Rgb(230, 230, 255), 0.6 + 0.4 * Hash01(341, x, y));
  // Clouds drift one 64-pixel period per loop, so the last step meets the first.
  double shift = step * 64.0 / 65.0;
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0, period = 4; o < 3; ++o, period *= 2) {
    sum += amp * PeriodicNoise(350 + o, (x + shift) / 64.0 * period, y / 16.0 * (1 << o), period);
    norm += amp;
    amp *= 0.5;
  }
  double cloud = SmoothStep(0.38, 0.68, sum / norm);
  double flash = step == 40 ? 1.0 : (step == 41 ? 0.45 : (step == 43 ? 0.6 : (step == 44 ? 0.2 : 0.0)));
  Pixel lit = Mix(Rgb(112, 106, 146), Rgb(230, 230, 255), flash);
  return AddRgb(Mix(sky, lit, cloud * 0.85), Scale(Rgb(60, 60, 90), flash));
}

void DrawSc3Sky(Canvas& c, int n) {
  int step = SkyStep(n);
  c.ForEach(0, 0, c.Width(), c.Height(), [&](int x, int y, Pixel p) {
    double cov = SlitCoverage(x + kSkyX, y + kSkyY);
    return cov > 0 ? Mix(p, SkyAt(x + kSkyX, y + kSkyY, step), cov) : p;
  });
  if (step == 40 || step == 43) {  // a distant bolt crossing the slit
    Rng rng(360 + step);
    double x = 6 + rng.Range(0, 14), y = 8;
    while (y < 70) {
      double nx = std::clamp(x + rng.Range(-4, 4), 5.0, 22.0), ny = y + rng.Range(5, 10);
      c.Line(x, y, nx, ny, Rgb(240, 240, 255), 1.0, 0.9);
      x = nx, y = ny;
    }
  }
}

// Platform height for frame 0 (lowest) to 11 (highest), easing at the ends.
double PlatformLift(int frame) { return (1 - std::cos(kPi * frame / 11.0)) / 2; }

void DrawPlatform(Canvas& c, double top, double cx, double half_w, uint32_t seed) {
  c.RadialGlow(cx, top + 26, half_w * 0.7, Rgb(30, 60, 120), 0.9);
  Rng rng(seed);
  std::vector<Point> under = {{cx - half_w, top + 10}};
  for (int i = 1; i < 8; ++i) {
    double x = cx - half_w + i * half_w / 4;
    under.push_back({x, top + 14 + rng.Range(6, 12) * std::sin(kPi * i / 8)});
  }
  under.push_back({cx + half_w, top + 10});
  under.push_back({cx + half_w, top + 5});
  under.push_back({cx - half_w, top + 5});
  c.Polygon(under, Rgb(44, 36, 40));
  c.ForEach(static_cast<int>(cx - half_w), static_cast<int>(top), static_cast<int>(2 * half_w) + 1, 30,
            [&](int x, int y, Pixel p) {
              double ty = y - top;
              if (ty < 0) return p;
              if (ty < 6) {  // the walkable top, lit from above
                double u = (x - cx) / half_w;
                if (std::fabs(u) > 1 - 0.1 * (6 - ty) / 6) return p;
                return Scale(RockAt(seed, x, static_cast<int>(y - top), Rgb(130, 110, 104), 0.09), 1.1 - ty * 0.04);
              }
              if (p == Rgb(44, 36, 40)) return Scale(RockAt(seed + 1, x, static_cast<int>(ty), Rgb(70, 58, 62), 0.1), 0.9);
              return p;
            });
  // Glowing runes along the front face.
  for (int i = 0; i < 5; ++i) {
    double x = cx - half_w * 0.6 + i * half_w * 0.3;
    c.Line(x - 2, top + 8, x + 2, top + 11, Rgb(120, 200, 255), 1.0, 0.9);
    c.Line(x + 2, top + 8, x - 1, top + 11, Rgb(120, 200, 255), 1.0, 0.7);
  }
}

void DrawSc3LeftPlat(Canvas& c, int frame) {
  DrawPlatform(c, 44 - 36 * PlatformLift(frame), 71.5, 58, 370);
}
void DrawSc3RightPlat(Canvas& c, int frame) {
  // Moves against the left one, so one rises while the other sinks.
  DrawPlatform(c, 8 + 72 * PlatformLift(frame), 56.5, 44, 380);
}

void DrawSc3Torch(Canvas& c, int frame) {
  FlameStyle f{12.5, 7.5, 1.2, 390, 1.0};
  c.RadialGlow(5.5, 10, 7, Rgb(80, 40, 10), 0.6);
  PaintFlame(c, 5.5, 16.5, frame / 12.0, f);
}

// ---------------------------------------------------------------------------
// Scene 4: a machine room; a plasma tube at (251, 77) and a pulse monitor at
// (156, 85), read 35 pixels wide and stretched to 36.

constexpr int kTubeX = 251, kTubeY = 77, kScopeX = 156, kScopeY = 85;

void PaintPlates(Canvas& c) {
  c.ForEach(0, 0, kW, 300, [](int x, int y, Pixel) {
    int px = x % 64, py = y % 48;
    double streak = Fbm(401, x * 0.5, y * 0.02, 3);
    double n = Fbm(402, x * 0.08, y * 0.08, 3);
    double plate = 0.8 + 0.3 * Hash01(403, x / 64, y / 48);
    Pixel p = Scale(Rgb(58, 66, 76), plate * (0.75 + 0.4 * n));
    p = Mix(p, Rgb(90, 56, 30), SmoothStep(0.6, 0.8, streak) * 0.5);
    if (px == 0 || py == 0) return Scale(p, 0.45);
    if (px == 1 || py == 1) return Scale(p, 1.35);
    bool rivet = (px == 5 || px == 58) && (py == 5 || py == 42);
    return rivet ? Rgb(140, 146, 150) : p;
  });
}

void PaintPipe(Canvas& c, int x0, int y0, int x1, int y1, int r, Pixel col) {
  bool horiz = y0 == y1;
  for (int k = -r; k <= r; ++k) {
    double u = static_cast<double>(k) / r;
    Pixel p = Scale(col, 0.35 + 0.9 * std::sqrt(1 - u * u) * (1 - 0.35 * u));
    if (horiz) c.Rect(x0, y0 + k, x1 - x0, 1, p);
    else c.Rect(x0 + k, y0, 1, y1 - y0, p);
  }
  for (int t = horiz ? x0 + 30 : y0 + 30; t < (horiz ? x1 : y1); t += 70) {
    if (horiz) c.Rect(t, y0 - r - 2, 5, 2 * r + 5, Scale(col, 0.8));
    else c.Rect(x0 - r - 2, t, 2 * r + 5, 5, Scale(col, 0.8));
  }
}

void PaintGear(Canvas& c, double cx, double cy, double r) {
  c.ForEach(static_cast<int>(cx - r - 8), static_cast<int>(cy - r - 8), static_cast<int>(2 * r + 17),
            static_cast<int>(2 * r + 17), [&](int x, int y, Pixel p) {
              double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::hypot(dx, dy);
              double a = std::atan2(dy, dx);
              double tooth = std::cos(a * 14) > 0.2 ? 7 : 0;
              if (d > r + tooth) return p;
              if (d < r * 0.22) return Rgb(30, 32, 36);
              bool spoke = d < r * 0.75 && std::fabs(std::sin(a * 3)) > 0.35;
              if (spoke && d > r * 0.3) return Scale(p, 0.5);
              return Scale(Rgb(100, 92, 70), 0.6 + 0.5 * (1 - (dx + dy) / (2 * r + 14)) * 0.8);
            });
}

void PaintConsole(Canvas& c) {
  c.Rect(120, 70, 86, 230, Rgb(40, 46, 52));
  c.Rect(120, 70, 86, 2, Rgb(90, 100, 110));
  c.Rect(120, 70, 2, 230, Rgb(80, 90, 100));
  c.Rect(204, 70, 2, 230, Rgb(20, 22, 26));
  // The monitor's bezel round the sprite's screen.
  c.Rect(148, 78, 52, 39, Rgb(24, 26, 28));
  c.Rect(151, 81, 46, 33, Rgb(10, 12, 12));
  c.ForEach(kScopeX, kScopeY, 36, 24, [](int, int y, Pixel) {
    return (y - kScopeY) % 3 == 0 ? Rgb(6, 26, 12) : Rgb(10, 36, 18);
  });
  static const Pixel kLamps[] = {Rgb(200, 40, 30), Rgb(40, 180, 60), Rgb(220, 170, 30), Rgb(40, 120, 220)};
  for (int i = 0; i < 8; ++i) {
    int x = 132 + (i % 4) * 18, y = 140 + (i / 4) * 18;
    c.Circle(x, y, 4, Rgb(14, 14, 16));
    c.Circle(x, y, 3, Scale(kLamps[i % 4], i == 2 || i == 5 ? 0.35 : 1.0));
    if (i != 2 && i != 5) c.RadialGlow(x, y, 9, Scale(kLamps[i % 4], 0.5), 0.6);
  }
  for (int i = 0; i < 4; ++i) {  // levers
    int x = 134 + i * 18;
    c.Rect(x - 3, 200, 7, 30, Rgb(24, 26, 30));
    c.Line(x, 215, x + (i % 2 ? 5 : -5), 196, Rgb(150, 150, 150), 2.0);
    c.Circle(x + (i % 2 ? 5 : -5), 195, 3, Rgb(190, 40, 30));
  }
}

void PaintGenerator(Canvas& c) {
  c.ForEach(214, 120, 100, 180, [](int x, int y, Pixel) {
    double u = (x - 214 + 0.5) / 100 * 2 - 1;
    double light = 0.35 + 0.75 * std::sqrt(std::max(0.0, 1 - u * u)) * (1 - 0.3 * u);
    return Scale(Rgb(70, 76, 84), light * (0.85 + 0.25 * Fbm(410, x * 0.1, y * 0.1, 2)) *
                                      ((y - 120) % 30 < 2 ? 0.6 : 1.0));
  });
  // Furnace grill with a hot glow behind it.
  c.Rect(232, 210, 64, 46, Rgb(30, 10, 4));
  c.ForEach(234, 212, 60, 42, [](int x, int y, Pixel) {
    double h = Fbm(411, x * 0.15, y * 0.2, 3);
    return FireColour(0.35 + 0.45 * h - 0.15 * (254 - y) / 42.0);
  });
  for (int x = 236; x < 296; x += 8) c.Rect(x, 210, 3, 46, Rgb(36, 34, 36));
  c.RadialGlow(264, 232, 90, Rgb(110, 50, 10), 0.9);
  // The tube's caps and glass above the generator.
  c.Rect(kTubeX - 3, kTubeY - 6, 27, 7, Rgb(150, 120, 60));
  c.Rect(kTubeX - 3, kTubeY + 37, 27, 9, Rgb(150, 120, 60));
  c.Rect(kTubeX - 3, kTubeY - 6, 27, 1, Rgb(210, 180, 110));
  c.Rect(kTubeX + 6, kTubeY + 46, 9, 74, Rgb(60, 66, 74));
  c.Rect(kTubeX + 2, kTubeY, 17, 37, Rgb(16, 30, 36));
}

void PaintFloorGrate(Canvas& c) {
  c.ForEach(0, 300, kW, kH - 300, [](int x, int y, Pixel) {
    bool bar = ((x + y) % 8 < 2) || ((x - y + 800) % 8 < 2);
    return bar ? Rgb(64, 68, 74) : Rgb(20, 22, 26);
  });
  c.ForEach(0, 294, kW, 8, [](int x, int y, Pixel) {
    return ((x + y) / 8) % 2 ? Rgb(210, 170, 30) : Rgb(20, 20, 20);
  });
}

Canvas PaintScene4() {
  Canvas c(kW, kH);
  PaintPlates(c);
  PaintFloorGrate(c);
  PaintPipe(c, 0, 26, kW, 26, 7, Rgb(110, 90, 60));
  PaintPipe(c, 0, 50, kW, 50, 4, Rgb(90, 100, 110));
  PaintPipe(c, 30, 0, 30, 300, 6, Rgb(90, 100, 110));
  PaintPipe(c, 486, 0, 486, 300, 8, Rgb(110, 90, 60));
  PaintGear(c, 400, 180, 56);
  PaintGear(c, 460, 250, 30);
  PaintConsole(c);
  PaintGenerator(c);
  // Alarm lamp, dark until the alarm sounds.
  c.Ellipse(360, 72, 14, 10, Rgb(90, 20, 18));
  c.Ellipse(356, 68, 5, 3, Rgb(160, 80, 70));
  c.Rect(344, 80, 32, 6, Rgb(40, 40, 44));
  Vignette(c, 0.6, 0.4);
  return c;
}

const Canvas& Scene4Scenery() {
  static const Canvas c = PaintScene4();
  return c;
}

void DrawSc4Tube(Canvas& c, int frame) {
  double phase = frame / 10.0, a = 2 * kPi * phase;
  double pulse = 0.75 + 0.25 * std::sin(a);
  c.ForEach(3, 1, 15, 36, [&](int x, int y, Pixel p) {
    double col = 10.5 + 2.5 * std::sin(y * 0.35 - a);
    double d = std::fabs(x + 0.5 - col);
    double glow = std::exp(-d * d / 5.0) * pulse;
    Pixel liquid = Mix(Rgb(10, 50, 50), Rgb(40, 160, 140), 0.4 + 0.3 * std::sin(y * 0.2 + a));
    return AddRgb(Mix(p, liquid, 0.7), Scale(Rgb(120, 255, 220), glow));
  });
  for (int i = 0; i < 4; ++i) {  // bubbles rising one quarter-loop apart
    double t = std::fmod(phase + i / 4.0, 1.0);
    double by = 34 - t * 32, bx = 10.5 + 4 * std::sin(t * 6 + i * 1.7);
    c.Circle(bx, by, 1.3 + 0.4 * (i % 2), Rgb(200, 255, 240), 0.8);
  }
  c.Line(5, 2, 5, 35, Rgb(200, 230, 230), 1.0, 0.35);  // the glass's highlight
}

void DrawSc4Scope(Canvas& c, int frame) {
  double spike = frame == 0 ? 10 : 24;
  double prev_y = 12;
  for (int x = 3; x <= 32; ++x) {
    double d = x - spike;
    double y = 13 - 9 * std::exp(-d * d / 1.2) + 4 * std::exp(-(d - 2.2) * (d - 2.2) / 0.8) -
               1.5 * std::exp(-(d + 5) * (d + 5) / 4);
    c.Line(x - 1, prev_y, x, y, Rgb(120, 255, 140), 1.1);
    prev_y = y;
  }
  c.RadialGlow(spike, 8, 8, Rgb(40, 120, 50), 0.7);
}

// ---------------------------------------------------------------------------
// Scene 5: a chamber with a chained beast at (68, 80), a cauldron bubbling at
// (391, 247) and sparks from its fire at (391, 336).

constexpr int kBeastX = 68, kBeastY = 80, kBrewX = 391, kBrewY = 247, kSparkX = 391, kSparkY = 336;

void PaintChamber(Canvas& c) {
  StoneStyle wall;
  wall.block_w = 40;
  wall.block_h = 22;
  wall.base = Rgb(62, 42, 38);
  wall.mortar_colour = Rgb(24, 14, 12);
  wall.seed = 51;
  Stones(c, 0, 0, kW, 300, wall);
  c.ForEach(0, 296, kW, kH - 296, [](int x, int y, Pixel) {
    double depth = y - 260.0;
    double tu = (x - 256.0) / depth * 1.8, tv = 60.0 / depth;
    double fu = tu - std::floor(tu), fv = tv - std::floor(tv);
    double joint = std::min(std::min(fu, 1 - fu) * depth * 0.5, std::min(fv, 1 - fv) * depth);
    Pixel base = Scale(Rgb(62, 46, 42), 0.6 + 0.5 * Fbm(501, x * 0.05, y * 0.1, 4));
    double hot = SmoothStep(0.45, 0.7, Fbm(502, x * 0.03, y * 0.06, 3));
    if (joint < 1.2) return Mix(Mix(Scale(base, 0.4), FireColour(0.5), hot), base, joint / 1.2);
    return base;
  });
  // The beast's alcove: a tall dark arch on the left.
  c.ForEach(36, 40, 210, 262, [](int x, int y, Pixel p) {
    double dx = x + 0.5 - 144, dy = y + 0.5 - 130;
    bool inside = dy > 0 ? std::fabs(dx) < 100 : std::hypot(dx / 100, dy / 86) < 1;
    if (!inside) return p;
    double n = Fbm(503, x * 0.05, y * 0.05, 3);
    return Scale(Rgb(40, 26, 24), 0.5 + 0.5 * n);
  });
  c.RadialGlow(144, 300, 130, Rgb(90, 30, 8), 0.8);
}

// The beast's muscles as a height field of rounded lumps; shading the flat
// paint by its slope gives it bulk, lit from the lava below and the front.
struct Bump {
  double cx, cy, rx, ry, h;
};
constexpr Bump kBeastBumps[] = {
    {144, 190, 50, 44, 30}, {102, 166, 25, 18, 22}, {186, 166, 25, 18, 22}, {130, 180, 16, 12, 34},
    {158, 180, 16, 12, 34}, {144, 126, 26, 24, 36}, {144, 142, 15, 10, 44}, {144, 114, 20, 5, 40},
    {136, 206, 8, 6, 32},   {152, 206, 8, 6, 32},   {136, 220, 8, 6, 31},  {152, 220, 8, 6, 31}};

double BeastHeight(double x, double y) {
  double h = -1;
  for (const Bump& b : kBeastBumps) {
    double dx = (x - b.cx) / b.rx, dy = (y - b.cy) / b.ry, d2 = dx * dx + dy * dy;
    if (d2 < 1) h = std::max(h, b.h * std::sqrt(1 - d2) * 0.6 + b.h * 0.4);
  }
  return h;
}

void ShadeBeast(Canvas& c) {
  c.ForEach(90, 98, 120, 140, [](int x, int y, Pixel p) {
    double h = BeastHeight(x + 0.5, y + 0.5);
    if (h < 0) return p;
    double gx = (BeastHeight(x + 1.5, y + 0.5) - BeastHeight(x - 0.5, y + 0.5)) / 2;
    double gy = (BeastHeight(x + 0.5, y + 1.5) - BeastHeight(x + 0.5, y - 0.5)) / 2;
    gx = std::clamp(gx, -3.0, 3.0), gy = std::clamp(gy, -3.0, 3.0);
    double front = 0.55 + 0.12 * (-gx * 0.6 - gy * 0.8);
    double from_below = std::max(0.0, gy) * 0.35;
    Pixel lit = Scale(p, std::clamp(front, 0.25, 1.3));
    return AddRgb(lit, Scale(Rgb(160, 60, 10), std::min(from_below, 0.7)));
  });
}

void PaintBeast(Canvas& c) {
  Pixel hide = Rgb(112, 42, 32), dark = Rgb(60, 20, 16), line = Rgb(16, 6, 4);
  // Arms hang down to clawed hands on the floor; shackles chain them to the wall.
  for (int s : {-1, 1}) {
    double sx = 144 + s * 44;
    Limb(c, sx, 168, sx + s * 16, 232, 22, dark);
    Limb(c, sx + s * 16, 232, sx + s * 10, 286, 17, dark);
    for (int k = -2; k <= 2; ++k)
      c.Line(sx + s * 10 + k * 4, 288, sx + s * 10 + k * 5.5, 298, Rgb(200, 190, 160), 2.0);
    c.Rect(static_cast<int>(sx + s * 10) - 10, 262, 20, 7, Rgb(70, 70, 74));
    for (double t = 0; t < 1; t += 0.08)
      c.Ellipse(sx + s * 10 + s * t * 60, 265 - t * 90 + 30 * t * t, 2.2, 2.8, Rgb(80, 80, 86));
  }
  // Body: chest and shoulders.
  c.Ellipse(144, 190, 52, 46, line);
  c.Ellipse(144, 190, 50, 44, hide);
  for (int s : {-1, 1}) {
    c.Ellipse(144 + s * 42, 166, 27, 20, line);
    c.Ellipse(144 + s * 42, 166, 25, 18, hide);
    c.Ellipse(144 + s * 14, 178, 14, 10, Scale(hide, 1.2), 0.7);
  }
  for (int r = 0; r < 3; ++r) c.Line(128, 200 + r * 9, 160, 200 + r * 9, Scale(hide, 0.7), 2.0, 0.7);
  // Horns sweeping up and out.
  for (int s : {-1, 1}) {
    std::vector<Point> horn;
    for (double t = 0; t <= 1.0001; t += 0.1)
      horn.push_back({144 + s * (18 + 30 * t + 4 * std::sin(t * 3)), 110 - 30 * t + 12 * t * t * t - 6});
    for (double t = 1; t >= -0.0001; t -= 0.1)
      horn.push_back({144 + s * (18 + 30 * t), 110 - 30 * t + 12 * t * t * t + 6 * (1 - t)});
    c.Polygon(horn, Rgb(200, 186, 150));
    for (double t = 0.1; t < 1; t += 0.15)
      c.Line(144 + s * (18 + 30 * t), 104 - 30 * t, 144 + s * (18 + 30 * t), 110 - 30 * t + 4 * (1 - t),
             Rgb(120, 104, 80), 1.0);
  }
  // Head, brow, snout and fangs.
  c.Ellipse(144, 126, 28, 26, line);
  c.Ellipse(144, 126, 26, 24, hide);
  c.Polygon({{118, 114}, {170, 114}, {160, 122}, {128, 122}}, dark);
  c.Ellipse(144, 142, 15, 10, Scale(hide, 0.85));
  c.Ellipse(139, 140, 2.2, 1.6, line);
  c.Ellipse(149, 140, 2.2, 1.6, line);
  c.Ellipse(144, 149, 11, 3.5, Rgb(30, 6, 4));
  for (int s : {-1, 1}) c.Polygon({{144 + s * 8.0, 147}, {144 + s * 5.0, 147}, {144 + s * 6.5, 155}}, Rgb(230, 220, 190));
  c.Ellipse(134, 121, 4.5, 3, Rgb(40, 8, 0));
  c.Ellipse(154, 121, 4.5, 3, Rgb(40, 8, 0));
  ShadeBeast(c);
}

void PaintCauldron(Canvas& c) {
  // Coals under it (the sparks fly from them), then the pot, then its mouth.
  c.ForEach(395, 338, 64, 20, [](int x, int y, Pixel p) {
    double dx = (x - 426.5) / 32, dy = (y - 350.0) / 8;
    if (dx * dx + dy * dy > 1) return p;
    return FireColour(0.25 + 0.5 * Fbm(510, x * 0.3, y * 0.3, 3) * (1 - dy * 0.3));
  });
  c.RadialGlow(426, 345, 60, Rgb(120, 50, 10), 0.9);
  for (int s : {-1, 1}) c.Line(426 + s * 28, 318, 426 + s * 34, 342, Rgb(20, 18, 18), 4.0);
  c.Ellipse(426.5, 306, 42, 32, Rgb(8, 8, 10));
  c.ForEach(384, 282, 86, 58, [](int x, int y, Pixel p) {
    double dx = (x + 0.5 - 426.5) / 41, dy = (y + 0.5 - 306) / 31;
    double d = dx * dx + dy * dy;
    if (d > 1 || y < 287) return p;
    double light = 0.3 + 0.7 * std::max(0.0, -dx * 0.5 - dy * 0.5 + 0.4) + 0.5 * std::max(0.0, dy);
    return AddRgb(Scale(Rgb(50, 50, 56), light), Scale(Rgb(90, 40, 10), std::max(0.0, dy)));
  });
  c.Ellipse(426.5, 286, 37, 8, Rgb(30, 30, 34));
  c.Ellipse(426.5, 286, 34, 6, Rgb(20, 60, 20));
}

Canvas PaintScene5() {
  Canvas c(kW, kH);
  PaintChamber(c);
  PaintBeast(c);
  PaintCauldron(c);
  for (double x : {290.0, 480.0}) {  // braziers on the back wall
    c.Rect(static_cast<int>(x) - 8, 170, 16, 6, Rgb(60, 50, 40));
    c.Rect(static_cast<int>(x) - 2, 176, 4, 40, Rgb(50, 40, 30));
    c.RadialGlow(x, 160, 60, Rgb(100, 50, 10), 0.9);
    PaintFlame(c, x, 171, x / 100, {22, 12, 2, static_cast<uint32_t>(x), 1.0});
  }
  Vignette(c, 0.75, 0.5);
  return c;
}

const Canvas& Scene5Scenery() {
  static const Canvas c = PaintScene5();
  return c;
}

// The beast breathes: its chest and head rise and widen a little, the warp
// fading to nothing well inside the cell so its edge stays put.
void DrawSc5Beast(Canvas& c, int frame) {
  const Canvas bare = c;
  static const double kBreath[4] = {0.0, 0.55, 1.0, 0.45};  // in, held, out
  double s = kBreath[((frame % 4) + 4) % 4] * 2 - 1;
  int w = c.Width(), h = c.Height();
  c.ForEach(0, 0, w, h, [&](int x, int y, Pixel) {
    double edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
    double k = SmoothStep(4, 22, edge) * SmoothStep(124, 40, y);
    double dx = s * 2.0 * (x - 76.0) / 76.0 * k, dy = -s * 2.2 * k;
    return Sample(bare, x - dx, y - dy);
  });
  double glow = 0.55 + 0.35 * (s + 1) / 2;
  double eye_y = 121 - kBeastY - s * 2.2;
  for (double ex : {134.0, 154.0}) {
    c.Ellipse(ex - kBeastX, eye_y, 3.5, 2.2, Rgb(255, 120, 20), glow);
    c.Ellipse(ex - kBeastX, eye_y, 1.4, 1.2, Rgb(255, 240, 160), glow);
    c.RadialGlow(ex - kBeastX, eye_y, 10, Rgb(160, 40, 0), glow * 0.6);
  }
  if (frame == 3) {  // breathing out: smoke from the nostrils
    for (int sd : {-1, 1})
      for (int i = 0; i < 3; ++i)
        c.Circle(144 - kBeastX + sd * (5 + i * 3), 64 + i * 2.5, 2 + i, Rgb(120, 110, 110), 0.3 - i * 0.07);
  }
}

void DrawSc5Brew(Canvas& c, int frame) {
  double phase = frame / 11.0;
  double mx = 426.5 - kBrewX, my = 286 - kBrewY;
  c.ForEach(0, 0, c.Width(), c.Height(), [&](int x, int y, Pixel p) {
    double dx = (x + 0.5 - mx) / 34, dy = (y + 0.5 - my) / 6;
    if (dx * dx + dy * dy > 1) return p;
    double swirl = PeriodicNoise(520, x * 0.2 + phase * 8, y * 0.5, 8 + static_cast<int>(x * 0.2) * 0);
    return Mix(Rgb(30, 110, 20), Rgb(120, 230, 60), 0.3 + 0.5 * swirl);
  });
  for (int i = 0; i < 5; ++i) {  // bubbles swelling and bursting in turn
    double t = std::fmod(phase + i / 5.0, 1.0);
    double bx = mx - 24 + i * 12 + 3 * std::sin(i * 2.1), by = my - 1 + (i % 2) * 2;
    if (t < 0.75)
      c.Circle(bx, by - t * 2, 1 + t * 3.5, Rgb(150, 250, 90), 0.85);
    else
      for (int k = 0; k < 4; ++k)
        c.Set(static_cast<int>(bx + (k - 1.5) * 2.5), static_cast<int>(by - 3 - (t - 0.75) * 12), Rgb(170, 255, 110));
  }
  for (int i = 0; i < 3; ++i) {  // vapour curling up off the brew
    double t = std::fmod(phase + i / 3.0, 1.0);
    double vx = mx - 14 + i * 14 + 4 * std::sin(t * 5 + i), vy = my - 6 - t * 30;
    c.Circle(vx, vy, 3 + t * 5, Rgb(90, 160, 80), 0.35 * (1 - t));
  }
}

void DrawSc5Sparks(Canvas& c, int frame) {
  if (frame < 1 || frame > 10) return;  // cells 0 and 11: the coals at rest
  Rng rng(530);
  double t = (frame - 1) / 10.0;
  if (frame <= 2) c.RadialGlow(8, 15, 5, Rgb(255, 160, 60), 0.7 / frame);
  for (int i = 0; i < 7; ++i) {
    double vx = rng.Range(-5, 5), vy = rng.Range(-17, -10), life = rng.Range(0.6, 1.1);
    if (t > life) continue;
    double x = 8 + vx * t, y = 15 + vy * t + 7 * t * t;
    double heat = 1 - t / life;
    Pixel hot = FireColour(0.65 + 0.35 * heat);
    c.Line(x, y, x - vx * 0.12, y - (vy + 14 * t) * 0.12, Scale(hot, 0.8), 0.8, 0.6 * heat + 0.2);
    c.Blend(static_cast<int>(x), static_cast<int>(y), hot, 1.0);
  }
}

// ---------------------------------------------------------------------------
// The catalogue: every sheet, where the program reads it and where it sits.

struct Rest {  // a cell drawn into the backdrop exactly as the program draws it
  int col, row, src_y, read_w, read_h, x, y, w, h;
};

struct SheetMaker {
  const char* file;
  const char* backdrop;
  int cell_w, cell_h, cols, rows, x, y;
  int sheet_h;  // 0: rows x cell_h
  int band;     // pixels over which a cell fades back to the scenery
  const Canvas& (*scenery)();
  void (*draw)(Canvas&, int);
  std::vector<Rest> rests;
};

const std::vector<SheetMaker>& Makers() {
  static const std::vector<SheetMaker> makers = {
      {"zombies.bmp", "Kravex2.BMP", 72, 118, 8, 3, kZombieX, kZombieY, 0, 3, &Scene2Scenery,
       &DrawZombie, {{0, 0, 0, 72, 118, kZombieX, kZombieY, 72, 118}}},
      {"r7n3sky.bmp", "Kravex3.BMP", 28, 85, 22, 3, kSkyX, kSkyY, 0, 3, &Scene3Scenery, &DrawSc3Sky,
       {{1, 0, 0, 28, 85, kSkyX, kSkyY, 28, 85}}},
      {"r7n3lp.bmp", "Kravex3.BMP", 143, 79, 4, 3, 188, 179, 0, 4, &Scene3Scenery, &DrawSc3LeftPlat,
       {{1, 0, 0, 143, 79, 188, 179, 143, 79}}},
      {"r7n3rp.bmp", "Kravex3.BMP", 113, 116, 4, 3, 399, 245, 0, 4, &Scene3Scenery,
       &DrawSc3RightPlat, {{1, 0, 0, 113, 116, 399, 245, 113, 116}}},
      {"Sc3torch.bmp", "Kravex3.BMP", 11, 19, 12, 1, kTorch1X, kTorch1Y, 0, 2, &Scene3Scenery,
       &DrawSc3Torch,
       {{1, 0, 0, 11, 18, kTorch1X, kTorch1Y, 11, 18}, {1, 0, 1, 11, 18, kTorch2X, kTorch2Y, 11, 18}}},
      {"sc4_1.bmp", "Kravex4.BMP", 21, 38, 10, 1, kTubeX, kTubeY, 0, 2, &Scene4Scenery, &DrawSc4Tube,
       {{0, 0, 0, 21, 38, kTubeX, kTubeY, 21, 38}}},
      {"sc4_2.bmp", "Kravex4.BMP", 36, 24, 2, 1, kScopeX, kScopeY, 0, 2, &Scene4Scenery,
       &DrawSc4Scope, {{0, 0, 0, 35, 24, kScopeX, kScopeY, 36, 24}}},
      {"sc5_1.bmp", "Kravex5.BMP", 152, 124, 4, 1, kBeastX, kBeastY, 0, 3, &Scene5Scenery,
       &DrawSc5Beast, {{0, 0, 0, 152, 124, kBeastX, kBeastY, 152, 124}}},
      {"sc5_2.bmp", "Kravex5.BMP", 71, 49, 9, 2, kBrewX, kBrewY, 0, 3, &Scene5Scenery, &DrawSc5Brew,
       {{0, 0, 0, 71, 49, kBrewX, kBrewY, 71, 49}}},
      {"sc5_3.bmp", "Kravex5.BMP", 16, 19, 12, 1, kSparkX, kSparkY, 0, 2, &Scene5Scenery,
       &DrawSc5Sparks, {{11, 0, 0, 16, 19, kSparkX, kSparkY, 16, 19}}},
  };
  return makers;
}

// Cell i of a sheet: the scenery under the sprite with frame i painted on it.
// The second row of the brew sheet holds frames 9 and 10 in its cells 1 and 2.
int FrameOfCell(const SheetMaker& m, int col, int row) {
  int n = row * m.cols + col;
  if (std::string(m.file) == "sc5_2.bmp" && row == 1) return col == 0 ? 0 : 8 + col;
  return n;
}

Canvas BuildSheet(const SheetMaker& m) {
  int cell_h = m.sheet_h ? m.sheet_h / m.rows : m.cell_h;
  Canvas out(m.cell_w * m.cols, cell_h * m.rows);
  const Canvas& scenery = m.scenery();
  for (int row = 0; row < m.rows; ++row)
    for (int col = 0; col < m.cols; ++col) {
      Canvas bare = scenery.Crop(m.x, m.y, m.cell_w, cell_h);
      Canvas cell = bare;
      m.draw(cell, FrameOfCell(m, col, row));
      out.Blit(FeatherTo(bare, cell, m.band, m.rests.size() > 1 ? 1 : 0), col * m.cell_w,
               row * cell_h);
    }
  return out;
}

Canvas Backdrop(Registry& r, const std::string& name) {
  Canvas out;
  for (const SheetMaker& m : Makers()) {
    if (name != m.backdrop) continue;
    if (out.Width() == 0) out = m.scenery();
    const Canvas& sheet = r.Picture(m.file);
    for (const Rest& s : m.rests)
      out.BlitScaled(sheet, s.col * m.cell_w, s.row * m.cell_h + s.src_y, s.read_w, s.read_h, s.x,
                     s.y, s.w, s.h);
  }
  return out;
}

}  // namespace

void AddScenes25(Registry& r) {
  for (int scene = 2; scene <= 5; ++scene) {
    std::string name = "Kravex" + std::to_string(scene) + ".BMP";
    r.Add({name, [&r, name] { return Backdrop(r, name); }, false, Target::kInstall, Grid{},
           BmpDepth::k24});
  }
  for (const SheetMaker& m : Makers()) {
    r.Add({m.file, [&m] { return BuildSheet(m); }, false, Target::kInstall,
           Grid{m.cell_w, m.cell_h, m.cols, m.rows}, BmpDepth::k24});
    for (const Rest& s : m.rests)
      r.AddPlacement({m.backdrop, m.file, s.col, s.row, s.x, s.y, s.w, s.h, kW, kH});
  }
}

}  // namespace assetgen
