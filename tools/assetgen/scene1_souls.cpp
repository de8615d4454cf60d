// The souls in their niches: pale wisps that sway, reach and moan over a
// twelve-frame cycle shared by both niches.
#include <cmath>

#include "tools/assetgen/scene1_sheets.h"
#include "tools/assetgen/sheet.h"

namespace assetgen::scene1 {

namespace {

constexpr int kFrames = 12;

struct Soul {
  double cx, top, height, width;  // head centre x, head top, body length, head width
  double phase;                   // offset in the cycle, radians
};

void PaintSoul(Canvas& c, const Soul& s, int frame) {
  double t = 2 * M_PI * frame / kFrames + s.phase;
  Pixel body = Rgb(120, 180, 170);
  // The tail: a wavering taper below the head.
  for (double v = 0; v <= 1.0; v += 0.02) {
    double y = s.top + s.width * 0.8 + v * s.height;
    double x = s.cx + std::sin(t + v * 4.0) * (1.5 + v * s.width * 0.5);
    double r = s.width * 0.55 * (1 - v * 0.85);
    c.Ellipse(x, y, r, r * 0.8, body, 0.14 * (1 - v));
  }
  // Arms reaching up and out, writhing.
  double sy = s.top + s.width * 1.3;
  for (int side = -1; side <= 1; side += 2) {
    double a = t * 1.0 + side * 0.9;
    double ex = s.cx + side * (s.width * 0.9 + std::sin(a) * 1.5);
    double ey = sy - s.width * 0.4 + std::cos(a) * 2.0;
    double hx = ex + side * (1.5 + std::sin(a + 1.0) * 2.0);
    double hy = ey - s.width * 0.8 - std::cos(a) * 2.5;
    c.Line(s.cx + side * s.width * 0.35, sy, ex, ey, body, 1.6, 0.5);
    c.Line(ex, ey, hx, hy, body, 1.2, 0.45);
  }
  // Head and its hollow face: the mouth opens and closes as it moans.
  double hx = s.cx + std::sin(t) * 1.2;
  // A gaunt, stretched face: narrow skull, sunken eyes, a long howl.
  c.Ellipse(hx, s.top + s.width * 0.7, s.width * 0.4, s.width * 0.72, Rgb(170, 215, 200), 0.6);
  double eye = s.width * 0.1;
  c.Ellipse(hx - s.width * 0.17, s.top + s.width * 0.5, eye, eye * 1.6, Rgb(26, 10, 14), 0.85);
  c.Ellipse(hx + s.width * 0.17, s.top + s.width * 0.5, eye, eye * 1.6, Rgb(26, 10, 14), 0.85);
  double mouth = s.width * (0.16 + 0.12 * (1 + std::sin(t * 2)));
  c.Ellipse(hx, s.top + s.width * 1.0, s.width * 0.11, mouth, Rgb(26, 10, 14), 0.85);
  c.RadialGlow(hx, s.top + s.width * 0.8, s.width * 2.0, Rgb(22, 46, 40), 0.7);
}

Canvas SoulSheet(const Canvas& backdrop, const Spot& spot, const std::vector<Soul>& souls) {
  Canvas under = UnderCell(backdrop, spot);
  return AssembleSheet(spot.cols, spot.rows, spot.cell_w, spot.cell_h, [&](int k) {
    Canvas cell = under;
    for (const Soul& s : souls) PaintSoul(cell, s, k);
    FadeEdges(cell, under, 3);
    return cell;
  });
}

}  // namespace

Canvas MakeLeftSouls(const Canvas& backdrop) {
  // Niche interior spans cell x 5..36; the arch's crown is near the top.
  return SoulSheet(backdrop, kLeftSouls,
                   {{14, 30, 36, 8, 1.7}, {27, 26, 40, 9, 0.0}, {20, 46, 26, 10, 3.6}});
}

Canvas MakeRightSouls(const Canvas& backdrop) {
  return SoulSheet(backdrop, kRightSouls,
                   {{16, 30, 40, 9, 2.4}, {38, 28, 40, 9, 4.4}, {27, 22, 44, 11, 0.0},
                    {27, 52, 24, 11, 1.2}});
}

}  // namespace assetgen::scene1
