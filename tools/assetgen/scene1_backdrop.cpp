#include "tools/assetgen/scene1_backdrop.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "tools/assetgen/rng.h"
#include "tools/assetgen/scene1_layout.h"

namespace assetgen::scene1 {

namespace {

constexpr int kW = 800;
constexpr int kH = 600;
constexpr int kWallTop = 292;   // top of the back wall's face
constexpr int kFloorTop = 446;  // where the back wall meets the courtyard floor
constexpr int kTowerX = 698;    // left face of the right-hand tower

void Sky(Canvas& c) {
  // A veiled moon high on the left; the clouds pass in front of it.
  Canvas moon(kW, 320, 0);
  moon.RadialGlow(150, 62, 110, Rgb(60, 64, 90), 1.0);
  moon.Circle(150, 62, 12, Rgb(150, 150, 168));
  c.ForEach(0, 0, kW, 320, [&moon](int x, int y, Pixel) {
    double t = y / 320.0;
    Pixel base = AddRgb(Mix(Rgb(8, 7, 18), Rgb(58, 26, 44), t * t), moon.Get(x, y));
    // Storm clouds: warped fBm, heavier towards the horizon, lit from below
    // by the fires in the courtyard.
    double wx = x * 0.0055, wy = y * 0.016;
    double warp = Fbm(11, wx * 0.7, wy * 0.7, 3);
    double d = Fbm(12, wx + warp * 1.6, wy + warp * 0.9, 5);
    double cover = std::clamp((d - 0.40) * 3.4, 0.0, 1.0);
    double rim = std::clamp((d - 0.55) * 5.0, 0.0, 1.0);
    Pixel cloud = Mix(Rgb(26, 24, 42), Rgb(74, 44, 62), t);
    cloud = Mix(cloud, Rgb(112, 96, 132), rim * (1 - t) * 0.45);
    Pixel p = Mix(base, cloud, cover);
    double streak = Fbm(13, x * 0.03, y * 0.004, 2);
    return Scale(p, 0.9 + 0.2 * streak);
  });
}

void Mountains(Canvas& c) {
  for (int x = 0; x < kW; ++x) {
    double h = 250 + 26 * Fbm(21, x * 0.006, 0.5, 4) + 8 * Fbm(22, x * 0.04, 1.5, 2);
    c.ForEach(x, static_cast<int>(h), 1, kWallTop - static_cast<int>(h), [&](int, int y, Pixel) {
      double t = (y - h) / 40.0;
      return Mix(Rgb(30, 20, 36), Rgb(46, 24, 34), t);
    });
  }
}

StoneStyle WallStones(uint32_t seed) {
  StoneStyle s;
  s.block_w = 30;
  s.block_h = 15;
  s.base = Rgb(62, 54, 58);
  s.mortar_colour = Rgb(20, 16, 20);
  s.variation = 0.22;
  s.grain = 0.22;
  s.seed = seed;
  return s;
}

void BackWall(Canvas& c) {
  // Battlements first, then the face below them.
  for (int x = -10; x < kTowerX; x += 34) {
    Stones(c, x, kWallTop - 16, 22, 16, WallStones(31));
    c.Rect(x, kWallTop - 16, 22, 2, Rgb(86, 74, 80));
  }
  Stones(c, 0, kWallTop, kTowerX, kFloorTop - kWallTop, WallStones(32));
  c.Rect(0, kWallTop, kTowerX, 3, Rgb(84, 72, 78));
  c.Rect(0, kWallTop + 3, kTowerX, 2, Rgb(28, 22, 26));
  // Grime and damp streaks running down from the wall-walk.
  c.ForEach(0, kWallTop - 16, kTowerX, kFloorTop - kWallTop + 16, [](int x, int y, Pixel p) {
    double streak = Fbm(33, x * 0.08, y * 0.006, 3);
    double shade = 0.55 + 0.45 * (y - kWallTop) / double(kFloorTop - kWallTop);
    return Scale(p, shade * (0.75 + 0.5 * streak));
  });
}

// Cracks, chains and damp: what keeps the wall from looking new.
void WallWear(Canvas& c) {
  Rng rng(34);
  for (int i = 0; i < 14; ++i) {
    double x = rng.Range(50, 680), y = rng.Range(300, 430);
    if (x > 370 && x < 446) continue;  // not across the gate
    for (int k = 0; k < 4; ++k) {
      double nx = x + rng.Range(-6, 6), ny = y + rng.Range(3, 9);
      c.Line(x, y, nx, ny, Rgb(18, 14, 16), 1.0, 0.8);
      x = nx, y = ny;
    }
  }
  // Two chains hanging from rings, swinging in no wind at all.
  for (double cx : {150.0, 336.0}) {
    c.Circle(cx, 306, 3, Rgb(40, 34, 32));
    for (double y = 310; y < 372; y += 5)
      c.Ellipse(cx + ((static_cast<int>(y) / 5) % 2) * 0.6, y, 1.6, 2.8, Rgb(54, 46, 42));
    c.Line(cx - 6, 374, cx + 6, 374, Rgb(54, 46, 42), 2.5);
  }
  // Warm damp tint low down, moss in the joints near the floor.
  c.ForEach(0, 380, kTowerX, kFloorTop - 380, [](int x, int y, Pixel p) {
    double m = Fbm(35, x * 0.04, y * 0.05, 3);
    double low = (y - 380) / 66.0;
    return Mix(p, Rgb(38, 44, 30), std::clamp((m - 0.55) * 2.5, 0.0, 1.0) * low * 0.6);
  });
}

void Arch(Canvas& c, double x0, double x1, double top, double bottom, Pixel inside) {
  double cx = (x0 + x1) / 2, rx = (x1 - x0) / 2;
  double spring = top + rx;  // where the round head meets the jambs
  // A ring of voussoirs, then the dark opening.
  c.Ellipse(cx, spring, rx + 7, rx + 7, Rgb(74, 66, 70));
  c.Rect(static_cast<int>(x0 - 7), static_cast<int>(spring), static_cast<int>(x1 - x0 + 14),
         static_cast<int>(bottom - spring), Rgb(70, 62, 66));
  for (int i = 0; i <= 8; ++i) {
    double a = M_PI + i * M_PI / 8;
    c.Line(cx + std::cos(a) * rx, spring + std::sin(a) * rx, cx + std::cos(a) * (rx + 7),
           spring + std::sin(a) * (rx + 7), Rgb(30, 24, 28), 1.2);
  }
  for (double y = spring + 10; y < bottom; y += 13) {
    c.Line(x0 - 7, y, x0, y, Rgb(30, 24, 28), 1.2);
    c.Line(x1, y, x1 + 7, y, Rgb(30, 24, 28), 1.2);
  }
  c.Ellipse(cx, spring, rx, rx, inside);
  c.Rect(static_cast<int>(x0), static_cast<int>(spring), static_cast<int>(x1 - x0),
         static_cast<int>(bottom - spring) + 1, inside);
}

void Gate(Canvas& c) {
  Arch(c, 380, 436, 340, kFloorTop, Rgb(10, 6, 8));
  // A red glow deep in the passage, and the portcullis raised above it.
  c.RadialGlow(408, kFloorTop - 14, 40, Rgb(90, 20, 6), 0.9);
  for (double x = 384; x < 434; x += 8) c.Line(x, 350, x, 362, Rgb(40, 34, 34), 2);
  c.Line(381, 362, 435, 362, Rgb(40, 34, 34), 2);
}

void Niche(Canvas& c, double x0, double x1, double top, double bottom) {
  Arch(c, x0, x1, top, bottom, Rgb(22, 8, 12));
  c.ForEach(static_cast<int>(x0), static_cast<int>(top), static_cast<int>(x1 - x0),
            static_cast<int>(bottom - top), [&](int x, int y, Pixel p) {
              if (p != Rgb(22, 8, 12)) return p;
              double f = Fbm(41, x * 0.15, y * 0.1, 3);
              double depth = 1 - std::fabs(x - (x0 + x1) / 2) / ((x1 - x0) / 2);
              return Mix(Rgb(16, 6, 10), Rgb(70, 16, 20), depth * 0.6 + f * 0.25);
            });
  // Sill
  c.Rect(static_cast<int>(x0 - 9), static_cast<int>(bottom), static_cast<int>(x1 - x0 + 18), 5,
         Rgb(88, 76, 80));
  c.Rect(static_cast<int>(x0 - 9), static_cast<int>(bottom) + 5, static_cast<int>(x1 - x0 + 18),
         2, Rgb(26, 20, 24));
}

void Tower(Canvas& c) {
  StoneStyle s = WallStones(51);
  s.block_w = 36;
  s.block_h = 18;
  s.base = Rgb(70, 62, 66);
  Stones(c, kTowerX, 0, kW - kTowerX, kH, s);
  c.ForEach(kTowerX, 0, kW - kTowerX, kH, [](int x, int y, Pixel p) {
    double side = std::min(1.0, (x - kTowerX) / 14.0);  // rounded corner catches the light
    double grime = Fbm(52, x * 0.05, y * 0.01, 3);
    return Scale(p, (0.55 + 0.35 * side) * (0.7 + 0.5 * grime) * (0.6 + 0.4 * y / kH));
  });
  c.Rect(kTowerX, 0, 3, kH, Rgb(24, 18, 22));
  // An arrow slit high up, glowing faintly.
  c.Rect(748, 120, 6, 34, Rgb(8, 4, 6));
  c.RadialGlow(751, 137, 14, Rgb(60, 20, 8), 0.6);
}

void Pillar(Canvas& c) {
  StoneStyle s = WallStones(61);
  s.block_w = 44;
  s.block_h = 20;
  s.base = Rgb(72, 64, 66);
  Stones(c, 0, 250, 42, kH - 250, s);
  c.ForEach(0, 250, 42, kH - 250, [](int x, int, Pixel p) {
    return Scale(p, 0.65 + 0.45 * std::sin((x + 4) / 46.0 * M_PI));
  });
  c.Rect(0, 244, 48, 8, Rgb(92, 80, 84));
  c.Rect(0, 252, 48, 2, Rgb(26, 20, 24));
  // The small brazier bowl the left flame burns in.
  c.Polygon({{4, 412}, {34, 412}, {29, 424}, {9, 424}}, Rgb(58, 44, 40));
  c.Rect(4, 410, 30, 3, Rgb(104, 80, 64));
}

void Brazier(Canvas& c) {
  // The great fire bowl at the tower's foot under the right flame.
  c.Polygon({{744, 478}, {800, 478}, {800, 500}, {760, 500}}, Rgb(60, 44, 40));
  c.Rect(742, 474, 58, 5, Rgb(120, 86, 62));
  c.Polygon({{766, 500}, {790, 500}, {786, 560}, {770, 560}}, Rgb(46, 36, 36));
  c.Rect(760, 560, 40, 8, Rgb(66, 54, 54));
}

// Flagstone id at a floor pixel: rows recede towards the gate, each row's
// joints offset and its stones of uneven width.
int64_t StoneId(double x, double y) {
  constexpr double kVx = 408, kVy = 360;  // vanishing point beyond the gate
  double dy = std::max(y - kVy, 1.0);
  double z = 2000.0 / dy;
  double u = (x - kVx) / dy * 10.0;
  int row = static_cast<int>(std::floor(z / 1.25));
  double off = Hash01(71, row) * 3.0;
  double w = 2.2 + 0.8 * Hash01(72, row);
  int col = static_cast<int>(std::floor((u + off) / w + 0.3 * (ValueNoise(73, u * 0.7, row) - 0.5)));
  return static_cast<int64_t>(row) * 100000 + col;
}

void Floor(Canvas& c) {
  c.ForEach(0, kFloorTop, kW, kH - kFloorTop, [&](int x, int y, Pixel) {
    int64_t id = StoneId(x + 0.5, y + 0.5);
    bool joint = id != StoneId(x + 1.5, y + 0.5) || id != StoneId(x + 0.5, y + 1.5);
    double near = (y - kFloorTop) / double(kH - kFloorTop);
    if (joint) return Scale(Rgb(16, 12, 14), 0.7 + 0.5 * near);
    auto a = static_cast<int32_t>(id % 100000), b = static_cast<int32_t>(id / 100000);
    double v = 0.75 + 0.4 * Hash01(74, a, b) + 0.35 * (Fbm(75, x * 0.05, y * 0.11, 4) - 0.5);
    // Worn, lighter upper edge of each stone.
    if (StoneId(x + 0.5, y - 1.5) != id) v *= 1.2;
    Pixel stone = Scale(Mix(Rgb(58, 50, 54), Rgb(66, 56, 50), Hash01(76, a, b)), v);
    return Scale(stone, 0.5 + 0.6 * near);
  });
  // Where the floor meets the wall, a line of shadow.
  c.Rect(0, kFloorTop, kTowerX, 4, Rgb(16, 12, 14), 0.7);
  // A worn path the runner takes from the left edge to the gate.
  c.Polygon({{0, 470}, {0, 560}, {120, 540}, {300, 480}, {392, 450}, {424, 450}, {330, 470},
             {150, 520}, {40, 540}},
            Rgb(96, 84, 80), 0.14);
  // Puddles that catch the fire light.
  c.Ellipse(300, 560, 40, 7, Rgb(30, 20, 24), 0.6);
  c.Ellipse(300, 559, 30, 4, Rgb(120, 60, 30), 0.25);
  c.Ellipse(520, 505, 22, 4, Rgb(30, 20, 24), 0.6);
  c.Ellipse(522, 504, 16, 2.5, Rgb(140, 70, 30), 0.3);
}

void LavaPit(Canvas& c) {
  constexpr double kCx = 598, kCy = 468;
  c.Ellipse(kCx, kCy, 33, 13, Rgb(40, 30, 30));   // rim stones
  c.Ellipse(kCx, kCy - 1, 29, 10, Rgb(22, 8, 4));  // the drop to the lava
  c.ForEach(566, 452, 64, 30, [&](int x, int y, Pixel p) {
    double nx = (x + 0.5 - kCx) / 27.0, ny = (y + 0.5 - kCy) / 8.0;
    double r = nx * nx + ny * ny;
    if (r > 1) return p;
    double f = Fbm(81, x * 0.18, y * 0.4, 4);
    Pixel hot = Mix(Rgb(170, 40, 4), Rgb(255, 190, 60), std::clamp(f * 1.6 - 0.4, 0.0, 1.0));
    return Mix(hot, Rgb(90, 14, 2), std::clamp(r * 1.2 - 0.3, 0.0, 1.0) * 0.8);
  });
}

void PortalFrame(Canvas& c) {
  // A pointed stone frame around the portal's oval.
  double cx = kPortal.x + kPortal.cell_w / 2.0, cy = kPortal.y + kPortal.cell_h / 2.0;
  c.Polygon({{cx - 24, kFloorTop}, {cx - 24, cy - 14}, {cx, cy - 38}, {cx + 24, cy - 14},
             {cx + 24, kFloorTop}},
            Rgb(52, 46, 52));
  c.Polygon({{cx - 24, kFloorTop}, {cx - 24, cy - 14}, {cx, cy - 38}, {cx, kFloorTop}},
            Rgb(90, 80, 86), 0.35);
  c.ForEach(static_cast<int>(cx - 25), static_cast<int>(cy - 39), 50, kFloorTop - static_cast<int>(cy - 39),
            [](int x, int y, Pixel p) { return Scale(p, 0.8 + 0.4 * Fbm(105, x * 0.2, y * 0.2, 3)); });
  const Point outline[] = {{cx - 24, kFloorTop}, {cx - 24, cy - 14}, {cx, cy - 38},
                           {cx + 24, cy - 14}, {cx + 24, kFloorTop}};
  for (size_t i = 0; i + 1 < std::size(outline); ++i)
    c.Line(outline[i].x, outline[i].y, outline[i + 1].x, outline[i + 1].y, Rgb(104, 92, 98), 2);
  c.Rect(static_cast<int>(cx - 28), kFloorTop - 6, 56, 6, Rgb(60, 52, 56));
  PaintPortal(c, kPortal.x, kPortal.y, 0);
}

void Lights(Canvas& c) {
  c.RadialGlow(598, 440, 170, Rgb(120, 44, 10), 0.9);    // lava pit
  c.RadialGlow(775, 420, 190, Rgb(120, 52, 12), 0.9);    // great brazier
  c.RadialGlow(18, 400, 90, Rgb(110, 50, 14), 0.8);      // left brazier
  c.RadialGlow(276, 355, 75, Rgb(130, 70, 20), 0.9);     // left wall torch
  c.RadialGlow(443, 342, 75, Rgb(130, 70, 20), 0.9);     // right wall torch
  c.RadialGlow(276, 358, 16, Rgb(160, 100, 40), 0.8);
  c.RadialGlow(443, 350, 16, Rgb(160, 100, 40), 0.8);
  c.RadialGlow(630, 390, 50, Rgb(30, 50, 100), 0.6);     // portal
  c.RadialGlow(517, 370, 50, Rgb(70, 20, 30), 0.6);      // left souls
  c.RadialGlow(729, 352, 55, Rgb(70, 20, 30), 0.6);      // right souls
}

void TorchBracket(Canvas& c, double x, double y, double w) {
  // Iron cup and wall bracket just under where the flame sheet sits.
  c.Rect(static_cast<int>(x - 1), static_cast<int>(y), static_cast<int>(w + 2), 3,
         Rgb(50, 40, 36));
  c.Line(x + w / 2, y + 3, x + w / 2, y + 14, Rgb(44, 36, 34), 2.5);
  c.Line(x + w / 2, y + 10, x + w / 2 + 6, y + 16, Rgb(44, 36, 34), 2);
}

void Foreground(Canvas& c) {
  Rng rng(91);
  // Scattered bones and rubble along the near floor, kept off the path.
  for (int i = 0; i < 26; ++i) {
    double x = rng.Range(440, 700), y = rng.Range(500, 596);
    if (x > 560 && x < 640 && y < 505) continue;
    Pixel bone = Rgb(150, 136, 118);
    if (rng.Chance(0.5))
      c.Line(x, y, x + rng.Range(-9, 9), y + rng.Range(-3, 3), Scale(bone, 0.7), 2.2);
    else
      c.Ellipse(x, y, rng.Range(2, 5), rng.Range(1.5, 3), Rgb(50, 44, 44));
  }
  // A skull resting by the pit.
  c.Ellipse(660, 520, 7, 6, Rgb(160, 146, 126));
  c.Ellipse(657, 520, 1.8, 1.8, Rgb(20, 12, 12));
  c.Ellipse(663, 520, 1.8, 1.8, Rgb(20, 12, 12));
  c.Rect(657, 525, 6, 3, Rgb(130, 116, 100));
  c.ForEach(0, 0, kW, kH, [](int x, int y, Pixel p) {
    double dx = (x - 420) / 560.0, dy = (y - 330) / 420.0;
    return Scale(p, 1.0 - 0.45 * std::min(1.0, dx * dx + dy * dy));
  });
}

}  // namespace

void PaintPortal(Canvas& c, double ox, double oy, int frame) {
  double cx = ox + kPortal.cell_w / 2.0, cy = oy + kPortal.cell_h / 2.0;
  double phase = frame * (2 * M_PI / 10);
  c.ForEach(static_cast<int>(ox), static_cast<int>(oy), kPortal.cell_w, kPortal.cell_h,
            [&](int x, int y, Pixel p) {
              double dx = (x + 0.5 - cx) / 13.5, dy = (y + 0.5 - cy) / 21.0;
              double r = std::sqrt(dx * dx + dy * dy);
              if (r > 1.0) return p;
              double a = std::atan2(dy, dx);
              // Spiral arms turning one tenth of a turn per frame.
              double arm = std::sin(3 * a + 9 * r - phase * 3);
              double n = Fbm(101, std::cos(a - phase) * r * 3 + 5, std::sin(a - phase) * r * 3, 3);
              double v = std::clamp(0.5 + 0.35 * arm + 0.4 * (n - 0.5), 0.0, 1.0);
              Pixel col = Mix(Rgb(20, 30, 90), Rgb(120, 200, 255), v);
              col = Mix(col, Rgb(230, 250, 255), std::max(0.0, 1 - r * 3.5));
              double edge = std::clamp((1.0 - r) * 8, 0.0, 1.0);
              return Mix(p, col, edge);
            });
}

Canvas PaintPlane() {
  Canvas c(kW, kH, Rgb(0, 0, 0));
  Sky(c);
  Mountains(c);
  BackWall(c);
  WallWear(c);
  Gate(c);
  Niche(c, 502, 533, 326, 410);
  TorchBracket(c, kLTorch.x, kLTorch.y + kLTorch.cell_h, kLTorch.cell_w);
  TorchBracket(c, kRTorch.x, kRTorch.y + kRTorch.cell_h, kRTorch.cell_w);
  Floor(c);
  PortalFrame(c);
  LavaPit(c);
  Tower(c);
  Niche(c, 708, 750, 312, 398);
  Pillar(c);
  Brazier(c);
  Lights(c);
  Foreground(c);
  return c;
}

Canvas MakeBackdrop() { return PaintPlane().Resampled(kBitmapW, kBitmapH); }

}  // namespace assetgen::scene1
