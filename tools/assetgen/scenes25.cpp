// Scenes 2 to 5: four 512 x 384 backdrops and their opaque sprite sheets.
//
// No sheet here has a colour key, so each cell starts as the very scenery its
// sprite covers and the sprite's paint fades back to that scenery over the
// cell's outer pixels: a cell's edge equals the backdrop and no box shows.
// Each backdrop is its bare scenery with every sprite's resting cell already
// on it, drawn as the program draws it, so the wiped-in picture matches the
// first frames.
#include <string>
#include <vector>

#include "tools/assetgen/registry.h"
#include "tools/assetgen/scenes25_art.h"

namespace assetgen {

namespace {

using namespace scenes25;

// The catalogue: every sheet, where the program reads it and where it sits.

struct Rest {  // a cell drawn into the backdrop exactly as the program draws it
  int col, row, src_y, read_w, read_h, x, y, w, h;
};

struct SheetMaker {
  const char* file;
  const char* backdrop;
  int cell_w, cell_h, cols, rows, x, y;
  int sheet_h;  // 0: rows x cell_h
  int band;     // pixels over which a cell fades back to the scenery
  const Canvas& (*scenery)();
  void (*draw)(Canvas&, int);
  std::vector<Rest> rests;
};

const std::vector<SheetMaker>& Makers() {
  static const std::vector<SheetMaker> makers = {
      {"zombies.bmp", "Kravex2.BMP", 72, 118, 8, 3, kZombieX, kZombieY, 0, 3, &Scene2Scenery,
       &DrawZombie, {{0, 0, 0, 72, 118, kZombieX, kZombieY, 72, 118}}},
      {"r7n3sky.bmp", "Kravex3.BMP", 28, 85, 22, 3, kSkyX, kSkyY, 0, 3, &Scene3Scenery, &DrawSc3Sky,
       {{1, 0, 0, 28, 85, kSkyX, kSkyY, 28, 85}}},
      {"r7n3lp.bmp", "Kravex3.BMP", 143, 79, 4, 3, 188, 179, 0, 4, &Scene3Scenery, &DrawSc3LeftPlat,
       {{1, 0, 0, 143, 79, 188, 179, 143, 79}}},
      {"r7n3rp.bmp", "Kravex3.BMP", 113, 116, 4, 3, 399, 245, 0, 4, &Scene3Scenery,
       &DrawSc3RightPlat, {{1, 0, 0, 113, 116, 399, 245, 113, 116}}},
      {"Sc3torch.bmp", "Kravex3.BMP", 11, 19, 12, 1, kTorch1X, kTorch1Y, 0, 2, &Scene3Scenery,
       &DrawSc3Torch,
       {{1, 0, 0, 11, 18, kTorch1X, kTorch1Y, 11, 18}, {1, 0, 1, 11, 18, kTorch2X, kTorch2Y, 11, 18}}},
      {"sc4_1.bmp", "Kravex4.BMP", 21, 38, 10, 1, kTubeX, kTubeY, 0, 2, &Scene4Scenery, &DrawSc4Tube,
       {{0, 0, 0, 21, 38, kTubeX, kTubeY, 21, 38}}},
      {"sc4_2.bmp", "Kravex4.BMP", 36, 24, 2, 1, kScopeX, kScopeY, 0, 2, &Scene4Scenery,
       &DrawSc4Scope, {{0, 0, 0, 35, 24, kScopeX, kScopeY, 36, 24}}},
      {"sc5_1.bmp", "Kravex5.BMP", 152, 124, 4, 1, kBeastX, kBeastY, 0, 3, &Scene5Scenery,
       &DrawSc5Beast, {{0, 0, 0, 152, 124, kBeastX, kBeastY, 152, 124}}},
      {"sc5_2.bmp", "Kravex5.BMP", 71, 49, 9, 2, kBrewX, kBrewY, 0, 3, &Scene5Scenery, &DrawSc5Brew,
       {{0, 0, 0, 71, 49, kBrewX, kBrewY, 71, 49}}},
      {"sc5_3.bmp", "Kravex5.BMP", 16, 19, 12, 1, kSparkX, kSparkY, 0, 2, &Scene5Scenery,
       &DrawSc5Sparks, {{11, 0, 0, 16, 19, kSparkX, kSparkY, 16, 19}}},
  };
  return makers;
}

// Cell i of a sheet: the scenery under the sprite with frame i painted on it.
// The second row of the brew sheet holds frames 9 and 10 in its cells 1 and 2.
int FrameOfCell(const SheetMaker& m, int col, int row) {
  int n = row * m.cols + col;
  if (std::string(m.file) == "sc5_2.bmp" && row == 1) return col == 0 ? 0 : 8 + col;
  return n;
}

Canvas BuildSheet(const SheetMaker& m) {
  int cell_h = m.sheet_h ? m.sheet_h / m.rows : m.cell_h;
  Canvas out(m.cell_w * m.cols, cell_h * m.rows);
  const Canvas& scenery = m.scenery();
  for (int row = 0; row < m.rows; ++row)
    for (int col = 0; col < m.cols; ++col) {
      Canvas bare = scenery.Crop(m.x, m.y, m.cell_w, cell_h);
      Canvas cell = bare;
      m.draw(cell, FrameOfCell(m, col, row));
      out.Blit(FeatherTo(bare, cell, m.band, m.rests.size() > 1 ? 1 : 0), col * m.cell_w,
               row * cell_h);
    }
  return out;
}

Canvas Backdrop(Registry& r, const std::string& name) {
  Canvas out;
  for (const SheetMaker& m : Makers()) {
    if (name != m.backdrop) continue;
    if (out.Width() == 0) out = m.scenery();
    const Canvas& sheet = r.Picture(m.file);
    for (const Rest& s : m.rests)
      out.BlitScaled(sheet, s.col * m.cell_w, s.row * m.cell_h + s.src_y, s.read_w, s.read_h, s.x,
                     s.y, s.w, s.h);
  }
  return out;
}

}  // namespace

void AddScenes25(Registry& r) {
  for (int scene = 2; scene <= 5; ++scene) {
    std::string name = "Kravex" + std::to_string(scene) + ".BMP";
    r.Add({name, [&r, name] { return Backdrop(r, name); }, false, Target::kInstall, Grid{},
           BmpDepth::k24});
  }
  for (const SheetMaker& m : Makers()) {
    r.Add({m.file, [&m] { return BuildSheet(m); }, false, Target::kInstall,
           Grid{m.cell_w, m.cell_h, m.cols, m.rows}, BmpDepth::k24});
    for (const Rest& s : m.rests)
      r.AddPlacement({m.backdrop, m.file, s.col, s.row, s.x, s.y, s.w, s.h, kW, kH});
  }
}

}  // namespace assetgen
