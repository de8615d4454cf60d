// Scenes 2 to 5 as the saver reads them from disk, and the pictures it
// carries: sizes, seamless edges where sprites sit, a tile that lays without
// seams, and backgrounds dark enough for the white labels drawn on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/assetgen/file_read.h"
#include "tools/assetgen/registry.h"

namespace assetgen {
namespace {

const std::string kSet = KV_INSTALLSET_DIR;

Canvas LoadBmp(const std::string& name) {
  auto c = test::ReadBmp(test::ReadBytes(kSet + "/" + name));
  if (!c) ADD_FAILURE() << name << " is missing or not a readable bitmap";
  return c ? *c : Canvas();
}

int ChannelDiff(Pixel a, Pixel b) {
  return std::max({std::abs(R(a) - R(b)), std::abs(G(a) - G(b)), std::abs(B(a) - B(b))});
}

// Where the program copies a cell: the source rectangle inside the cell
// (from its top-left corner) and the destination in the 512 x 384 plane.
struct Draw {
  const char* file;
  const char* backdrop;
  int cell_w, cell_h, cols, rows;
  int src_y, read_w, read_h;
  int x, y, w, h;
  std::vector<int> cells;  // row-major cell numbers the program shows
};

std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

std::vector<int> SkyCells() {  // every cell but (0, 1)
  std::vector<int> v = Range(0, 65);
  v.erase(v.begin() + 22);
  return v;
}

const std::vector<Draw>& Draws() {
  static const std::vector<Draw> d = {
      {"zombies.bmp", "Kravex2.BMP", 72, 118, 8, 3, 0, 72, 118, 185, 165, 72, 118, Range(0, 23)},
      {"r7n3sky.bmp", "Kravex3.BMP", 28, 85, 22, 3, 0, 28, 85, 97, 66, 28, 85, SkyCells()},
      {"r7n3lp.bmp", "Kravex3.BMP", 143, 79, 4, 3, 0, 143, 79, 188, 179, 143, 79, Range(0, 11)},
      {"r7n3rp.bmp", "Kravex3.BMP", 113, 116, 4, 3, 0, 113, 116, 399, 245, 113, 116, Range(0, 11)},
      {"Sc3torch.bmp", "Kravex3.BMP", 11, 19, 12, 1, 0, 11, 18, 323, 127, 11, 18, Range(0, 11)},
      {"Sc3torch.bmp", "Kravex3.BMP", 11, 19, 12, 1, 1, 11, 18, 465, 143, 11, 18, Range(0, 11)},
      {"sc4_1.bmp", "Kravex4.BMP", 21, 38, 10, 1, 0, 21, 38, 251, 77, 21, 38, Range(0, 9)},
      {"sc4_2.bmp", "Kravex4.BMP", 36, 24, 2, 1, 0, 35, 24, 156, 85, 36, 24, Range(0, 1)},
      {"sc5_1.bmp", "Kravex5.BMP", 152, 124, 4, 1, 0, 152, 124, 68, 80, 152, 124, Range(0, 3)},
      {"sc5_2.bmp", "Kravex5.BMP", 71, 49, 9, 2, 0, 71, 49, 391, 247, 71, 49,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11}},
      {"sc5_3.bmp", "Kravex5.BMP", 16, 19, 12, 1, 0, 16, 19, 391, 336, 16, 19, Range(1, 11)},
  };
  return d;
}

// The cell as it lands on the screen, stretched to its destination size by
// nearest neighbour the way a stretching copy takes its source pixels.
Canvas Landed(const Canvas& sheet, const Draw& d, int cell) {
  int sx = (cell % d.cols) * d.cell_w, sy = (cell / d.cols) * d.cell_h + d.src_y;
  Canvas out(d.w, d.h);
  out.BlitScaled(sheet, sx, sy, d.read_w, d.read_h, 0, 0, d.w, d.h);
  return out;
}

TEST(Scenes25, SheetsHaveTheGridsTheScenesRead) {
  // The torch sheet is one row deeper than its cells: the second torch reads rows 1 to 18.
  for (const Draw& d : Draws()) {
    Canvas sheet = LoadBmp(d.file);
    EXPECT_EQ(sheet.Width(), d.cols * d.cell_w) << d.file;
    EXPECT_EQ(sheet.Height(), d.rows * d.cell_h) << d.file;
  }
  EXPECT_GE(LoadBmp("Sc3torch.bmp").Height(), 19);
  EXPECT_GE(LoadBmp("sc4_2.bmp").Width(), 71);
}

// No sheet is keyed, so every cell's outer ring must be the backdrop itself
// where it lands, or a box would show round the sprite.
TEST(Scenes25, EveryShownCellMeetsTheBackdropAtItsEdge) {
  for (const Draw& d : Draws()) {
    Canvas sheet = LoadBmp(d.file), back = LoadBmp(d.backdrop);
    int worst = 0, worst_cell = -1;
    for (int cell : d.cells) {
      Canvas landed = Landed(sheet, d, cell);
      for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x) {
          if (x != 0 && y != 0 && x != d.w - 1 && y != d.h - 1) continue;
          int diff = ChannelDiff(landed.Get(x, y), back.Get(d.x + x, d.y + y));
          if (diff > worst) worst = diff, worst_cell = cell;
        }
    }
    EXPECT_LE(worst, 3) << d.file << " at (" << d.x << ", " << d.y << "), cell " << worst_cell;
  }
}

