// Scene 2: a crypt; the zombie stands in an arched alcove at (185, 165).
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/rng.h"
#include "tools/assetgen/scenes25_art.h"

namespace assetgen::scenes25 {

namespace {

// Arch geometry shared by the frame and niche passes: centre x, the row where the round head meets
// the straight jambs, the opening's radius, and the sill row. Moving one moves every part
// together.
constexpr double kAlcoveCx = 221, kAlcoveTop = 160, kAlcoveR = 31, kAlcoveSill = 283;

void PaintCryptFloor(Canvas& c) {
  c.ForEach(0, 286, kW, kH - 286, [](int x, int y, Pixel) {
    // Depth is the distance below a horizon at y = 246. Rows start at 286, so depth is at least 40
    // and the divisions never hit zero.
    double depth = y - 246.0;
    // Perspective tiling: tu spreads out from the vanishing column x = 256, and tv = 70 / depth
    // packs rows closer toward the horizon. At y = 316, depth 70 gives tv = 1, which is a row
    // joint.
    double tu = (x - 256.0) / depth * 2.2, tv = 70.0 / depth;
    double fu = tu - std::floor(tu), fv = tv - std::floor(tv);
    // Distance to the nearest slab edge in tile units, multiplied back by depth to roughly screen
    // pixels, so joints stay about a pixel wide however small the slabs get.
    double joint = std::min(std::min(fu, 1 - fu) * depth * 0.45, std::min(fv, 1 - fv) * depth * 0.9);
    double slab = Hash01(77, static_cast<int>(std::floor(tu)), static_cast<int>(std::floor(tv)));
    double n = Fbm(31, x * 0.06, y * 0.12, 4);
    Pixel base = Scale(Rgb(60, 62, 56), (0.6 + 0.35 * slab) * (0.7 + 0.5 * n));
    // Within one pixel of a joint the stone darkens: to 0.45 right on the edge, and up to 0.95 at
    // the fringe.
    return joint < 1.0 ? Scale(base, 0.45 + 0.5 * joint) : base;
  });
}

void PaintPillar(Canvas& c, int x0, int w) {
  c.ForEach(x0, 0, w, 300, [&](int x, int y, Pixel) {
    // u runs from just above -1 to just below 1 across the shaft, sampled at pixel centres. round
    // is the cylinder's facing term, and the (0.8 - 0.35u) factor lights the left side more.
    double u = (x - x0 + 0.5) / w * 2 - 1;
    double round = std::sqrt(std::max(0.0, 1 - u * u));
    double light = 0.25 + 0.85 * round * (0.8 - 0.35 * u);
    double n = Fbm(41, x * 0.15, y * 0.05, 4);
    // A 2-row dark course every 46 rows marks the stone joints.
    bool band = (y % 46) < 2;
    return Scale(Rgb(84, 86, 78), light * (0.75 + 0.4 * n) * (band ? 0.55 : 1.0));
  });
  // Capital and base mouldings overhang 6 px on each side, with a light top row and a dark bottom
  // row for relief.
  for (int y : {34, 276}) {
    c.Rect(x0 - 6, y, w + 12, 12, Rgb(78, 80, 72));
    c.Rect(x0 - 6, y, w + 12, 2, Rgb(120, 122, 110));
    c.Rect(x0 - 6, y + 10, w + 12, 2, Rgb(30, 32, 28));
  }
}

void PaintAlcove(Canvas& c) {
  // Stone frame: jambs and a ring of voussoirs round the arch.
  auto ring = [&](int x, int y, double r0, double r1) {
    // Offsets are taken from pixel centres. dy <= 0 keeps only the upper half, so the ring forms
    // the arch head and stops at the springing row.
    double dx = x + 0.5 - kAlcoveCx, dy = y + 0.5 - kAlcoveTop;
    double r = std::hypot(dx, dy);
    return dy <= 0 && r >= r0 && r <= r1;
  };
  c.ForEach(170, 110, 103, 180, [&](int x, int y, Pixel p) {
    // Jambs are the strips beside the opening, x 176–189 and 252–265. They run from the springing
    // row to four rows below the sill.
    bool jamb = y > kAlcoveTop && y < kAlcoveSill + 4 &&
                ((x >= 176 && x < kAlcoveCx - kAlcoveR) || (x >= kAlcoveCx + kAlcoveR && x < 266));
    bool arch = ring(x, y, kAlcoveR, kAlcoveR + 12);
    if (!jamb && !arch) return p;
    double ang = std::atan2(y + 0.5 - kAlcoveTop, x + 0.5 - kAlcoveCx);
    // Arch stones are π/7 slices of angle; atan2 in the upper half gives -π..0, so indices run -7
    // to -1. Jamb stones are 22-row courses counted from y = 160.
    int stone = arch ? static_cast<int>(std::floor(ang / (kPi / 7))) : (y - 160) / 22;
    bool joint = arch ? std::fabs(ang / (kPi / 7) - std::round(ang / (kPi / 7))) < 0.05
                      : (y - 160) % 22 == 0;
    double n = Fbm(55, x * 0.2, y * 0.2, 3);
    // Hashing the side (x left of centre) together with the stone index keeps facing jamb stones
    // with the same course number from matching in tone.
    Pixel s = Scale(Rgb(98, 96, 86), (0.8 + 0.3 * Hash01(56, stone, x < kAlcoveCx)) * (0.75 + 0.45 * n));
    return joint ? Scale(s, 0.4) : s;
  });
  // The deep niche behind the zombie, with a faint grave-light at its back.
  c.ForEach(170, 110, 103, 180, [&](int x, int y, Pixel p) {
    double dx = x + 0.5 - kAlcoveCx, dy = y + 0.5 - kAlcoveTop;
    // The opening is a rectangle below the springing row and a disc above it, cut off at the sill.
    bool inside = (dy > 0 ? std::fabs(dx) < kAlcoveR : std::hypot(dx, dy) < kAlcoveR) && y < kAlcoveSill;
    if (!inside) return p;
    double n = Fbm(57, x * 0.12, y * 0.12, 3);
    // depth is 1 across the middle (|dx| under 12.4) and falls to 0 at the walls. There the Mix
    // below leaves the back at half brightness.
    double depth = 1 - SmoothStep(kAlcoveR * 0.4, kAlcoveR, std::fabs(dx));
    Pixel back = Scale(Rgb(34, 40, 36), 0.55 + 0.5 * n);
    return Mix(Scale(back, 0.5), back, depth);
  });
  // The glow is laid after the niche so it tints the dark back instead of being painted over by
  // it.
  c.RadialGlow(kAlcoveCx, 200, 40, Rgb(40, 70, 40), 0.8);
  // Sill the zombie stands on.
  c.Rect(172, kAlcoveSill, 98, 7, Rgb(92, 90, 80));
  c.Rect(172, kAlcoveSill, 98, 1, Rgb(130, 128, 114));
  c.Rect(172, kAlcoveSill + 6, 98, 1, Rgb(26, 26, 22));
}

void PaintSarcophagus(Canvas& c) {
  // The lid's top is a trapezoid narrowing upward, so it reads as receding.
  c.Polygon({{96, 306}, {186, 306}, {176, 292}, {110, 292}}, Rgb(72, 70, 62));
  c.ForEach(96, 306, 90, 44, [](int x, int y, Pixel) {
    double n = Fbm(60, x * 0.15, y * 0.15, 3);
    // The front face darkens from left to right, from full brightness down to about 0.6 at x =
    // 185.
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
  // Fixed seed: the pile comes out the same on every run.
  Rng rng(202);
  for (int i = 0; i < 11; ++i) {
    // Eleven skulls are scattered over about 70 px. The last four (i > 6) sit 12 px higher and,
    // being drawn last, overlap those before them.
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
  // Links are 6 px apart from the top down to bottom, alternating flat rings (even link index) and
  // edge-on bars (odd).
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
  // The glow goes down before the flame so the flame stays on top. It is centred 8 px above the
  // mount.
  c.RadialGlow(x, y - 8, 70, Rgb(50, 80, 30), 0.9);
  PaintFlame(c, x, y + 1, x / 90, {16, 8, 1.5, static_cast<uint32_t>(x) + 1, 0.95});
}

void PaintCobweb(Canvas& c, double cx, double cy, double r, double dir) {
  for (int s = 0; s < 5; ++s) {
    // Five spokes spread over a quarter turn in π/8 steps from dir. With y pointing down, dir 0
    // fans right and down, and π/2 fans down and left.
    double a = dir + s * (kPi / 2) / 4;
    c.Line(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), Rgb(150, 150, 140), 0.6, 0.45);
  }
  // Cross threads start at a quarter of r and step by 0.22 r; for r = 44 that gives rings near 11,
  // 21, 30 and 40 px. Each thread dips to 0.9 of its radius at the middle, so it sags.
  for (double rr = r * 0.25; rr < r; rr += r * 0.22)
    for (int s = 0; s < 4; ++s) {
      double a0 = dir + s * (kPi / 2) / 4, a1 = a0 + (kPi / 2) / 4;
      c.Line(cx + rr * std::cos(a0), cy + rr * std::sin(a0), cx + rr * 0.9 * std::cos((a0 + a1) / 2),
             cy + rr * 0.9 * std::sin((a0 + a1) / 2), Rgb(150, 150, 140), 0.5, 0.4);
      c.Line(cx + rr * 0.9 * std::cos((a0 + a1) / 2), cy + rr * 0.9 * std::sin((a0 + a1) / 2),
             cx + rr * std::cos(a1), cy + rr * std::sin(a1), Rgb(150, 150, 140), 0.5, 0.4);
    }
}

// Layers are painted back to front: wall, moss, floor, pillars, alcove, chains, sconces,
// sarcophagus, skulls, cobwebs, and the vignette over everything.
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
    // Moss appears where the noise passes 0.55 and is full by 0.8. It is weighted from none at y =
    // 120 to full at 290, so it gathers low, and it is at most 60% green.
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

// Zombie poses: arm angles from straight down, positive away from the body.
struct ArmKey {
  int frame;
  double upper, fore;
};
// Keys must be in ascending frame order. The frame-24 key repeats frame 0 and closes the loop.
// Frames 3–5 raise the arm, and at 6 the forearm swings back past the upper arm (negative fore).
constexpr ArmKey kSlapArm[] = {{0, 0.18, 0.05}, {2, 0.25, 0.1}, {3, 1.4, 2.0},  {4, 2.3, 2.8},
                               {5, 2.75, 3.05}, {6, 0.35, -0.55}, {7, 0.4, -0.3}, {9, 0.22, 0.05},
                               {24, 0.18, 0.05}};

ArmKey ArmAt(int frame) {
  // Wraps any frame, negative included, into 0..23; for example, frame -14 becomes 10.
  frame = ((frame % 24) + 24) % 24;
  for (size_t i = 0; i + 1 < std::size(kSlapArm); ++i) {
    const ArmKey &a = kSlapArm[i], &b = kSlapArm[i + 1];
    if (frame >= a.frame && frame < b.frame) {
      // Eases between the two surrounding keys, so the arm slows into and out of each pose.
      double t = SmoothStep(0, 1, static_cast<double>(frame - a.frame) / (b.frame - a.frame));
      return {frame, a.upper + (b.upper - a.upper) * t, a.fore + (b.fore - a.fore) * t};
    }
  }
  // Only reached if no segment matches, which the 0 and 24 keys rule out for a wrapped frame.
  return kSlapArm[0];
}

void DrawZombieArm(Canvas& c, double sx, double sy, int side, int frame, Pixel skin) {
  ArmKey k = ArmAt(frame);
  // Angle 0 hangs straight down, and side (+1 or -1) mirrors the horizontal offset so positive
  // angles point away from the body. The elbow is 16 px from the shoulder and the hand 15 px
  // beyond it.
  double ex = sx + side * 16 * std::sin(k.upper), ey = sy + 16 * std::cos(k.upper);
  double hx = ex + side * 15 * std::sin(k.fore), hy = ey + 15 * std::cos(k.fore);
  Limb(c, sx, sy, ex, ey, 6, Rgb(74, 62, 50));  // ragged sleeve
  Limb(c, ex, ey, hx, hy, 4.5, skin);
  c.Ellipse(hx, hy, 3.6, 3.6, Rgb(14, 16, 12));
  c.Ellipse(hx, hy, 2.8, 2.8, skin);
  for (int f = -1; f <= 1; ++f)
    c.Line(hx, hy, hx + side * f * 1.6 + (hx - ex) * 0.22, hy + (hy - ey) * 0.22 + 1.5, skin, 1.4);
  // The right arm lands at loop frame 6. The left arm is passed frame - 14, so its hit falls at
  // frame 20.
  if (((frame % 24) + 24) % 24 == 6) {  // the slap lands: splatter and a smack
    // Seeded per side, so each arm's splatter is identical every loop but differs between the two
    // arms.
    Rng rng(660 + side);
    for (int i = 0; i < 9; ++i) {
      // Angles -π..0 put the droplets above the hand, squashed to 0.8 vertically.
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
    // tilt shifts both eyes sideways and moves them vertically by opposite amounts, tipping the
    // face.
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

void PaintZombie(Canvas& c, int frame) {
  // One sine cycle per 24 frames drives the idle sway. tilt leads by one radian, so the head moves
  // slightly out of step with the body.
  double a = 2 * kPi * frame / 24;
  double sway = 1.6 * std::sin(a), tilt = 0.35 * std::sin(a + 1.0), knee = 1.5 * std::sin(a);
  Pixel skin = Rgb(108, 124, 88), cloth = Rgb(78, 64, 52), trousers = Rgb(50, 48, 58);
  // The chest sways 1.3 times as far as the hips, so the upper body leans with each swing.
  double hip = 36 + sway, chest = 36 + sway * 1.3;
  // Legs, shuffling a little from knee to knee.
  Limb(c, hip - 6, 74, 29 + knee, 93, 7, trousers);
  // The knees shift by ±1.5 px in opposite directions while the feet stay planted at x 28 and 44.
  Limb(c, 29 + knee, 93, 28, 111, 6, trousers);
  Limb(c, hip + 6, 74, 43 - knee, 93, 7, trousers);
  Limb(c, 43 - knee, 93, 44, 111, 6, trousers);
  c.Ellipse(26, 113, 5, 2.6, Rgb(30, 26, 22));
  c.Ellipse(46, 113, 5, 2.6, Rgb(30, 26, 22));
  // Torso: a torn shirt over grey ribs.
  std::vector<Point> shirt = {{chest - 14, 40}, {chest + 14, 40}, {hip + 11, 76}, {hip + 6, 72},
                              {hip + 2, 78},    {hip - 3, 72},    {hip - 8, 77},  {hip - 11, 72}};
  // The outline copy is pushed 1 px outward from the hip line and filled dark first. The shirt
  // drawn over it then leaves a thin dark border at the sides.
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
  // The arms are drawn after the head and torso so the swing can cross them. The left arm runs 14
  // frames behind the right.
  DrawZombieArm(c, chest + 12, 42, 1, frame, skin);
  DrawZombieArm(c, chest - 12, 42, -1, frame - 14, skin);
}

}  // namespace

const Canvas& Scene2Scenery() {
  // Painted once, on the first call, then shared by reference. C++ makes this static's
  // initialisation thread-safe.
  static const Canvas c = PaintScene2();
  return c;
}

// The figure is lit from the sconce on its left: the far side falls into shadow.
void DrawZombie(Canvas& c, int frame) {
  // A copy of the canvas taken before painting lets the shading pass tell the figure's pixels from
  // the backdrop.
  const Canvas bare = c;
  PaintZombie(c, frame);
  // Same hip sway formula as PaintZombie, so the shadow line follows the body.
  double hip = 36 + 1.6 * std::sin(2 * kPi * frame / 24);
  c.ForEach(0, 0, c.Width(), c.Height(), [&](int x, int y, Pixel p) {
    // Pixels the figure left unchanged are skipped. A figure pixel that happens to equal the
    // backdrop there also goes unshaded.
    if (p == bare.Get(x, y)) return p;
    // f runs from 1.12 left of hip - 8 down to 0.62 right of hip + 16, and loses up to another
    // 0.15 between y 60 and 115. At the right foot that comes to about 0.47.
    double f = 1.12 - 0.5 * SmoothStep(-8, 16, x - hip) - 0.15 * SmoothStep(60, 115, y);
    return Scale(p, f);
  });
}

}  // namespace assetgen::scenes25
