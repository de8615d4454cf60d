// The dialogs' backgrounds and the torch that burns on both of them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/program_pictures_art.h"
#include "tools/assetgen/rng.h"

namespace assetgen::carried {

namespace {

// Where frame k (1..13) falls in the shown cycle 2, 4, 6, 7, ... 13, 1, with
// the never-shown 3 and 5 half-way between their neighbours.
double TorchPhase(int k) {
  static const double kPos[14] = {0, 10, 0, 0.5, 1, 1.5, 2, 3, 4, 5, 6, 7, 8, 9};
  return kPos[k] / 11.0;
}

// One-point perspective: the camera looks down a corridor 3.2 units wide and
// 2.4 high; each pixel's ray meets the nearest wall, the floor or the ceiling.
Pixel CorridorAt(int x, int y) {
  constexpr double kVx = 300, kVy = 146, kF = 300, kHalfW = 1.6, kHalfH = 1.2, kFar = 14;
  double dx = (x + 0.5 - kVx) / kF, dy = (y + 0.5 - kVy) / kF;
  double zw = std::fabs(dx) > 1e-6 ? kHalfW / std::fabs(dx) : 1e9;
  double zf = std::fabs(dy) > 1e-6 ? kHalfH / std::fabs(dy) : 1e9;
  double z = std::min(zw, zf);
  double fall = 1 / (1 + 0.09 * z * z);
  double torch = 1.3 / (1 + 2.2 * ((z - 1.95) * (z - 1.95) + (dx * z + 1.5) * (dx * z + 1.5) +
                                   (dy * z + 0.69) * (dy * z + 0.69)));
  if (z > kFar) {  // the far end: darkness with a dim red glow
    double g = Clamp01(1 - std::hypot(dx * kF / 40, dy * kF / 34));
    return Scale(Rgb(70, 16, 6), g * 0.8);
  }
  double px = z / kF * 1.2;  // world units per pixel, to soften far joints
  auto joint = [&](double v, double period, double width) {
    double f = v / period - std::floor(v / period);
    double d = std::min(f, 1 - f) * period;
    return SmoothStep(width + px, width, d);
  };
  Pixel stone;
  double j;
  if (zw <= zf) {  // side wall: courses 0.3 high, blocks 0.7 long, staggered
    double up = dy * z + kHalfH, along = z;
    int course = static_cast<int>(std::floor(up / 0.3));
    double shifted = along + (course & 1) * 0.35;
    j = std::max(joint(up, 0.3, 0.02), joint(shifted, 0.7, 0.02));
    double n = Fbm(830, shifted * 3, up * 3, 4);
    double block = 0.8 + 0.35 * Hash01(832, static_cast<int>(std::floor(shifted / 0.7)), course);
    stone = Scale(Rgb(92, 84, 78), block * (0.65 + 0.6 * n));
  } else {  // floor slabs, or the ceiling's beams
    double across = dx * z, along = z;
    bool floor = dy > 0;
    j = floor ? std::max(joint(across, 0.8, 0.02), joint(along, 0.8, 0.02)) : joint(along, 1.4, 0.08);
    double n = Fbm(831, across * 2, along * 2, 4);
    stone = Scale(floor ? Rgb(76, 70, 64) : Rgb(44, 38, 36), 0.65 + 0.6 * n);
  }
  stone = Scale(stone, 1 - 0.7 * j);
  Pixel lit = Scale(stone, 0.12 + 0.5 * fall);
  return AddRgb(lit, Scale(Mix(stone, Rgb(255, 150, 60), 0.5), 0.9 * torch * fall));
}

}  // namespace

// The torch stands in a shallow dark niche; the niche's stone frame lies
// outside the picture box, so each background draws it round the patch.
Canvas TorchWall() {
  Canvas c(kTorchW, kTorchH);
  c.ForEach(0, 0, kTorchW, kTorchH, [](int x, int y, Pixel) {
    double n = Fbm(720, x * 0.2, y * 0.2, 3);
    return Scale(Rgb(30, 24, 22), 0.75 + 0.4 * n);
  });
  c.RadialGlow(14, 20, 34, Rgb(120, 64, 22), 0.9);
  // Iron bracket and the wooden shaft below the flame.
  c.Rect(6, 48, 16, 4, Rgb(40, 38, 40));
  c.Rect(6, 48, 16, 1, Rgb(90, 86, 90));
  c.Line(14, 30, 13, 60, Rgb(70, 44, 22), 4.5);
  c.Line(12.8, 30, 11.8, 60, Rgb(120, 80, 40), 1.2);
  c.Polygon({{7, 27}, {21, 27}, {18, 35}, {10, 35}}, Rgb(50, 46, 50));
  c.Rect(7, 27, 14, 1, Rgb(120, 114, 120));
  return c;
}

Canvas TorchFrames() {
  Canvas out(kTorchW * 13, kTorchH);
  Canvas wall = TorchWall();
  for (int k = 1; k <= 13; ++k) {
    Canvas f = wall;
    double p = TorchPhase(k);
    f.RadialGlow(14, 20, 16, Rgb(120, 70, 20), 0.4 + 0.15 * std::sin(2 * kPi * p));
    PaintFlame(f, 14, 29, 24, 15, p, 77);
    out.Blit(f, (k - 1) * kTorchW, 0);
  }
  return out;
}

// Lays the torch's niche into a background: its glow on the wall round it,
// a stone frame, and inside the frame exactly the patch the frames carry.
void InlayTorchWall(Canvas& c) {
  c.RadialGlow(kTorchX + 14, kTorchY + 20, 70, Rgb(110, 60, 20), 0.8);
  constexpr int kF = 5;
  c.ForEach(kTorchX - kF, kTorchY - kF, kTorchW + 2 * kF, kTorchH + 2 * kF, [](int x, int y, Pixel) {
    int lx = x - (kTorchX - kF), ly = y - (kTorchY - kF);
    int w = kTorchW + 2 * kF, h = kTorchH + 2 * kF;
    bool joint = ly % 14 == 0 || (lx == kF / 2 && ly > kF && ly < h - kF);
    double shade = lx < kF - 1 || ly < kF - 1 ? 1.0 : 0.8;
    if (lx >= kF - 1 && lx <= w - kF && ly >= kF - 1 && ly <= h - kF) shade = 0.45;  // inner lip
    double n = Fbm(721, x * 0.25, y * 0.25, 3);
    Pixel stone = Scale(Rgb(96, 88, 80), shade * (0.7 + 0.45 * n));
    return joint ? Scale(stone, 0.5) : stone;
  });
  c.Blit(TorchWall(), kTorchX, kTorchY);
}

// The about box: a torch-lit corridor running into the dark.

const Canvas& Corridor() {
  static const Canvas c = [] {
    Canvas out(490, 321);
    out.ForEach(0, 0, 490, 321, [](int x, int y, Pixel) { return CorridorAt(x, y); });
    out.RadialGlow(300, 146, 50, Rgb(60, 16, 4), 0.7);
    return out;
  }();
  return c;
}

Canvas AboutBackground() {
  constexpr int kW = 490, kH = 321;
  Canvas c(kW, kH);
  c = Corridor();
  InlayTorchWall(c);
  // Room for the labels: the version and copyright lines and the notice block.
  ShadePanel(c, 136, 62, 305, 72, 0.45);
  ShadePanel(c, 53, 135, 392, 88, 0.4);
  DrawTextCentred(c, "THE UNOFFICIAL KRAVEX SCREENSAVER", 274, 20, 2, Rgb(255, 230, 140),
                  Rgb(220, 80, 10), 1);
  DrawText(c, "WARNING: STARING AT THE DEAD MAY CAUSE NIGHTMARES", 14, 300, 1, Rgb(255, 90, 60),
           Rgb(190, 20, 10), 1);
  return c;
}

// The setup dialog: dim stone, a carved border and the torch's patch.
Canvas SetupBackground() {
  constexpr int kW = 340, kH = 420;
  Canvas c(kW, kH);
  c.ForEach(0, 0, kW, kH, [](int x, int y, Pixel) {
    double d = std::hypot((x - 170.0) / 240, (y - 210.0) / 300);
    return Scale(TileStone(x, y), 1.05 - 0.5 * d);
  });
  c.RadialGlow(54, 40, 110, Rgb(90, 50, 16), 0.7);
  for (int i = 0; i < 3; ++i) {  // a recessed border
    Pixel edge = i == 1 ? Rgb(14, 12, 14) : Rgb(74, 68, 72);
    c.Rect(i + 2, i + 2, kW - 4 - 2 * i, 1, edge);
    c.Rect(i + 2, kH - 3 - i, kW - 4 - 2 * i, 1, edge);
    c.Rect(i + 2, i + 2, 1, kH - 4 - 2 * i, edge);
    c.Rect(kW - 3 - i, i + 2, 1, kH - 4 - 2 * i, edge);
  }
  InlayTorchWall(c);
  ShadePanel(c, 92, 4, 240, 88, 0.6);  // the header lines
  return c;
}

}  // namespace assetgen::carried
