// Scene 5: a chamber with a chained beast at (68, 80), a cauldron bubbling at
// (391, 247) and sparks from its fire at (391, 336).
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/rng.h"
#include "tools/assetgen/scenes25_art.h"

namespace assetgen::scenes25 {

namespace {

void PaintChamber(Canvas& c) {
  StoneStyle wall;
  wall.block_w = 40;
  wall.block_h = 22;
  wall.base = Rgb(62, 42, 38);
  wall.mortar_colour = Rgb(24, 14, 12);
  wall.seed = 51;
  // The wall fills rows 0 to 299, and the floor pass below starts at row 296, so it paints over
  // the wall's last four rows.
  Stones(c, 0, 0, kW, 300, wall);
  c.ForEach(0, 296, kW, kH - 296, [](int x, int y, Pixel) {
    double depth = y - 260.0;
    // A perspective tile grid: depth grows towards the bottom, so tiles widen nearer the viewer.
    // For example, row 296 has depth 36 and tv about 1.67, while row 383 has depth 123 and tv
    // about 0.49. At x 256, tu is 0, so a joint runs straight down the middle.
    double tu = (x - 256.0) / depth * 1.8, tv = 60.0 / depth;
    double fu = tu - std::floor(tu), fv = tv - std::floor(tv);
    // The distance to the nearest tile edge, turned into rough pixels. Only pixels within 1.2 of a
    // joint become mortar.
    double joint = std::min(std::min(fu, 1 - fu) * depth * 0.5, std::min(fv, 1 - fv) * depth);
    Pixel base = Scale(Rgb(62, 46, 42), 0.6 + 0.5 * Fbm(501, x * 0.05, y * 0.1, 4));
    double hot = SmoothStep(0.45, 0.7, Fbm(502, x * 0.03, y * 0.06, 3));
    // Mortar is the darkened stone, turned towards embers where the hot noise field is strong. It
    // fades back to the plain stone as the distance nears 1.2.
    if (joint < 1.2) return Mix(Mix(Scale(base, 0.4), FireColour(0.5), hot), base, joint / 1.2);
    return base;
  });
  // The beast's alcove: a tall dark arch on the left.
  c.ForEach(36, 40, 210, 262, [](int x, int y, Pixel p) {
    double dx = x + 0.5 - 144, dy = y + 0.5 - 130;
    // Below the spring line at y 130 the alcove has straight sides 100 either side of x 144. Above
    // it is a half ellipse reaching up to y 44. The ForEach window covers both parts with a little
    // spare.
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
  // The centre, the radii of the lump's ellipse, and its peak height.
  double cx, cy, rx, ry, h;
};
// Each entry repeats an ellipse that PaintBeast draws: chest, shoulders, head, snout, brow and so
// on. This makes the shading follow the painted shapes.
constexpr Bump kBeastBumps[] = {
    {144, 190, 50, 44, 30}, {102, 166, 25, 18, 22}, {186, 166, 25, 18, 22}, {130, 180, 16, 12, 34},
    {158, 180, 16, 12, 34}, {144, 126, 26, 24, 36}, {144, 142, 15, 10, 44}, {144, 114, 20, 5, 40},
    {136, 206, 8, 6, 32},   {152, 206, 8, 6, 32},   {136, 220, 8, 6, 31},  {152, 220, 8, 6, 31}};

double BeastHeight(double x, double y) {
  // The value -1 marks ground outside every lump. ShadeBeast leaves those pixels alone.
  double h = -1;
  for (const Bump& b : kBeastBumps) {
    double dx = (x - b.cx) / b.rx, dy = (y - b.cy) / b.ry, d2 = dx * dx + dy * dy;
    // Each lump is a dome, rising from 0.4 h at its rim to h at its centre. The chest, for
    // example, gives 12 at its rim and 30 at its centre. Where lumps overlap, the higher one wins.
    if (d2 < 1) h = std::max(h, b.h * std::sqrt(1 - d2) * 0.6 + b.h * 0.4);
  }
  return h;
}

// The shading covers every lump whole: a window cutting into one leaves a
// hard edge where shaded and flat paint meet.
void ShadeBeast(Canvas& c) {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const Bump& b : kBeastBumps) {
    x0 = std::min(x0, b.cx - b.rx), x1 = std::max(x1, b.cx + b.rx);
    y0 = std::min(y0, b.cy - b.ry), y1 = std::max(y1, b.cy + b.ry);
  }
  // The window is the union of the lumps' bounding boxes, with one spare pixel on every side.
  const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
  const int right = static_cast<int>(std::ceil(x1)) + 1, bottom = static_cast<int>(std::ceil(y1)) + 1;
  c.ForEach(left, top, right - left, bottom - top, [](int x, int y, Pixel p) {
    double h = BeastHeight(x + 0.5, y + 0.5);
    if (h < 0) return p;
    // These are central differences over two pixels. At a lump's rim the height jumps from -1 to
    // 0.4 h, which gives a steep false slope. The clamp on the next line bounds it.
    double gx = (BeastHeight(x + 1.5, y + 0.5) - BeastHeight(x - 0.5, y + 0.5)) / 2;
    double gy = (BeastHeight(x + 0.5, y + 1.5) - BeastHeight(x + 0.5, y - 0.5)) / 2;
    gx = std::clamp(gx, -3.0, 3.0), gy = std::clamp(gy, -3.0, 3.0);
    // Flat paint is scaled to 0.55. With the slopes clamped to ±3, the factor stays between about
    // 0.05 and 1.05, so the lower clamp of 0.25 is what limits the darkest side.
    double front = 0.55 + 0.12 * (-gx * 0.6 - gy * 0.8);
    // Orange is added only where height rises with y (gy > 0), and is capped at 0.7.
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
    // The arms are painted first so the body and shoulders drawn later overlap their tops. Each
    // arm has an upper and a lower segment, ending in five claws at y 288 to 298.
    Limb(c, sx, 168, sx + s * 16, 232, 22, dark);
    Limb(c, sx + s * 16, 232, sx + s * 10, 286, 17, dark);
    for (int k = -2; k <= 2; ++k)
      c.Line(sx + s * 10 + k * 4, 288, sx + s * 10 + k * 5.5, 298, Rgb(200, 190, 160), 2.0);
    c.Rect(static_cast<int>(sx + s * 10) - 10, 262, 20, 7, Rgb(70, 70, 74));
    // Thirteen links, t from 0 to 0.96, arc outward 60 px and upward from the shackle.
    for (double t = 0; t < 1; t += 0.08)
      c.Ellipse(sx + s * 10 + s * t * 60, 265 - t * 90 + 30 * t * t, 2.2, 2.8, Rgb(80, 80, 86));
  }
  // Body: chest and shoulders.
  c.Ellipse(144, 190, 52, 46, line);
  // Each body part is a fill drawn over an ellipse two pixels larger in the line colour, leaving a
  // two-pixel outline.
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
    // The horn outline runs out along the upper edge and back along the lower edge. It is 12 px
    // thick at the root and narrows towards the tip.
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
  // Shading comes last, so it darkens and lights everything already painted inside the lumps.
  ShadeBeast(c);
}

void PaintCauldron(Canvas& c) {
  // Coals under it (the sparks fly from them), then the pot, then its mouth.
  c.ForEach(395, 338, 64, 20, [](int x, int y, Pixel p) {
    // The coals form an ellipse 32 by 8 around (426.5, 350). They are hottest at the top (dy < 0)
    // and cool towards the bottom.
    double dx = (x - 426.5) / 32, dy = (y - 350.0) / 8;
    if (dx * dx + dy * dy > 1) return p;
    return FireColour(0.25 + 0.5 * Fbm(510, x * 0.3, y * 0.3, 3) * (1 - dy * 0.3));
  });
  c.RadialGlow(426, 345, 60, Rgb(120, 50, 10), 0.9);
  for (int s : {-1, 1}) c.Line(426 + s * 28, 318, 426 + s * 34, 342, Rgb(20, 18, 18), 4.0);
  c.Ellipse(426.5, 306, 42, 32, Rgb(8, 8, 10));
  c.ForEach(384, 282, 86, 58, [](int x, int y, Pixel p) {
    // Shading uses radii one pixel smaller than the black silhouette, leaving a dark rim. Rows
    // above 287 stay black under the mouth.
    double dx = (x + 0.5 - 426.5) / 41, dy = (y + 0.5 - 306) / 31;
    double d = dx * dx + dy * dy;
    if (d > 1 || y < 287) return p;
    double light = 0.3 + 0.7 * std::max(0.0, -dx * 0.5 - dy * 0.5 + 0.4) + 0.5 * std::max(0.0, dy);
    return AddRgb(Scale(Rgb(50, 50, 56), light), Scale(Rgb(90, 40, 10), std::max(0.0, dy)));
  });
  c.Ellipse(426.5, 286, 37, 8, Rgb(30, 30, 34));
  // The brew sits in the same ellipse, centre (426.5, 286) and radii 34 by 6, that DrawSc5Brew
  // repaints in its cell.
  c.Ellipse(426.5, 286, 34, 6, Rgb(20, 60, 20));
}

Canvas PaintScene5() {
  Canvas c(kW, kH);
  // The order matters: the cauldron and braziers cover the chamber, and the vignette darkens
  // everything last.
  PaintChamber(c);
  PaintBeast(c);
  PaintCauldron(c);
  for (double x : {290.0, 480.0}) {  // braziers on the back wall
    c.Rect(static_cast<int>(x) - 8, 170, 16, 6, Rgb(60, 50, 40));
    c.Rect(static_cast<int>(x) - 2, 176, 4, 40, Rgb(50, 40, 30));
    c.RadialGlow(x, 160, 60, Rgb(100, 50, 10), 0.9);
    // The scenery is still, so the phase x / 100 just gives each brazier a different flame shape.
    // Its x also serves as the seed.
    PaintFlame(c, x, 171, x / 100, {22, 12, 2, static_cast<uint32_t>(x), 1.0});
  }
  Vignette(c, 0.75, 0.5);
  return c;
}

}  // namespace

const Canvas& Scene5Scenery() {
  // Built on the first call and reused after that. Every caller shares this one canvas.
  static const Canvas c = PaintScene5();
  return c;
}

// The beast breathes: its chest and head rise and widen a little, the warp
// fading to nothing well inside the cell so its edge stays put.
void DrawSc5Beast(Canvas& c, int frame) {
  // The warp reads from this copy, so pixels already moved are not sampled again.
  const Canvas bare = c;
  static const double kBreath[4] = {0.0, 0.55, 1.0, 0.45};  // in, held, out
  // The frame wraps into 0 to 3, even when negative. Frames 0 to 3 give s = -1, 0.1, 1 and -0.1.
  double s = kBreath[((frame % 4) + 4) % 4] * 2 - 1;
  int w = c.Width(), h = c.Height();
  c.ForEach(0, 0, w, h, [&](int x, int y, Pixel) {
    double edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
    // k is 0 within 4 px of the cell edge and 1 beyond 22 px. The reversed SmoothStep also makes
    // it 1 above row 40, falling to 0 by row 124, so only the chest and head move.
    double k = SmoothStep(4, 22, edge) * SmoothStep(124, 40, y);
    // Column 76 is the beast's centre line (144 - kBeastX). With s = 1 the sample points pull 2 px
    // towards it at columns 0 and 152, widening the body, and the content rises 2.2 px.
    double dx = s * 2.0 * (x - 76.0) / 76.0 * k, dy = -s * 2.2 * k;
    return Sample(bare, x - dx, y - dy);
  });
  double glow = 0.55 + 0.35 * (s + 1) / 2;
  // Eye row 121 in scene space, moved by the same lift as the head.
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
  // The phase reaches 1 at frame 11.
  double phase = frame / 11.0;
  double mx = 426.5 - kBrewX, my = 286 - kBrewY;
  c.ForEach(0, 0, c.Width(), c.Height(), [&](int x, int y, Pixel p) {
    double dx = (x + 0.5 - mx) / 34, dy = (y + 0.5 - my) / 6;
    if (dx * dx + dy * dy > 1) return p;
    // The phase adds 8 lattice steps, one whole period of 8, so the swirl joins up at phase 1.
    double swirl = PeriodicNoise(520, x * 0.2 + phase * 8, y * 0.5, 8 + static_cast<int>(x * 0.2) * 0);
    return Mix(Rgb(30, 110, 20), Rgb(120, 230, 60), 0.3 + 0.5 * swirl);
  });
  for (int i = 0; i < 5; ++i) {  // bubbles swelling and bursting in turn
    // The five bubbles are staggered by a fifth of the loop. Each swells for t < 0.75 (radius 1 to
    // about 3.6) and then bursts into four rising droplets.
    double t = std::fmod(phase + i / 5.0, 1.0);
    double bx = mx - 24 + i * 12 + 3 * std::sin(i * 2.1), by = my - 1 + (i % 2) * 2;
    if (t < 0.75)
      c.Circle(bx, by - t * 2, 1 + t * 3.5, Rgb(150, 250, 90), 0.85);
    else
      for (int k = 0; k < 4; ++k)
        c.Set(static_cast<int>(bx + (k - 1.5) * 2.5), static_cast<int>(by - 3 - (t - 0.75) * 12), Rgb(170, 255, 110));
  }
  for (int i = 0; i < 3; ++i) {  // vapour curling up off the brew
    // The three puffs are staggered by a third of the loop. Each rises 30 px, grows from radius 3
    // to 8 and fades out.
    double t = std::fmod(phase + i / 3.0, 1.0);
    double vx = mx - 14 + i * 14 + 4 * std::sin(t * 5 + i), vy = my - 6 - t * 30;
    c.Circle(vx, vy, 3 + t * 5, Rgb(90, 160, 80), 0.35 * (1 - t));
  }
}

void DrawSc5Sparks(Canvas& c, int frame) {
  if (frame < 1 || frame > 10) return;  // cells 0 and 11: the coals at rest
  // Reseeding on every call gives the same seven sparks in every frame, so each keeps one path
  // from frame to frame.
  Rng rng(530);
  double t = (frame - 1) / 10.0;
  if (frame <= 2) c.RadialGlow(8, 15, 5, Rgb(255, 160, 60), 0.7 / frame);
  for (int i = 0; i < 7; ++i) {
    double vx = rng.Range(-5, 5), vy = rng.Range(-17, -10), life = rng.Range(0.6, 1.1);
    if (t > life) continue;
    // A thrown path from the coals at (8, 15) with a downward pull of 7 t². The tail on the next
    // line points back along its velocity, vy + 14 t.
    double x = 8 + vx * t, y = 15 + vy * t + 7 * t * t;
    double heat = 1 - t / life;
    Pixel hot = FireColour(0.65 + 0.35 * heat);
    c.Line(x, y, x - vx * 0.12, y - (vy + 14 * t) * 0.12, Scale(hot, 0.8), 0.8, 0.6 * heat + 0.2);
    c.Blend(static_cast<int>(x), static_cast<int>(y), hot, 1.0);
  }
}

}  // namespace assetgen::scenes25
