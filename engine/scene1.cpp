// Scene 1's ambient animation: portal, flames and torches, souls, lava and
// lightning, drawn in this order around the runner.

#include "engine/procs.h"
#include "engine/program.h"
#include "engine/scene_blit.h"
#include "engine/scenes.h"

namespace kv::scene {
namespace {

void Portal() {
  auto& c = Scenes();
  if (!Ticks(c.giPortalTick, 1)) return;
  c.giPortalFrame = NextFrame(c.giPortalFrame, 9);
  DrawCell(kPortal, c.giPortalFrame, 0);
}

void FlamesAndTorches() {
  auto& c = Scenes();
  auto& s = Saver();
  s.glRefNumber = 10;
  if (!Ticks(c.giFlameTick, 2)) return;
  s.glRefNumber = 11;
  c.giRFlameFrame = NextFrame(c.giRFlameFrame, 9);
  DrawCell(kRFlame, c.giRFlameFrame, 0);
  s.glRefNumber = 12;
  c.giLFlameFrame = NextFrame(c.giLFlameFrame, 4);
  DrawCell(kLFlame, c.giLFlameFrame, 0);
  s.glRefNumber = 13;
  c.giTorchFrame = NextFrame(c.giTorchFrame, 4);
  DrawCell(kRTorch, c.giTorchFrame, 0);
  DrawCell(kLTorch, c.giTorchFrame, 0);
}

void Souls() {
  auto& c = Scenes();
  auto& s = Saver();
  s.glRefNumber = 17;
  if (!Ticks(c.giSoulTick, 3)) return;
  s.glRefNumber = 18;
  c.giSoulFrame = NextFrame(c.giSoulFrame, 11);
  DrawCell(kLeftSouls, c.giSoulFrame, 0);
  s.glRefNumber = 19;
  Cell cell{c.giRSoulCol, c.giRSoulRow};
  MapCell(kRSoulCells, c.giSoulFrame, cell);
  c.giRSoulCol = cell.col;
  c.giRSoulRow = cell.row;
  DrawCell(kRightSouls, c.giRSoulCol, c.giRSoulRow);
}

// A burst shows frames 0..27 and then 0 again; the frame that starts one
// draws nothing, and no new burst can start in the frame that ends one.
void Lava() {
  auto& c = Scenes();
  if (!c.gbLavaActive) {
    if (RandInteger(0, 150) == 100) {
      c.gbLavaActive = kTrue;
      c.giLavaFrame = -1;
    }
    return;
  }
  c.giLavaFrame = Inc(c.giLavaFrame);
  if (c.giLavaFrame > 27) {
    c.giLavaFrame = 0;
    c.gbLavaActive = kFalse;
  }
  Cell cell{c.giLavaCol, c.giLavaRow};
  MapCell(kLavaCells, c.giLavaFrame, cell);
  c.giLavaCol = cell.col;
  c.giLavaRow = cell.row;
  // Rows 0 and 1 are on the first sheet, row 2 is the second sheet's row 0.
  if (c.giLavaRow < 2)
    DrawCell(kLava1, c.giLavaCol, c.giLavaRow);
  else
    DrawCell(kLava2, c.giLavaCol, 0);
}

void Flash() {
  DrawKeyed(kSky1);
  DrawKeyed(kSky2);
}

// A strike shows the overlays for four frames, erases them, shows them for
// two more and erases them again; between strikes the sky is left alone.
void Lightning() {
  auto& c = Scenes();
  auto& s = Saver();
  c.giLightningCount = Dec(c.giLightningCount);
  if (c.giLightningCount == 26 || c.giLightningCount == 22) {
    const Rect sky{0, 0, Scaled(kSkySaveW, s.gsngScaleX), Scaled(kSkySaveH, s.gsngScaleY)};
    Copy(s.goBackBuffer, sky, s.goSkySave, sky);
  }
  if (c.giLightningCount == 24) Flash();
  if (c.giLightningCount <= 0) {
    c.giLightningCount = 0;
    if (RandInteger(0, 50) == 50) {
      if (ThunderTicked()) PlayOnce(&SoundState::gsndThunder);
      c.giLightningCount = 30;
      Flash();
    }
  }
}

}  // namespace

void DrawScene1() {
  auto& s = Saver();
  s.glRefNumber = 8;
  s.glRefNumber = 9;
  Portal();
  FlamesAndTorches();
  RunnerFrame();
  Souls();
  s.glRefNumber = 20;
  Lava();
  Lightning();
}

}  // namespace kv::scene
