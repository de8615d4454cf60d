// Scene 4: a machine room; a plasma tube at (251, 77) and a pulse monitor at
// (156, 85), read 35 pixels wide and stretched to 36.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/rng.h"
#include "tools/assetgen/scenes25_art.h"

namespace assetgen::scenes25 {

namespace {

void PaintPlates(Canvas& c) {
  c.ForEach(0, 0, kW, 300, [](int x, int y, Pixel) {
    // Plates are 64 by 48 px. px and py give the position within one plate, and x / 64, y / 48
    // select that plate's brightness.
    int px = x % 64, py = y % 48;
    // Noise stretched along y (0.5 across, 0.02 down) gives vertical rust streaks, which are mixed
    // in above 0.6.
    double streak = Fbm(401, x * 0.5, y * 0.02, 3);
    double n = Fbm(402, x * 0.08, y * 0.08, 3);
    double plate = 0.8 + 0.3 * Hash01(403, x / 64, y / 48);
    Pixel p = Scale(Rgb(58, 66, 76), plate * (0.75 + 0.4 * n));
    p = Mix(p, Rgb(90, 56, 30), SmoothStep(0.6, 0.8, streak) * 0.5);
    // Row or column 0 of each plate is a dark seam, and 1 is a bright bevel beside it.
    if (px == 0 || py == 0) return Scale(p, 0.45);
    if (px == 1 || py == 1) return Scale(p, 1.35);
    // Rivets sit 5 px in from each plate edge: 58 = 64 - 1 - 5 and 42 = 48 - 1 - 5.
    bool rivet = (px == 5 || px == 58) && (py == 5 || py == 42);
    return rivet ? Rgb(140, 146, 150) : p;
  });
}

void PaintPipe(Canvas& c, int x0, int y0, int x1, int y1, int r, Pixel col) {
  // Only straight runs are drawn: equal y means horizontal, and anything else is drawn vertically
  // from x0.
  bool horiz = y0 == y1;
  for (int k = -r; k <= r; ++k) {
    double u = static_cast<double>(k) / r;
    // Each of the 2r + 1 lines is shaded by the cylinder term, brighter on the top or left side
    // (negative u).
    Pixel p = Scale(col, 0.35 + 0.9 * std::sqrt(1 - u * u) * (1 - 0.35 * u));
    if (horiz) c.Rect(x0, y0 + k, x1 - x0, 1, p);
    else c.Rect(x0 + k, y0, 1, y1 - y0, p);
  }
  // Flanges come every 70 px starting 30 px in, each 5 px long and overhanging the pipe on both
  // sides. For r = 7, a horizontal flange spans 19 rows.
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
              // Where cos(14a) exceeds 0.2 the radius grows by 7 px, giving 14 teeth.
              double tooth = std::cos(a * 14) > 0.2 ? 7 : 0;
              if (d > r + tooth) return p;
              if (d < r * 0.22) return Rgb(30, 32, 36);
              // Between 0.3 r and 0.75 r, angles where |sin 3a| exceeds 0.35 show the wall behind,
              // darkened. The six narrow angles between them stay metal.
              bool spoke = d < r * 0.75 && std::fabs(std::sin(a * 3)) > 0.35;
              if (spoke && d > r * 0.3) return Scale(p, 0.5);
              // The face brightens toward the top left, where dx + dy is negative.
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
    // Every third row counted from kScopeY is a darker scanline.
    return (y - kScopeY) % 3 == 0 ? Rgb(6, 26, 12) : Rgb(10, 36, 18);
  });
  static const Pixel kLamps[] = {Rgb(200, 40, 30), Rgb(40, 180, 60), Rgb(220, 170, 30), Rgb(40, 120, 220)};
  for (int i = 0; i < 8; ++i) {
    int x = 132 + (i % 4) * 18, y = 140 + (i / 4) * 18;
    c.Circle(x, y, 4, Rgb(14, 14, 16));
    // Lamps 2 and 5 are dimmed and get no glow, so they read as unlit.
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
    // The fire value drops by up to 0.15 toward the grill's top row, so the bottom burns hottest.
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
    // Two sets of diagonal bars repeat every 8 px. The + 800 keeps x - y non-negative so % never
    // sees a negative operand.
    bool bar = ((x + y) % 8 < 2) || ((x - y + 800) % 8 < 2);
    return bar ? Rgb(64, 68, 74) : Rgb(20, 22, 26);
  });
  c.ForEach(0, 294, kW, 8, [](int x, int y, Pixel) {
    // A hazard stripe of 8-px diagonal bands runs along the floor's edge.
    return ((x + y) / 8) % 2 ? Rgb(210, 170, 30) : Rgb(20, 20, 20);
  });
}

Canvas PaintScene4() {
  // Back to front: plates, floor, pipes, gears, console, generator, then the unlit alarm lamp and
  // the vignette.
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

}  // namespace

const Canvas& Scene4Scenery() {
  // Painted on first use only, then returned by reference.
  static const Canvas c = PaintScene4();
  return c;
}

void DrawSc4Tube(Canvas& c, int frame) {
  // phase advances a tenth of a cycle per frame, so the tube loops every 10 frames.
  double phase = frame / 10.0, a = 2 * kPi * phase;
  double pulse = 0.75 + 0.25 * std::sin(a);
  c.ForEach(3, 1, 15, 36, [&](int x, int y, Pixel p) {
    // The bright core sways as a sine along y that travels with the phase. Its glow falls off as a
    // Gaussian of the distance from it.
    double col = 10.5 + 2.5 * std::sin(y * 0.35 - a);
    double d = std::fabs(x + 0.5 - col);
    double glow = std::exp(-d * d / 5.0) * pulse;
    Pixel liquid = Mix(Rgb(10, 50, 50), Rgb(40, 160, 140), 0.4 + 0.3 * std::sin(y * 0.2 + a));
    return AddRgb(Mix(p, liquid, 0.7), Scale(Rgb(120, 255, 220), glow));
  });
  for (int i = 0; i < 4; ++i) {  // bubbles rising one quarter-loop apart
    // Each bubble is a quarter loop ahead of the last, and fmod wraps it back to the bottom. At
    // frame 5, bubble 0 is halfway up at y 18.
    double t = std::fmod(phase + i / 4.0, 1.0);
    double by = 34 - t * 32, bx = 10.5 + 4 * std::sin(t * 6 + i * 1.7);
    c.Circle(bx, by, 1.3 + 0.4 * (i % 2), Rgb(200, 255, 240), 0.8);
  }
  c.Line(5, 2, 5, 35, Rgb(200, 230, 230), 1.0, 0.35);  // the glass's highlight
}

void DrawSc4Scope(Canvas& c, int frame) {
  // Frame 0 puts the beat at x = 10; every other frame puts it at 24.
  double spike = frame == 0 ? 10 : 24;
  double prev_y = 12;
  for (int x = 3; x <= 32; ++x) {
    double d = x - spike;
    // The trace is flat at 13, with a tall spike 9 px up, a dip about 2 px after it, and a small
    // bump 5 px before it.
    double y = 13 - 9 * std::exp(-d * d / 1.2) + 4 * std::exp(-(d - 2.2) * (d - 2.2) / 0.8) -
               1.5 * std::exp(-(d + 5) * (d + 5) / 4);
    // Each column joins the previous point, starting from y 12 at x 2.
    c.Line(x - 1, prev_y, x, y, Rgb(120, 255, 140), 1.1);
    prev_y = y;
  }
  c.RadialGlow(spike, 8, 8, Rgb(40, 120, 50), 0.7);
}

}  // namespace assetgen::scenes25