// A frame that repeats its predecessor would stall the animation.
TEST(Scenes25, EachShownFrameDiffersFromTheOneBefore) {
  for (const Draw& d : Draws()) {
    Canvas sheet = LoadBmp(d.file);
    for (size_t i = 1; i < d.cells.size(); ++i)
      EXPECT_NE(Landed(sheet, d, d.cells[i - 1]).image().pixels,
                Landed(sheet, d, d.cells[i]).image().pixels)
          << d.file << " cells " << d.cells[i - 1] << " and " << d.cells[i];
  }
}

// The beast's shoulders are shaded whole: across their outer halves, beyond
// the chest's outline, the paint changes smoothly from column to column.
TEST(Scenes25, BeastShouldersHaveNoSeam) {
  Canvas back = LoadBmp("Kravex5.BMP");
  struct Span {
    int x0, x1;
  } spans[] = {{82, 91}, {197, 205}};  // left and right shoulder, inside their outlines
  for (const Span& span : spans)
    for (int y = 160; y <= 172; ++y)
      for (int x = span.x0; x < span.x1; ++x)
        EXPECT_LE(ChannelDiff(back.Get(x, y), back.Get(x + 1, y)), 16) << "(" << x << ", " << y << ")";
}

// The rock column of scene 3 stands in front of the left platform: in every
// frame the platform's sheet shows the column as the backdrop has it.
TEST(Scenes25, LeftPlatformStaysClearOfTheRockColumn) {
  const Draw& d = Draws()[2];
  ASSERT_STREQ(d.file, "r7n3lp.bmp");
  Canvas sheet = LoadBmp(d.file), back = LoadBmp(d.backdrop);
  constexpr int kColumnLeft = 297;  // where the column's wandering edge reaches furthest left
  for (int cell : d.cells) {
    Canvas landed = Landed(sheet, d, cell);
    int differ = 0;
    for (int y = 0; y < d.h; ++y)
      for (int x = kColumnLeft - d.x; x < d.w; ++x)
        differ += ChannelDiff(landed.Get(x, y), back.Get(d.x + x, d.y + y)) > 3;
    EXPECT_EQ(differ, 0) << "cell " << cell;
  }
}

// ---------------------------------------------------------------------------
// The carried pictures, made in-process as the build embeds them.

class CarriedPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registry_ = new Registry;
    AddProgramPictures(*registry_);
  }
  static void TearDownTestSuite() { delete registry_; }
  static const Canvas& Pic(const std::string& name) { return registry_->Picture(name); }
  static Registry* registry_;
};
Registry* CarriedPictures::registry_ = nullptr;

