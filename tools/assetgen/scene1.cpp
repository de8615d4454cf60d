// Scene 1's outputs: the backdrop, its opaque sheets (painted over the
// backdrop pixels behind them), the lightning and the runner.
#include <cmath>

#include "tools/assetgen/registry.h"
#include "tools/assetgen/scene1_backdrop.h"
#include "tools/assetgen/scene1_layout.h"
#include "tools/assetgen/scene1_runner.h"
#include "tools/assetgen/scene1_sheets.h"
#include "tools/assetgen/scene1_sky.h"

namespace assetgen {

namespace {

// The name the backdrop is registered under, and the name every on-backdrop maker and placement
// uses to find it; the match is exact, letter case included.
constexpr const char* kBackdrop = "Kravex1.BMP";

// Copies the file name, the keyed flag and the cell grid from the spot; the target is always
// install, and the depth keeps its 24-bit default.
Output SheetOutput(const scene1::Spot& s, std::function<Canvas()> make) {
  return Output{s.file, std::move(make), s.keyed, Target::kInstall,
                Grid{s.cell_w, s.cell_h, s.cols, s.rows}};
}

// The placed size is the cell size divided by shrink and rounded, so a 100-pixel cell with shrink
// 1.77 covers lround(56.5) = 56 plane units.
void Place(Registry& r, const scene1::Spot& s, int col, int row, int x, int y, double shrink = 1) {
  r.AddPlacement({kBackdrop, s.file, col, row, x, y,
                  static_cast<int>(std::lround(s.cell_w / shrink)),
                  static_cast<int>(std::lround(s.cell_h / shrink)), 800, 600});
}

void PlaceAll(Registry& r) {
  using namespace scene1;
  Place(r, kSky1, 0, 0, kSky1.x, kSky1.y);
  Place(r, kSky2, 0, 0, kSky2.x, kSky2.y);
  Place(r, kPortal, 3, 0, kPortal.x, kPortal.y);
  Place(r, kRFlame, 2, 0, kRFlame.x, kRFlame.y);
  Place(r, kLFlame, 2, 0, kLFlame.x, kLFlame.y);
  Place(r, kRTorch, 2, 0, kRTorch.x, kRTorch.y);
  Place(r, kLTorch, 2, 0, kLTorch.x, kLTorch.y);
  Place(r, kLeftSouls, 4, 0, kLeftSouls.x, kLeftSouls.y);
  Place(r, kRightSouls, 4, 0, kRightSouls.x, kRightSouls.y);
  Place(r, kLava1, 7, 0, kLava1.x, kLava1.y);
  // The runner in three moments of a run: coming in, firing, and leaving.
  Place(r, kRunner, 1, 0, 50, 342);
  Place(r, kRunner, 3, 2, 222, 425, 1.1575);
  Place(r, kRunner, 4, 0, 348, 403, 1.77);
}

}  // namespace

void AddScene1(Registry& r) {
  using namespace scene1;
  r.Add({kBackdrop, [] { return MakeBackdrop(); }});
  // Wraps a maker that paints over the backdrop, so the backdrop is fetched through
  // Registry::Picture only when the sheet is made, rendered once and shared by every sheet. The
  // lambda captures the registry by reference, so the registry must outlive any call to these
  // makers.
  auto on_backdrop = [&r](Canvas (*make)(const Canvas&)) {
    return [&r, make] { return make(r.Picture(kBackdrop)); };
  };
  r.Add(SheetOutput(kRFlame, on_backdrop(MakeRFlame)));
  r.Add(SheetOutput(kLFlame, on_backdrop(MakeLFlame)));
  r.Add(SheetOutput(kRTorch, on_backdrop(MakeRTorch)));
  r.Add(SheetOutput(kLTorch, on_backdrop(MakeLTorch)));
  r.Add(SheetOutput(kSky1, [] { return MakeSky1(); }));
  r.Add(SheetOutput(kSky2, [] { return MakeSky2(); }));
  r.Add(SheetOutput(kLava1, on_backdrop(MakeLava1)));
  r.Add(SheetOutput(kLava2, on_backdrop(MakeLava2)));
  r.Add(SheetOutput(kLeftSouls, on_backdrop(MakeLeftSouls)));
  r.Add(SheetOutput(kRightSouls, on_backdrop(MakeRightSouls)));
  r.Add(SheetOutput(kPortal, on_backdrop(MakePortal)));
  r.Add(SheetOutput(kRunner, [] { return MakeRunner(); }));
  // Placements are recorded after all outputs; they hold names only, so their order relative to
  // the outputs does not affect lookup.
  PlaceAll(r);
}

}  // namespace assetgen
