/*
 * Draws the runner sheet on a black key: each cell gets a Pose from CellPose, either one of five
 * run phases or a step of raising and firing the gun, and Paint renders it as thick line segments
 * whose knees and elbows Joint solves from fixed segment lengths. Paint walks the same parts
 * twice, an outline pass and then a colour pass, and MakeRunner finally snaps near-black pixels to
 * the pure key.
 */
#include "tools/assetgen/scene1_runner.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/scene1_layout.h"
#include "tools/assetgen/sheet.h"

namespace assetgen::scene1 {

namespace {

// Segment lengths in cell pixels; when a target lies beyond thigh plus shin (55) or upper plus
// fore arm (33), Joint puts the joint on the straight line toward it and the lower segment
// stretches to reach it.
constexpr double kThigh = 27, kShin = 28, kUpper = 17, kFore = 16, kSpine = 33;
// Foot line in the 120-pixel-tall cell.
constexpr double kGround = 111;

struct Pose {
  Point hip;
  double lean;       // radians, forward positive
  Point foot[2];     // 0 = near leg, 1 = far leg
  Point hand[2];     // 0 = gun hand (near), 1 = far hand
  double gun;        // radians above horizontal, pointing forward
  bool flash = false;
  bool smoke = false;
};

// The joint between two limbs reaching from a to b; `bend` picks the side.
Point Joint(Point a, Point b, double l1, double l2, double bend) {
  double dx = b.x - a.x, dy = b.y - a.y;
  // Clamping d avoids a division by zero when the target sits on the root, and it gives a straight
  // limb when the target is out of reach. Worked case: a = (0, 0), b = (0, 40), lengths 27 and 28
  // give along 19.3 and up 18.9, so with bend -1 the knee lands at (18.9, 19.3), ahead of the
  // line.
  double d = std::clamp(std::hypot(dx, dy), 1e-6, l1 + l2 - 1e-6);
  double along = (l1 * l1 - l2 * l2 + d * d) / (2 * d);
  double up = std::sqrt(std::max(l1 * l1 - along * along, 0.0));
  double ux = dx / d, uy = dy / d;
  return {a.x + ux * along - uy * up * bend, a.y + uy * along + ux * up * bend};
}

Point Shoulder(const Pose& p) {
  // Lean tilts the spine forward from vertical; y grows downward, so at lean 0 the shoulder sits
  // kSpine straight above the hip.
  return {p.hip.x + std::sin(p.lean) * kSpine, p.hip.y - std::cos(p.lean) * kSpine};
}

struct Palette {
  Pixel armour, armour_dark, boots, skin_shadow, outline, visor, gun;
};
constexpr Palette kColours{Rgb(104, 126, 156), Rgb(62, 76, 100), Rgb(96, 66, 44),
                           Rgb(44, 50, 64),    Rgb(14, 14, 20), Rgb(255, 70, 40),
                           Rgb(70, 72, 80)};

void Limb(Canvas& c, Point a, Point b, Point e, double w, Pixel col, bool outline) {
  Pixel p = outline ? kColours.outline : col;
  // The outline pass draws the same segments 2.5 wider in the outline colour, so the later colour
  // pass leaves a dark rim; the lower segment is drawn at 0.9 of the width.
  double ww = outline ? w + 2.5 : w;
  c.Line(a.x, a.y, b.x, b.y, p, ww);
  c.Line(b.x, b.y, e.x, e.y, p, ww * 0.9);
}

void Leg(Canvas& c, const Pose& p, int i, Pixel col, bool outline) {
  Point knee = Joint(p.hip, p.foot[i], kThigh, kShin, -1);
  Limb(c, p.hip, knee, p.foot[i], 8, col, outline);
  // The far boot (i = 1) is darkened to 0.7 for depth; each boot is a bar from 2 behind to 7 ahead
  // of the foot, one pixel up.
  Pixel boot = outline ? kColours.outline : Scale(kColours.boots, i ? 0.7 : 1.0);
  c.Line(p.foot[i].x - 2, p.foot[i].y - 1, p.foot[i].x + 7, p.foot[i].y - 1, boot,
         outline ? 7.5 : 5);
}

void Arm(Canvas& c, const Pose& p, int i, Pixel col, bool outline) {
  Point s = Shoulder(p);
  Point elbow = Joint(s, p.hand[i], kUpper, kFore, 1);
  Limb(c, s, elbow, p.hand[i], 6.5, col, outline);
}

void Gun(Canvas& c, const Pose& p, bool outline) {
  Point h = p.hand[0];
  // The sine is negated because y grows downward, so a positive gun angle lifts the muzzle.
  double ca = std::cos(p.gun), sa = -std::sin(p.gun);
  Point tip{h.x + ca * 26, h.y + sa * 26};
  Point back{h.x - ca * 6, h.y - sa * 6};
  Pixel col = outline ? kColours.outline : kColours.gun;
  c.Line(back.x, back.y, tip.x, tip.y, col, outline ? 7.5 : 5);
  if (!outline) c.Line(back.x, back.y - 1, tip.x, tip.y - 1, Rgb(120, 124, 136), 1.2);
  if (!outline && p.flash) {
    c.RadialGlow(tip.x + ca * 5, tip.y + sa * 5, 11, Rgb(255, 200, 80), 1.6);
    c.Ellipse(tip.x + ca * 6, tip.y + sa * 6, 6, 4, Rgb(255, 250, 210));
    for (int k = -1; k <= 1; ++k)
      c.Line(tip.x, tip.y, tip.x + ca * 12 - sa * k * 5, tip.y + sa * 12 + ca * k * 5,
             Rgb(255, 230, 140), 1.5);
  }
  if (!outline && p.smoke) {
    c.Ellipse(tip.x + 4, tip.y - 5, 4, 3, Rgb(120, 120, 126), 0.8);
    c.Ellipse(tip.x + 8, tip.y - 10, 3, 2.5, Rgb(100, 100, 108), 0.7);
  }
}

void Body(Canvas& c, const Pose& p, bool outline) {
  Point s = Shoulder(p);
  Pixel o = kColours.outline;
  c.Line(p.hip.x, p.hip.y, s.x, s.y, outline ? o : kColours.armour, outline ? 17 : 14.5);
  if (!outline) {
    // Chest plate lit from the fires on the right.
    c.Line(p.hip.x + 2, p.hip.y - 6, s.x + 3, s.y + 4, Rgb(150, 170, 196), 4);
    c.Rect(static_cast<int>(p.hip.x - 7), static_cast<int>(p.hip.y - 3), 14, 4, kColours.boots);
  }
  Point head{s.x + std::sin(p.lean) * 9 + 1, s.y - std::cos(p.lean) * 9 - 1};
  c.Circle(head.x, head.y, outline ? 8.5 : 7.2, outline ? o : kColours.armour);
  if (!outline) {
    c.Circle(head.x - 1, head.y - 2, 4.5, Rgb(140, 160, 186), 0.6);
    c.Rect(static_cast<int>(head.x + 1), static_cast<int>(head.y - 1), 6, 3, kColours.visor);
  }
}

void Paint(Canvas& c, const Pose& p) {
  // The whole outline pass runs first so no outline covers colour; within each pass parts go back
  // to front: far leg and arm, near leg, torso, gun, then the near arm over the gun.
  for (bool outline : {true, false}) {
    Pixel far = kColours.armour_dark;
    Leg(c, p, 1, far, outline);
    Arm(c, p, 1, far, outline);
    Leg(c, p, 0, kColours.armour, outline);
    Body(c, p, outline);
    Gun(c, p, outline);
    Arm(c, p, 0, kColours.armour, outline);
  }
}

Pose RunPose(int phase) {
  // Phases 0..4 span one turn; the hip bobs twice per cycle, and the legs run half a turn apart,
  // each foot swinging ±24 about the hip and lifting up to 16 only while cos(ph) > 0, otherwise
  // planted on kGround.
  double a = 2 * M_PI * phase / 5;
  Pose p;
  p.hip = {50, 62 + 2.5 * std::cos(2 * a)};
  p.lean = 0.28;
  for (int i = 0; i < 2; ++i) {
    double ph = a + i * M_PI;
    p.foot[i] = {p.hip.x + 4 + 24 * std::sin(ph), kGround - 16 * std::max(0.0, std::cos(ph))};
  }
  Point s = Shoulder(p);
  p.hand[0] = {s.x + 15 + 2 * std::sin(a), s.y + 19};
  p.hand[1] = {s.x - 12 * std::sin(a), s.y + 24 - 4 * std::cos(a)};
  p.gun = -0.25;
  return p;
}

// Stance with the gun raised by r (0 = pointing at the ground, 1 = level).
Pose AimPose(double r) {
  Pose p;
  p.hip = {42, 62};
  p.lean = 0.06;
  p.foot[0] = {66, kGround};
  p.foot[1] = {32, kGround};
  Point s = Shoulder(p);
  // r = 0 gives -1.2 rad, muzzle down, and r = 1 gives level; the reach grows from 22 to 28.
  p.gun = -1.2 * (1 - r);
  double reach = 22 + 6 * r;
  p.hand[0] = {s.x + std::cos(p.gun + 0.15) * reach, s.y - std::sin(p.gun + 0.15) * reach + 4};
  // The far hand stays at the side until r = 0.4, then slides linearly onto the barrel 9 ahead of
  // the gun hand by r = 1; for example, r = 0.7 gives grip 0.5, halfway.
  double grip = std::clamp((r - 0.4) / 0.6, 0.0, 1.0);
  Point side{s.x - 4, s.y + 30};
  Point on_gun{p.hand[0].x + std::cos(p.gun) * 9, p.hand[0].y - std::sin(p.gun) * 9 + 1};
  p.hand[1] = {side.x + (on_gun.x - side.x) * grip, side.y + (on_gun.y - side.y) * grip};
  return p;
}

Pose CellPose(int col, int row) {
  static constexpr int kRunPhase[5] = {1, 0, 3, 4, 2};  // columns in cycle order 1,0,4,2,3
  if (row == 0) return RunPose(kRunPhase[col]);
  int step = (row - 1) * 5 + col;  // 0..9 across rows 1 and 2
  // Steps 0..7 raise the gun in even steps of 1/7, so step 7 is already level.
  if (step <= 7) return AimPose(step / 7.0);
  Pose p = AimPose(1.0);
  if (step == 8) p.flash = true;
  if (step == 9) {  // recoil: the muzzle kicks up and back
    p.gun = 0.22;
    p.hand[0].x -= 3;
    p.hand[0].y -= 3;
    p.hand[1].x -= 3;
    p.hand[1].y -= 2;
    p.smoke = true;
  }
  return p;
}

}  // namespace

Canvas MakeRunner() {
  return AssembleSheet(kRunner.cols, kRunner.rows, kRunner.cell_w, kRunner.cell_h, [](int k) {
    // Each cell starts as the black key.
    Canvas cell(kRunner.cell_w, kRunner.cell_h, 0);
    // k splits into column k % 5 and row k / 5.
    Paint(cell, CellPose(k % kRunner.cols, k / kRunner.cols));
    // Anything that blended to near-black is the key, not a dim speck.
    cell.ForEach(0, 0, cell.Width(), cell.Height(),
                 [](int, int, Pixel p) { return R(p) + G(p) + B(p) < 12 ? Pixel{0} : p; });
    return cell;
  });
}

}  // namespace assetgen::scene1