TEST_F(CarriedPictures, HaveTheSizesTheirWindowsShow) {
  const struct {
    const char* name;
    int w, h;
  } sizes[] = {{"logo.bmp", 338, 253},          {"picNumbers.bmp", 320, 16},
               {"imgBackgroundTile.bmp", 85, 85}, {"picTorchFrames.bmp", 364, 62},
               {"about_background.bmp", 490, 321}, {"about_portrait.bmp", 87, 79},
               {"enterpass_image.bmp", 72, 115},   {"wrongpass_image.bmp", 110, 138},
               {"setup_background.bmp", 340, 420}, {"order_logo.bmp", 95, 110},
               {"order_image1.bmp", 71, 77},       {"order_image2.bmp", 72, 115},
               {"order_image3.bmp", 110, 138},     {"order_image4.bmp", 79, 115},
               {"icon.bmp", 32, 32}};
  for (const auto& s : sizes) {
    const Canvas& c = Pic(s.name);
    EXPECT_EQ(c.Width(), s.w) << s.name;
    EXPECT_EQ(c.Height(), s.h) << s.name;
  }
}

// Laid as the dialogs lay it, columns 84 pixels apart and rows 85, the tile
// must show no seam: the covered column 84 repeats column 0, and the steps
// across the seams are no larger than steps inside the tile.
TEST_F(CarriedPictures, BackgroundTileLaysWithoutSeams) {
  const Canvas& t = Pic("imgBackgroundTile.bmp");
  ASSERT_EQ(t.Width(), 85);
  for (int y = 0; y < 85; ++y) EXPECT_EQ(t.Get(84, y), t.Get(0, y)) << "row " << y;
  auto column_step = [&](int a, int b) {
    double sum = 0;
    for (int y = 0; y < 85; ++y) sum += std::abs(Luma(t.Get(a, y)) - Luma(t.Get(b, y)));
    return sum / 85;
  };
  auto row_step = [&](int a, int b) {
    double sum = 0;
    for (int x = 0; x < 84; ++x) sum += std::abs(Luma(t.Get(x, a)) - Luma(t.Get(x, b)));
    return sum / 84;
  };
  double inside_cols = 0, inside_rows = 0;
  for (int i = 0; i + 1 < 84; ++i) inside_cols += column_step(i, i + 1) / 83;
  for (int i = 0; i + 1 < 85; ++i) inside_rows += row_step(i, i + 1) / 84;
  // Mortar joints fall on the seams, so compare with the tile's own joints.
  double joint_col = std::max(column_step(27, 28), column_step(55, 56));
  double joint_row = std::max(row_step(16, 17), row_step(33, 34));
  EXPECT_LE(column_step(83, 0), std::max(joint_col, inside_cols) * 1.2);
  EXPECT_LE(row_step(84, 0), std::max(joint_row, inside_rows) * 1.2);
  // Over a whole column or row the brightness carries on across the seam.
  auto column_mean = [&](int x) {
    double s = 0;
    for (int y = 0; y < 85; ++y) s += Luma(t.Get(x, y));
    return s / 85;
  };
  EXPECT_NEAR(column_mean(2), column_mean(81), 12);
}

// The torch box sits at (40, 24) on both dialogs: every frame's edge must be
// the background there, and frames 2, 4, 6 .. 13, 1 must each move on.
TEST_F(CarriedPictures, TorchFramesBlendIntoBothDialogsAndFlicker) {
  const Canvas& frames = Pic("picTorchFrames.bmp");
  for (const char* bg_name : {"about_background.bmp", "setup_background.bmp"}) {
    const Canvas& bg = Pic(bg_name);
    int worst = 0;
    for (int k = 0; k < 13; ++k)
      for (int y = 0; y < 62; ++y)
        for (int x = 0; x < 28; ++x) {
          if (x != 0 && y != 0 && x != 27 && y != 61) continue;
          worst = std::max(worst, ChannelDiff(frames.Get(k * 28 + x, y), bg.Get(40 + x, 24 + y)));
        }
    EXPECT_LE(worst, 3) << bg_name;
  }
  const int shown[] = {2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 1, 2};
  for (size_t i = 1; i < std::size(shown); ++i)
    EXPECT_NE(frames.Crop((shown[i - 1] - 1) * 28, 0, 28, 62).image().pixels,
              frames.Crop((shown[i] - 1) * 28, 0, 28, 62).image().pixels)
        << "frames " << shown[i - 1] << " and " << shown[i];
}

