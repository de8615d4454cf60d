/*
 * Builds scene 1's flame and portal sheets: UnderCell takes the backdrop pixels behind a sheet's
 * design position, and every frame starts from a copy of them. Flame frames then fade back to that
 * copy at the cell edges, so each border matches the backdrop.
 */
#include "tools/assetgen/scene1_sheets.h"

#include "tools/assetgen/fire.h"
#include "tools/assetgen/scene1_backdrop.h"
#include "tools/assetgen/sheet.h"

namespace assetgen::scene1 {

namespace {

int Frames(const Spot& s) { return s.cols * s.rows; }

// A sheet whose every frame is one flame over the backdrop.
Canvas FlameSheet(const Canvas& backdrop, const Spot& spot, FlameStyle style, int margin) {
  // The crop is taken once and copied for each frame, so every frame paints on unaltered scenery.
  Canvas under = UnderCell(backdrop, spot);
  return AssembleSheet(spot.cols, spot.rows, spot.cell_w, spot.cell_h, [&](int k) {
    Canvas cell = under;
    PaintFlame(cell, style, k, Frames(spot));
    // Blends the outer margin pixels back toward the bare crop.
    FadeEdges(cell, under, margin);
    return cell;
  });
}

}  // namespace

Canvas UnderCell(const Canvas& backdrop, const Spot& s) {
  // Spot positions are in the 800 x 600 plane, and the factor 0.8 maps them onto the 640 x 480
  // backdrop.
  return CellBackground(backdrop, kPlaneToBitmap, s.x, s.y, s.cell_w, s.cell_h);
}

Canvas MakeRFlame(const Canvas& backdrop) {
  FlameStyle s;
  s.cx = 27;  // over the great brazier's bowl
  s.base_y = 121;
  s.half_w = 17;
  s.height = 96;
  s.turbulence = 0.45;
  s.scale = 2.4;
  s.seed = 201;
  s.blue_core = true;
  return FlameSheet(backdrop, kRFlame, s, 4);
}

Canvas MakeLFlame(const Canvas& backdrop) {
  FlameStyle s;
  s.cx = 12;
  s.base_y = 26;
  s.half_w = 6;
  s.height = 19;
  s.turbulence = 0.35;
  s.scale = 1.6;
  s.seed = 202;
  return FlameSheet(backdrop, kLFlame, s, 2);
}

Canvas MakeRTorch(const Canvas& backdrop) {
  FlameStyle s;
  s.cx = 2.5;
  s.base_y = 24;
  s.half_w = 1.5;
  s.height = 18;
  s.turbulence = 0.25;
  s.scale = 0.9;
  s.seed = 203;
  return FlameSheet(backdrop, kRTorch, s, 1);
}

Canvas MakeLTorch(const Canvas& backdrop) {
  FlameStyle s;
  s.cx = 3.5;
  s.base_y = 17;
  s.half_w = 2.2;
  s.height = 13;
  s.turbulence = 0.3;
  s.scale = 0.9;
  s.seed = 204;
  return FlameSheet(backdrop, kLTorch, s, 1);
}

Canvas MakePortal(const Canvas& backdrop) {
  Canvas under = UnderCell(backdrop, kPortal);
  return AssembleSheet(kPortal.cols, kPortal.rows, kPortal.cell_w, kPortal.cell_h, [&](int k) {
    Canvas cell = under;
    // Offset (0, 0) draws the swirl in cell coordinates; unlike the flames, this sheet gets no
    // edge fade.
    PaintPortal(cell, 0, 0, k);
    return cell;
  });
}

}  // namespace assetgen::scene1
