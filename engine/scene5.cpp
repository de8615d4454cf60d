// Scene 5: two animations and short bursts of a third.

#include "engine/procs.h"
#include "engine/program.h"
#include "engine/scene_blit.h"
#include "engine/scenes.h"

namespace kv::scene {
namespace {

// A burst draws cells 1 to 11 in successive frames; cell 11 then stays.
void Burst() {
  auto& c = Scenes();
  if (!c.gbSc5Burst && RandInteger(1, 5) == 1) c.gbSc5Burst = kTrue;
  if (!c.gbSc5Burst) return;
  c.giSc5Frame3 = Inc(c.giSc5Frame3);
  DrawCell(kSc5Sprite3, c.giSc5Frame3, 0);
  if (c.giSc5Frame3 > 10) {
    c.giSc5Frame3 = 0;
    c.gbSc5Burst = kFalse;
  }
}

}  // namespace

void DrawScene5() {
  auto& c = Scenes();
  Burst();
  if (Ticks(c.giTickA, 3)) {
    c.giSc5Frame1 = NextFrame(c.giSc5Frame1, 3);
    DrawCell(kSc5Sprite1, c.giSc5Frame1, 0);
  }
  if (Ticks(c.giTickB, 2)) {
    c.giSoulFrame = NextFrame(c.giSoulFrame, 10);
    Cell cell{c.giSc5Col, c.giSc5Row};
    MapCell(kSc5Sprite2Cells, c.giSoulFrame, cell);
    c.giSc5Col = cell.col;
    c.giSc5Row = cell.row;
    DrawCell(kSc5Sprite2, c.giSc5Col, c.giSc5Row);
  }
}

}  // namespace kv::scene