TEST_F(CarriedPictures, DigitStripHoldsTenBrightDistinctDigitsOnBlack) {
  const Canvas& strip = Pic("picNumbers.bmp");
  std::vector<std::vector<Pixel>> cells;
  for (int d = 0; d < 20; ++d) {
    Canvas cell = strip.Crop(d * 16, 0, 16, 16);
    int bright = 0, lit = 0;
    for (Pixel p : cell.image().pixels) lit += p != 0, bright += Luma(p) > 120;
    if (d < 10) {
      EXPECT_GT(bright, 15) << "digit " << d;
      cells.push_back(cell.image().pixels);
    } else {
      EXPECT_EQ(lit, 0) << "cell " << d << " should be empty";
    }
  }
  for (size_t a = 0; a < cells.size(); ++a)
    for (size_t b = a + 1; b < cells.size(); ++b) EXPECT_NE(cells[a], cells[b]) << a << " vs " << b;
}

// White 8-point labels sit on these places; the background under them must
// stay dark. Rectangles are the labels' pixels (x, y, w, h).
TEST_F(CarriedPictures, LabelsHaveDarkGroundToStandOn) {
  const struct {
    const char* picture;
    int x, y, w, h;
  } places[] = {
      {"about_background.bmp", 140, 64, 297, 17},  {"about_background.bmp", 140, 88, 297, 45},
      {"about_background.bmp", 53, 164, 392, 17},  {"about_background.bmp", 53, 184, 392, 17},
      {"about_background.bmp", 53, 204, 392, 17},  {"setup_background.bmp", 96, 4, 234, 16},
      {"setup_background.bmp", 92, 20, 238, 16},   {"setup_background.bmp", 92, 44, 237, 13},
      {"setup_background.bmp", 96, 60, 233, 13},   {"setup_background.bmp", 56, 150, 125, 17},
      {"setup_background.bmp", 64, 224, 53, 33},   {"setup_background.bmp", 176, 236, 113, 17},
      {"setup_background.bmp", 176, 256, 109, 17}, {"setup_background.bmp", 176, 276, 109, 17},
      {"setup_background.bmp", 8, 296, 205, 17},   {"setup_background.bmp", 8, 320, 205, 17},
      {"setup_background.bmp", 100, 352, 153, 17},
  };
  for (const auto& p : places) {
    const Canvas& c = Pic(p.picture);
    double sum = 0;
    for (int y = p.y; y < p.y + p.h; ++y)
      for (int x = p.x; x < p.x + p.w; ++x) sum += Luma(c.Get(x, y));
    EXPECT_LT(sum / (p.w * p.h), 70) << p.picture << " at " << p.x << ", " << p.y;
  }
}

// The logo is painted centred on black, so its own edge must be black too.
TEST_F(CarriedPictures, LogoStandsOnBlack) {
  const Canvas& logo = Pic("logo.bmp");
  int lit_edge = 0, bright = 0;
  for (int y = 0; y < logo.Height(); ++y)
    for (int x = 0; x < logo.Width(); ++x) {
      Pixel p = logo.Get(x, y);
      if (Luma(p) > 150) ++bright;
      bool edge = x == 0 || y == 0 || x == logo.Width() - 1 || y == logo.Height() - 1;
      if (edge && p != 0) ++lit_edge;
    }
  EXPECT_EQ(lit_edge, 0);
  EXPECT_GT(bright, logo.Width() * logo.Height() / 20) << "the title should burn brightly";
}

}  // namespace
}  // namespace assetgen
