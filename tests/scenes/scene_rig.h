#pragma once
// A scene rig: the program's procedures run on the headless backend over a
// fixture install set whose sheets have one flat colour per cell, so a
// pixel tells which sheet and cell was drawn there, and whose backdrops are
// gradients that tell their scene and the place they were read from.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/scene_blit.h"
#include "tests/engine/harness.h"
#include "tests/scenes/design_places.h"

namespace kv::test {

struct CellId {
  int sheet = -1, col = -1, row = -1;
  bool operator==(const CellId&) const = default;
};

// Sheet numbers of the fixture, by file.
enum FixtureSheet {
  kRFlameSheet, kLFlameSheet, kRTorchSheet, kLTorchSheet, kSky1Sheet, kSky2Sheet,
  kLava1Sheet, kLava2Sheet, kLeftSoulsSheet, kRightSoulsSheet, kPortalSheet, kRunnerSheet,
  kZombieSheet, kSc3SkySheet, kSc3LeftPlatSheet, kSc3RightPlatSheet, kSc3TorchSheet,
  kSc4Sprite1Sheet, kSc4Sprite2Sheet, kSc5Sprite1Sheet, kSc5Sprite2Sheet, kSc5Sprite3Sheet,
};

// A colour that no cell and no backdrop has: the extra pixel row of the
// scene 3 torch sheet and the unused column of each scene 4 frame.
inline constexpr gdi::Pixel kMarker = 0x00F0F0F0;
// The runner's cells are black (keyed) in their left 40 columns.
inline constexpr int kRunnerBlackColumns = 40;

gdi::Pixel CellColour(int sheet, int col, int row);
std::optional<CellId> DecodeCell(gdi::Pixel p);
// The backdrop of scene n at (x, y) of its bitmap.
gdi::Pixel BackdropColour(int scene, int x, int y, int width, int height);
int BackdropScene(gdi::Pixel p);  // 0 when p is no backdrop pixel

// Writes the fixture set into dir.
void WriteFixtureSet(const std::filesystem::path& dir);

class SceneRig {
 public:
  // Sets the program up at w x h with the fixture set and the given
  // settings, and makes the first change to firstScene.
  SceneRig(int width, int height, int firstScene, const std::map<std::string, std::string>& settings = {},
           uint32_t seed = 7);

  Harness h;

  void Change();
  void Frame();
  const gdi::Image& Back() const;
  // The cell drawn at the centre of a sprite's place, if any.
  std::optional<CellId> CellAtSprite(const DesignPlace& place) const;
  std::optional<CellId> CellAt(int x, int y) const;
  // The sprite's place on the back buffer at this drawing size: each design
  // value times the plane's scale, in single precision, rounded half to even.
  scene::Rect Place(const DesignPlace& place) const;
  // Where the pixels of sheet (or the fixture's marker) lie within margin
  // pixels around r: their bounding rectangle, empty when there are none.
  scene::Rect Extent(int sheet, const scene::Rect& r, int margin = 8) const;

  const int width, height;
};

// Nearest integer, halves to even.
int RoundHalfEven(float v);

}  // namespace kv::test
