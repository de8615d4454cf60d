/*
 * Builds the fixture install set and the SceneRig that runs the program's scene procedures over
 * it. Each sheet is drawn so every cell is one flat colour from CellColour, which DecodeCell turns
 * back into sheet, column and row. Backdrops are gradients from BackdropColour, whose blue byte
 * BackdropScene reads back as the scene number. The set is drawn once per process into a temporary
 * directory and then copied into each rig's install directory. The rig constructor applies the
 * settings, starts the harness, then calls ReadINIFile, InitSurfaces and PickAScene in that order,
 * before any Frame draws.
 */
#include "tests/scenes/scene_rig.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/procs.h"
#include "engine/program.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/random.h"

namespace kv::test {
namespace {

// extraRows adds pixel rows below the grid. SheetImage colours them like the last grid row before
// any marker is applied.
struct FixtureSheetSpec {
  const char* file;
  int w, h, cols, rows;
  int extraRows = 0;
};

// In FixtureSheet order; the grids are the least the scenes read.
constexpr std::array<FixtureSheetSpec, 22> kSheets = {{
    {"RFlame.BMP", 52, 133, 10, 1},  {"LFlame.BMP", 23, 29, 5, 1},
    {"RTorch.BMP", 5, 25, 5, 1},     {"LTorch.BMP", 7, 18, 5, 1},
    {"sky1.BMP", 529, 241, 1, 1},    {"sky2.BMP", 200, 56, 1, 1},
    {"lava1.BMP", 64, 184, 10, 2},   {"lava2.BMP", 64, 184, 8, 1},
    {"lftsouls.BMP", 41, 82, 12, 1}, {"righsoul.BMP", 54, 86, 6, 2},
    {"portal.BMP", 31, 47, 10, 1},   {"runner.BMP", 115, 120, 5, 3},
    {"zombies.bmp", 72, 118, 8, 3},  {"r7n3sky.bmp", 28, 85, 22, 3},
    {"r7n3lp.bmp", 143, 79, 4, 3},   {"r7n3rp.bmp", 113, 116, 4, 3},
    {"Sc3torch.bmp", 11, 18, 12, 1, 1}, {"sc4_1.bmp", 21, 38, 10, 1},
    {"sc4_2.bmp", 36, 24, 2, 1},     {"sc5_1.bmp", 152, 124, 4, 1},
    {"sc5_2.bmp", 71, 49, 9, 2},     {"sc5_3.bmp", 16, 19, 12, 1},
}};

gdi::Image SheetImage(int index) {
  const FixtureSheetSpec& spec = kSheets[static_cast<size_t>(index)];
  // The min clamp gives any extra rows the colour of the last grid row.
  gdi::Image image(spec.w * spec.cols, spec.h * spec.rows + spec.extraRows);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      image.At(x, y) = CellColour(index, x / spec.w, std::min(y / spec.h, spec.rows - 1));
  // The left kRunnerBlackColumns of every runner cell become 0, black.
  if (index == kRunnerSheet) {
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if (x % spec.w < kRunnerBlackColumns) image.At(x, y) = 0;
  }
  // Overwrites the whole top pixel row with kMarker.
  if (index == kSc3TorchSheet)  // the second torch reads one row lower
    for (int x = 0; x < image.width; ++x) image.At(x, 0) = kMarker;
  // The cells of sc4_2 are 36 wide, so columns 35 and 71 are the last column of each of its two
  // cells.
  if (index == kSc4Sprite2Sheet)  // each copy leaves the frame's last column out
    for (int y = 0; y < image.height; ++y) {
      image.At(35, y) = kMarker;
      image.At(71, y) = kMarker;
    }
  return image;
}

}  // namespace

// Example: sheet 10, column 1, row 0 gives red 0x48, green 0x40 and blue 0x8A. Red stays within
// its byte for columns up to 23, and green for rows up to 5.
gdi::Pixel CellColour(int sheet, int col, int row) {
  return static_cast<gdi::Pixel>(((0x40 + col * 8) << 16) | ((0x40 + row * 32) << 8) |
                                 (0x80 | sheet));
}

std::optional<CellId> DecodeCell(gdi::Pixel p) {
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  // Blue must have its high bit set and hold a sheet index below the table's size. Red and green
  // must sit on the column and row steps counted from 0x40.
  if ((b & 0x80) == 0 || (b & 0x7F) >= static_cast<int>(kSheets.size())) return std::nullopt;
  if (r < 0x40 || (r - 0x40) % 8 != 0 || g < 0x40 || (g - 0x40) % 32 != 0) return std::nullopt;
  return CellId{b & 0x7F, (r - 0x40) / 8, (g - 0x40) / 32};
}

gdi::Pixel BackdropColour(int scene, int x, int y, int width, int height) {
  // Red runs from 0 to 255 across the bitmap and green from 0 to 255 down it. Blue is 0x10 times
  // the scene: 0x10 to 0x50 for scenes 1 to 5, with the high bit clear, unlike any cell colour.
  const int r = x * 255 / (width - 1), g = y * 255 / (height - 1);
  return static_cast<gdi::Pixel>((r << 16) | (g << 8) | (0x10 * scene));
}

int BackdropScene(gdi::Pixel p) {
  const int b = p & 0xFF;
  // Rejects cell colours (high bit set) and any blue off the 0x10 steps. kMarker's blue, 0xF0, has
  // its high bit set, so it reads as 0.
  if ((b & 0x80) != 0 || b % 0x10 != 0 || b < 0x10 || b > 0x50) return 0;
  return b / 0x10;
}

namespace {

void DrawFixtureSet(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (int i = 0; i < static_cast<int>(kSheets.size()); ++i)
    gdi::SaveBmp24(SheetImage(i), (dir / kSheets[static_cast<size_t>(i)].file).string());
  for (int n = 1; n <= 5; ++n) {
    // Scene 1's backdrop is 640 x 480; the other four are 512 x 384.
    const int w = n == 1 ? 640 : 512, h = n == 1 ? 480 : 384;
    gdi::Image image(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.At(x, y) = BackdropColour(n, x, y, w, h);
    gdi::SaveBmp24(image, (dir / ("Kravex" + std::to_string(n) + ".BMP")).string());
  }
}

// The drawn set, made once per test process and removed at its end.
struct DrawnSet {
  // The process id in the name keeps test processes that run at the same time apart.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("kv_scene_fixture_" + std::to_string(::getpid()));
  DrawnSet() { DrawFixtureSet(dir); }
  ~DrawnSet() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

// Drawing the set pixel by pixel costs more than most scene tests; each rig
// gets its own copy of the one drawing, to change as it likes.
void WriteFixtureSet(const std::filesystem::path& dir) {
  // A function-local static: the set is drawn on the first call and removed by its destructor at
  // process exit.
  static const DrawnSet drawn;
  std::filesystem::create_directories(dir);
  std::filesystem::copy(drawn.dir, dir,
                        std::filesystem::copy_options::overwrite_existing |
                            std::filesystem::copy_options::recursive);
}

SceneRig::SceneRig(int width, int height, int firstScene,
                   const std::map<std::string, std::string>& settings, uint32_t seed)
    : h(width, height), width(width), height(height) {
  // The set is copied before Start, and Path gets a trailing slash.
  WriteFixtureSet(h.InstallDir());
  h.SetSetting("Path", h.InstallDir().string() + "/");
  h.SetSetting("FirstScene", std::to_string(firstScene));
  // The given settings come after Path and FirstScene, so they can override either one.
  for (const auto& [key, value] : settings) h.SetSetting(key, value);
  h.Start();
  h.Backend().SetTimeLimitEnabled(false);
  ReadINIFile();
  auto& s = Saver();
  s.giScreenWidth = static_cast<int16_t>(width);
  s.giScreenHeight = static_cast<int16_t>(height);
  // Seeding before InitSurfaces and PickAScene makes each rig's random choices repeat for the same
  // seed.
  rt::Randomize(seed);
  InitSurfaces();
  PickAScene();
}

void SceneRig::Change() { PickAScene(); }
void SceneRig::Frame() { DrawScene(); }
const gdi::Image& SceneRig::Back() const { return Saver().goBackBuffer->Pixels(); }

int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

scene::Rect SceneRig::Place(const DesignPlace& place) const {
  // Example: at 1024 x 768 over an 800 x 600 plane, sx is 1.28, so a design x of 100 lands at 128.
  const float sx = static_cast<float>(width) / static_cast<float>(place.planeW);
  const float sy = static_cast<float>(height) / static_cast<float>(place.planeH);
  auto scaled = [](int v, float f) { return RoundHalfEven(static_cast<float>(v) * f); };
  return {scaled(place.x, sx), scaled(place.y, sy), scaled(place.w, sx), scaled(place.h, sy)};
}

scene::Rect SceneRig::Extent(int sheet, const scene::Rect& r, int margin) const {
  int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
  for (int y = std::max(0, r.y - margin); y < std::min(Back().height, r.y + r.h + margin); ++y)
    for (int x = std::max(0, r.x - margin); x < std::min(Back().width, r.x + r.w + margin); ++x) {
      const gdi::Pixel p = Back().At(x, y);
      const auto cell = DecodeCell(p);
      // Counts a pixel if it is the marker or a cell of the given sheet.
      if (p != kMarker && !(cell && cell->sheet == sheet)) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  // x1 still -1 means nothing matched within the scan, which is clipped to the back buffer.
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::optional<CellId> SceneRig::CellAt(int x, int y) const {
  if (!Back().Contains(x, y)) return std::nullopt;
  return DecodeCell(Back().At(x, y));
}

std::optional<CellId> SceneRig::CellAtSprite(const DesignPlace& place) const {
  const scene::Rect r = Place(place);
  // The centre uses integer halves: a place 25 wide at x 492 gives x 504.
  return CellAt(r.x + r.w / 2, r.y + r.h / 2);
}

}  // namespace kv::test
