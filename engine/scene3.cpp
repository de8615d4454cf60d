// Scene 3: a strip of animated sky, two platforms moving up and down, and
// two torches, all on one tick.

#include "engine/program.h"
#include "engine/scene_blit.h"
#include "engine/scenes.h"

namespace kv::scene {
namespace {

void Sky() {
  auto& c = Scenes();
  c.giSc3SkyFrame = NextFrame(c.giSc3SkyFrame, 65);
  if (c.giSc3SkyFrame == 22) c.giSc3SkyFrame = 23;
  Cell cell{c.giSc3SkyCol, c.giSc3SkyRow};
  MapCell(kSc3SkyCells, c.giSc3SkyFrame, cell);
  c.giSc3SkyCol = cell.col;
  c.giSc3SkyRow = cell.row;
  DrawCell(kSc3Sky, c.giSc3SkyCol, c.giSc3SkyRow);
}

// Back and forth: each end frame is shown once (..., 10, 11, 10, ... 1, 0, 1).
void Platforms() {
  auto& c = Scenes();
  c.giSc3PlatFrame = c.gbSc3PlatUp ? Inc(c.giSc3PlatFrame) : Dec(c.giSc3PlatFrame);
  if (c.giSc3PlatFrame > 11) {
    c.gbSc3PlatUp = kFalse;
    c.giSc3PlatFrame = 10;
  } else if (c.giSc3PlatFrame < 0) {
    c.gbSc3PlatUp = kTrue;
    c.giSc3PlatFrame = 1;
  }
  Cell cell{c.giSc3PlatCol, c.giSc3PlatRow};
  MapCell(kSc3PlatCells, c.giSc3PlatFrame, cell);
  c.giSc3PlatCol = cell.col;
  c.giSc3PlatRow = cell.row;
  DrawCell(kSc3LeftPlat, c.giSc3PlatCol, c.giSc3PlatRow);
  DrawCell(kSc3RightPlat, c.giSc3PlatCol, c.giSc3PlatRow);
}

// The second torch reads its cells one pixel row lower on the same sheet.
void Torches() {
  auto& c = Scenes();
  auto& s = Saver();
  c.giSc3TorchFrame = NextFrame(c.giSc3TorchFrame, 11);
  const int16_t n = c.giSc3TorchFrame;
  DrawCell(kSc3Torch1, n, 0);
  const Sprite& t = kSc3Torch2;
  Copy(s.goBackBuffer, DesignRect(t.x, t.y, t.w, t.h), s.*t.sheet, {t.w * n, 1, t.w, t.h});
}

}  // namespace

void DrawScene3() {
  if (!Ticks(Scenes().giSc3Tick, 2)) return;
  Sky();
  Platforms();
  Torches();
}

}  // namespace kv::scene
