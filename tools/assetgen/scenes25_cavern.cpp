// Scene 3: a cavern over a chasm, a slit of night sky at (97, 66), two
// floating platforms and two wall torches.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/rng.h"
#include "tools/assetgen/scenes25_art.h"

namespace assetgen::scenes25 {

namespace {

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

// Platform height for frame 0 (lowest) to 11 (highest), easing at the ends.
double PlatformLift(int frame) { return (1 - std::cos(kPi * frame / 11.0)) / 2; }

// A floating slab: a lit top, a front face with glowing runes, and a rough
// underside tapering to a point, shaded from the blue light beneath it.
void DrawPlatform(Canvas& c, double top, double cx, double half_w, double depth, uint32_t seed) {
  c.RadialGlow(cx, top + 12 + depth, half_w * 0.8, Rgb(30, 60, 130), 0.9);
  Rng rng(seed);
  std::vector<Point> under = {{cx - half_w, top + 10}};
  for (int i = 1; i < 10; ++i) {
    double t = i / 10.0;
    double sag = std::pow(std::sin(kPi * t), 0.7) * depth * rng.Range(0.75, 1.0);
    under.push_back({cx - half_w + 2 * half_w * t, top + 12 + sag});
  }
  under.push_back({cx + half_w, top + 10});
  c.Polygon(under, Rgb(16, 12, 16));
  c.ForEach(static_cast<int>(cx - half_w) - 1, static_cast<int>(top), static_cast<int>(2 * half_w) + 3,
            static_cast<int>(depth) + 16, [&](int x, int y, Pixel p) {
              double ty = y + 0.5 - top, u = (x + 0.5 - cx) / half_w;
              if (ty < 0 || std::fabs(u) > 1) return p;
              if (ty < 5) {  // the walkable top, lit from above
                double rim = 1 - std::fabs(u);
                return Scale(RockAt(seed, x, y, Rgb(150, 128, 118), 0.08), 0.85 + 0.3 * std::min(rim * 6, 1.0));
              }
              if (ty < 12) return Scale(RockAt(seed + 1, x, y, Rgb(104, 86, 86), 0.09), 1.0 - 0.05 * (ty - 5));
              if (p != Rgb(16, 12, 16)) return p;
              double blue = SmoothStep(12, 12 + depth, ty);
              Pixel rock = Scale(RockAt(seed + 2, x, y, Rgb(76, 62, 68), 0.1), 0.85 - 0.35 * blue);
              return AddRgb(rock, Scale(Rgb(30, 60, 120), 0.5 * blue));
            });
  c.Line(cx - half_w, top + 5, cx + half_w, top + 5, Rgb(200, 180, 160), 1.0, 0.5);
  for (int i = 0; i < 5; ++i) {  // runes along the front face
    double x = cx - half_w * 0.6 + i * half_w * 0.3;
    c.Line(x - 2, top + 7, x + 2, top + 10.5, Rgb(140, 210, 255), 1.0, 0.95);
    c.Line(x + 2, top + 7, x - 1, top + 10.5, Rgb(140, 210, 255), 1.0, 0.8);
    c.RadialGlow(x, top + 9, 4, Rgb(40, 90, 160), 0.6);
  }
}

}  // namespace

const Canvas& Scene3Scenery() {
  static const Canvas c = PaintScene3();
  return c;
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

// Its right end stops short of the rock column (its edge wanders near x 297
// of the backdrop, 109 of the cell), which stands in front of it.
void DrawSc3LeftPlat(Canvas& c, int frame) {
  DrawPlatform(c, 44 - 36 * PlatformLift(frame), 56.5, 46, 18, 370);
}

void DrawSc3RightPlat(Canvas& c, int frame) {
  // Moves against the left one, so one rises while the other sinks.
  DrawPlatform(c, 8 + 72 * PlatformLift(frame), 56.5, 44, 16, 380);
}

void DrawSc3Torch(Canvas& c, int frame) {
  FlameStyle f{12.5, 7.5, 1.2, 390, 1.0};
  c.RadialGlow(5.5, 10, 7, Rgb(80, 40, 10), 0.6);
  PaintFlame(c, 5.5, 16.5, frame / 12.0, f);
}

}  // namespace assetgen::scenes25
