#pragma once
// The scenes' drawing tables: sheet cells and places, the mappings from a
// frame counter to a sheet cell, the runner's firing poses, and the sheets
// and sounds each scene loads and releases.

#include <array>
#include <cstdint>
#include <span>

#include "engine/saver_state.h"
#include "sound/sound_state.h"

namespace kv::scene {

// A sprite's cell size on its sheet and its place in the design plane.
struct Sprite {
  Surface SaverState::*sheet;
  int16_t w, h;
  int16_t x, y;
};

// Scene 1, on the 800 x 600 plane.
inline constexpr Sprite kPortal{&SaverState::goPortal, 31, 47, 615, 367};
inline constexpr Sprite kRFlame{&SaverState::goRFlame, 52, 133, 748, 354};
inline constexpr Sprite kLFlame{&SaverState::goLFlame, 23, 29, 7, 386};
inline constexpr Sprite kRTorch{&SaverState::goRTorch, 5, 25, 441, 336};
inline constexpr Sprite kLTorch{&SaverState::goLTorch, 7, 18, 273, 349};
inline constexpr Sprite kLeftSouls{&SaverState::goLeftSouls, 41, 82, 497, 327};
inline constexpr Sprite kRightSouls{&SaverState::goRightSouls, 54, 86, 702, 310};
inline constexpr Sprite kLava1{&SaverState::goLava1, 64, 184, 566, 298};
inline constexpr Sprite kLava2{&SaverState::goLava2, 64, 184, 566, 298};
inline constexpr Sprite kSky1{&SaverState::goSky1, 529, 241, 0, 0};
inline constexpr Sprite kSky2{&SaverState::goSky2, 200, 56, 503, 222};
// The saved clean sky covers both lightning overlays.
inline constexpr int16_t kSkySaveW = 703, kSkySaveH = 278;
inline constexpr int16_t kRunnerW = 115, kRunnerH = 120;

// Scenes 2 to 5, on the 512 x 384 plane.
inline constexpr Sprite kZombie{&SaverState::goZombies, 72, 118, 185, 165};
inline constexpr Sprite kSc3Sky{&SaverState::goSc3Sky, 28, 85, 97, 66};
inline constexpr Sprite kSc3LeftPlat{&SaverState::goSc3LeftPlat, 143, 79, 188, 179};
inline constexpr Sprite kSc3RightPlat{&SaverState::goSc3RightPlat, 113, 116, 399, 245};
inline constexpr Sprite kSc3Torch1{&SaverState::goSc3Torch, 11, 18, 323, 127};
inline constexpr Sprite kSc3Torch2{&SaverState::goSc3Torch, 11, 18, 465, 143};
inline constexpr Sprite kSc4Sprite1{&SaverState::goSc4Sprite1, 21, 38, 251, 77};
// Its frames lie 36 pixels apart; each copy takes 35 and stretches them to 36.
inline constexpr Sprite kSc4Sprite2{&SaverState::goSc4Sprite2, 36, 24, 156, 85};
inline constexpr int16_t kSc4Sprite2SrcW = 35;
inline constexpr Sprite kSc5Sprite1{&SaverState::goSc5Sprite1, 152, 124, 68, 80};
inline constexpr Sprite kSc5Sprite2{&SaverState::goSc5Sprite2, 71, 49, 391, 247};
inline constexpr Sprite kSc5Sprite3{&SaverState::goSc5Sprite3, 16, 19, 391, 336};

// Frame counter n to sheet cell: within a band, column n - colOffset.
struct CellBand {
  int16_t first, last, colOffset, row;
};
struct Cell {
  int16_t col = 0, row = 0;
};
// False (and cell untouched) when n lies in no band.
bool MapCell(std::span<const CellBand> bands, int16_t n, Cell& cell);

inline constexpr CellBand kRSoulCells[] = {{0, 5, 0, 0}, {6, 11, 6, 1}};
inline constexpr CellBand kLavaCells[] = {{0, 9, 0, 0}, {10, 19, 10, 1}, {20, 27, 20, 2}};
inline constexpr CellBand kZombieCells[] = {{0, 7, 0, 0}, {8, 15, 8, 1}, {16, 23, 16, 2}};
// Frame 22 is skipped, so cell (0, 1) never shows.
inline constexpr CellBand kSc3SkyCells[] = {{0, 21, 0, 0}, {23, 43, 22, 1}, {44, 65, 44, 2}};
inline constexpr CellBand kSc3PlatCells[] = {{0, 3, 0, 0}, {4, 7, 4, 1}, {8, 11, 8, 2}};
inline constexpr CellBand kSc5Sprite2Cells[] = {{0, 8, 0, 0}, {9, 10, 8, 1}};

// The runner's run pose by cycle once it runs off.
inline constexpr std::array<int16_t, 5> kRunnerColByCycle = {3, 1, 0, 4, 2};

// The firing poses of steps 5 to 24, kept as changes to the fire cell.
struct FireChange {
  enum Kind : int8_t { kSet, kShift } kind;
  int16_t col, row;  // kSet: the cell; kShift: col is added to the column
};
inline constexpr int16_t kFirstFireStep = 5, kLastFireStep = 24;
inline constexpr int16_t kGun1Step = 13, kGun2Step = 16;
inline constexpr FireChange kFireChanges[] = {
    {FireChange::kSet, 0, 1},   {FireChange::kShift, 1, 0},  {FireChange::kShift, 1, 0},
    {FireChange::kShift, 1, 0}, {FireChange::kShift, 1, 0},  {FireChange::kSet, 0, 2},
    {FireChange::kShift, 1, 0}, {FireChange::kShift, 1, 0},  {FireChange::kShift, 1, 0},
    {FireChange::kShift, 1, 0}, {FireChange::kShift, -2, 0}, {FireChange::kShift, 1, 0},
    {FireChange::kShift, 1, 0}, {FireChange::kShift, -2, 0}, {FireChange::kShift, -1, 0},
    {FireChange::kShift, -1, 0}, {FireChange::kSet, 4, 1},   {FireChange::kShift, -1, 0},
    {FireChange::kShift, -1, 0}, {FireChange::kShift, -1, 0}};
static_assert(std::size(kFireChanges) == kLastFireStep - kFirstFireStep + 1);

// A sheet of a scene's set-up, loaded in table order.
struct Sheet {
  const char* file;
  Surface SaverState::*surface;
  enum Key : int8_t { kNoKey, kKeyBlackFresh, kKeySame } key;
};
inline constexpr Sheet kScene1Sheets[] = {
    {"RFlame.BMP", &SaverState::goRFlame, Sheet::kNoKey},
    {"LFlame.BMP", &SaverState::goLFlame, Sheet::kNoKey},
    {"RTorch.BMP", &SaverState::goRTorch, Sheet::kNoKey},
    {"LTorch.BMP", &SaverState::goLTorch, Sheet::kNoKey},
    {"sky1.BMP", &SaverState::goSky1, Sheet::kKeyBlackFresh},
    {"sky2.BMP", &SaverState::goSky2, Sheet::kKeyBlackFresh},
    {"lava1.BMP", &SaverState::goLava1, Sheet::kNoKey},
    {"lava2.BMP", &SaverState::goLava2, Sheet::kNoKey},
    {"lftsouls.BMP", &SaverState::goLeftSouls, Sheet::kNoKey},
    {"righsoul.BMP", &SaverState::goRightSouls, Sheet::kNoKey},
    {"portal.BMP", &SaverState::goPortal, Sheet::kNoKey},
    {"runner.BMP", &SaverState::goRunner, Sheet::kKeySame},
};
inline constexpr Sheet kScene2Sheets[] = {
    {"zombies.bmp", &SaverState::goZombies, Sheet::kNoKey}};
inline constexpr Sheet kScene3Sheets[] = {
    {"r7n3sky.bmp", &SaverState::goSc3Sky, Sheet::kNoKey},
    {"r7n3lp.bmp", &SaverState::goSc3LeftPlat, Sheet::kNoKey},
    {"r7n3rp.bmp", &SaverState::goSc3RightPlat, Sheet::kNoKey},
    {"Sc3torch.bmp", &SaverState::goSc3Torch, Sheet::kNoKey}};
inline constexpr Sheet kScene4Sheets[] = {
    {"sc4_1.bmp", &SaverState::goSc4Sprite1, Sheet::kNoKey},
    {"sc4_2.bmp", &SaverState::goSc4Sprite2, Sheet::kNoKey}};
inline constexpr Sheet kScene5Sheets[] = {
    {"sc5_1.bmp", &SaverState::goSc5Sprite1, Sheet::kNoKey},
    {"sc5_2.bmp", &SaverState::goSc5Sprite2, Sheet::kNoKey},
    {"sc5_3.bmp", &SaverState::goSc5Sprite3, Sheet::kNoKey}};

// What a change releases of the scene it leaves, in this order, and the
// loop sound it stops. Scene 1's skies stay until its next set-up.
inline constexpr Surface SaverState::*kScene1Surfaces[] = {
    &SaverState::goRFlame,    &SaverState::goLFlame,     &SaverState::goRTorch,
    &SaverState::goLTorch,    &SaverState::goLava1,      &SaverState::goLava2,
    &SaverState::goLeftSouls, &SaverState::goRightSouls, &SaverState::goPortal,
    &SaverState::goRunner,    &SaverState::goRunnerSave};
inline constexpr Surface SaverState::*kScene2Surfaces[] = {&SaverState::goZombies};
inline constexpr Surface SaverState::*kScene3Surfaces[] = {
    &SaverState::goSc3Sky, &SaverState::goSc3LeftPlat, &SaverState::goSc3RightPlat,
    &SaverState::goSc3Torch};
inline constexpr Surface SaverState::*kScene4Surfaces[] = {&SaverState::goSc4Sprite1,
                                                           &SaverState::goSc4Sprite2};
inline constexpr Surface SaverState::*kScene5Surfaces[] = {
    &SaverState::goSc5Sprite1, &SaverState::goSc5Sprite2, &SaverState::goSc5Sprite3};

struct SceneEntry {
  std::span<const Sheet> sheets;
  std::span<Surface SaverState::*const> surfaces;
  SoundVar SoundState::*loop;  // scenes 3 and 4 share one loop
};
// Indexed by scene number; entry 0 is the empty scene before the first change.
inline const SceneEntry kScenes[6] = {
    {{}, {}, nullptr},
    {kScene1Sheets, kScene1Surfaces, &SoundState::gsndSc1Back},
    {kScene2Sheets, kScene2Surfaces, &SoundState::gsndZombMoan},
    {kScene3Sheets, kScene3Surfaces, &SoundState::gsndSc3Back},
    {kScene4Sheets, kScene4Surfaces, &SoundState::gsndSc3Back},
    {kScene5Sheets, kScene5Surfaces, &SoundState::gsndSc5Back},
};

}  // namespace kv::scene
