// The dialogs' drawing routines on small fixture windows at 15 twips a pixel.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "dialogdraw/dialog_draw.h"
#include "engine/frm_bitmap.h"
#include "password/frm_enter_pass.h"
#include "tests/engine/harness.h"

namespace kv::test {
namespace {

// A borderless window whose client area is w x h pixels of one colour.
class Canvas : public forms::Form {
 public:
  // Width and height go to Move in twips, 15 per pixel, so w pixels becomes w * 15. With no border
  // or control box, the client area is the whole window. AutoRedraw is on, and the checks read
  // PersistentImage.
  Canvas(int w, int h, uint32_t colour) {
    SetBorderStyle(forms::kBorderNone);
    SetControlBox(false);
    Move(0, 0, w * 15.0f, h * 15.0f);
    SetBackColor(colour);
    SetAutoRedraw(true);
  }
};

// A picture that shows where each copy of it starts: its left column red,
// its top row blue, the rest black. It lives on a form measured in pixels,
// as the program's own tile does.
class MarkerTile : public forms::Form {
 public:
  static constexpr gdi::Pixel kRed = 0xFF0000, kBlue = 0x0000FF;
  MarkerTile() {
    SetScaleMode(forms::kScalePixels);
    auto image = std::make_shared<gdi::Image>(85, 85, 0);
    // At i = 0 the red write is overwritten by the blue one, so pixel (0, 0) is blue and red
    // appears only in rows 1..84 of column 0. The checks scan rows and columns away from that
    // corner.
    for (int i = 0; i < 85; ++i) {
      image->At(0, i) = kRed;
      image->At(i, 0) = kBlue;
    }
    tile.SetPicture(image);
  }
  forms::ImageControl tile{*this};
};

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Start runs before SetTwipsPerPixel, and both run before any test builds a form.
    h.Start();
    SetTwipsPerPixel();
  }
  uint32_t Colour(forms::Form& form, int x, int y) {
    return gdi::ToColour(form.PersistentImage().At(x, y));
  }
  // CenterForm centres on this 640x480 screen, which is 9600 x 7200 twips at 15 twips a pixel.
  Harness h{640, 480};
};

// Copies one channel value into all three low bytes, e.g. Grey(100) is 0x646464; the tables below
// list single channel values through it.
uint32_t Grey(uint32_t c) { return c | c << 8 | c << 16; }

TEST(ShadeColorTest, ChannelTable) {
  struct Case {
    uint32_t in;
    double factor;
    uint32_t out;
  } cases[] = {
      {255, -0.9, 26}, {25, -0.9, 2}, {15, -0.9, 2}, {5, -0.9, 0},     {128, -0.9, 13},
      {128, 0.9, 243}, {200, 0.9, 255}, {77, -1.0, 0}, {255, -1.0, 0}, {100, 1.0, 200},
      {128, 1.0, 255}, {0, 1.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.in) + " x " + std::to_string(c.factor));
    EXPECT_EQ(ShadeColor(Grey(c.in), c.factor), Grey(c.out));
    // The highest byte never survives.
    EXPECT_EQ(ShadeColor(0xFF000000u | Grey(c.in), c.factor), Grey(c.out));
  }
  // Each channel stays in its own byte.
  EXPECT_EQ(ShadeColor(0x00804020u, 1.0), 0x00FF8040u);
  // The channels 0x0A, 0x64 and 0x32 are 10, 100 and 50. A tenth of each gives 1, 10 and 5, and
  // the 0x7F top byte is dropped.
  EXPECT_EQ(ShadeColor(0x7F0A6432u, -0.9), 0x00010A05u);
}

struct BevelCase {
  double factor;
  uint32_t background;
  uint32_t top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight;
};

// The prompt's frame: columns 251 to 324, rows 11 to 127.
TEST_F(DrawTest, BevelOnThePromptsFrame) {
  // The top and left lines shade by the factor, and the bottom and right lines by its negative.
  // Each corner is shaded by both lines that meet there, and capping at 255 shows their order. On
  // 255 at -0.9, the top-right corner goes to 26 by the top line, then to 49 by the right. The
  // bottom-left corner stays 255 by the bottom line, then becomes 26 by the left.
  const BevelCase cases[] = {
      {-0.9, 255, 26, 255, 26, 255, 3, 49, 26, 255},
      {-0.9, 100, 10, 190, 10, 190, 1, 19, 19, 255},
      {1.0, 100, 200, 0, 200, 0, 255, 0, 0, 0},
      {-1.0, 100, 0, 200, 0, 200, 0, 0, 0, 255},
  };
  for (const BevelCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.factor) + " on " + std::to_string(c.background));
    Canvas form(329, 137, Grey(c.background));
    // In pixels, 3770 / 15 and 170 / 15 give column 251 and row 11. The 1100 and 1745 twips add 73
    // and 116, ending at column 324 and row 127.
    BevelRect(form, 3770, 170, 1100, 1745, c.factor);
    EXPECT_EQ(Colour(form, 290, 11), Grey(c.top));
    EXPECT_EQ(Colour(form, 290, 127), Grey(c.bottom));
    EXPECT_EQ(Colour(form, 251, 70), Grey(c.left));
    EXPECT_EQ(Colour(form, 324, 70), Grey(c.right));
    EXPECT_EQ(Colour(form, 251, 11), Grey(c.topLeft));
    EXPECT_EQ(Colour(form, 324, 11), Grey(c.topRight));
    EXPECT_EQ(Colour(form, 251, 127), Grey(c.bottomLeft));
    EXPECT_EQ(Colour(form, 324, 127), Grey(c.bottomRight));
    // The pixels just outside each edge and the middle pixel (290, 70) keep the background, so
    // only the one-pixel outline is drawn.
    for (auto [x, y] : {std::pair{250, 11}, {325, 11}, {290, 10}, {290, 128}, {290, 70}})
      EXPECT_EQ(Colour(form, x, y), Grey(c.background)) << x << "," << y;
  }
}

// The loaded prompt: its tiled background, sunken around the picture.
TEST_F(DrawTest, PromptIsTiledAndFramed) {
  auto& prompt = *h.Prog().frmEnterPass;
  // A plain canvas of the prompt's size, tiled the same way, gives the background the prompt must
  // show before its frame is shaded.
  Canvas plain(329, 137, 0);
  ASSERT_EQ(prompt.ScaleWidth(), plain.ScaleWidth());
  ASSERT_EQ(prompt.ScaleHeight(), plain.ScaleHeight());
  TileBackground(plain, h.Prog().frmBitmap->imgBackgroundTile, -1);
  auto shaded = [&](int x, int y, double f) { return ShadeColor(Colour(plain, x, y), f); };
  EXPECT_EQ(Colour(prompt, 290, 11), shaded(290, 11, -0.9));
  EXPECT_EQ(Colour(prompt, 324, 70), shaded(324, 70, 0.9));
  // The top-left corner is shaded twice by -0.9, once by each line meeting there.
  EXPECT_EQ(Colour(prompt, 251, 11), ShadeColor(shaded(251, 11, -0.9), -0.9));
  // Points off the frame, inside and out, match the plain tiled canvas unshaded.
  for (auto [x, y] : {std::pair{10, 10}, {290, 70}, {330, 135}, {100, 136}})
    EXPECT_EQ(Colour(prompt, x, y), Colour(plain, x, y)) << x << "," << y;
  EXPECT_EQ(prompt.Caption(), "");
}

// Only exact kRed matches count, so each entry is the left column of one tile copy crossing that
// row.
std::vector<int> RedColumns(forms::Form& form, int row) {
  std::vector<int> xs;
  for (int x = 0; x < form.PersistentImage().width; ++x)
    if (form.PersistentImage().At(x, row) == MarkerTile::kRed) xs.push_back(x);
  return xs;
}

// Each entry is the top row of one copy. The columns checked lie off every copy's red left column,
// where the top row is blue.
std::vector<int> BlueRows(forms::Form& form, int column) {
  std::vector<int> ys;
  for (int y = 0; y < form.PersistentImage().height; ++y)
    if (form.PersistentImage().At(column, y) == MarkerTile::kBlue) ys.push_back(y);
  return ys;
}

TEST_F(DrawTest, BackgroundColumnsOverlapByOnePixelRowsDoNot) {
  MarkerTile marker;
  Canvas form(400, 200, 0x00FF00);
  TileBackground(form, marker.tile, -1);
  // Columns start 84 apart on an 85-wide tile, so each copy covers the last column of the one
  // before. Rows start 85 apart and do not overlap. Five copies reach past column 400, and three
  // reach past row 200.
  EXPECT_EQ(RedColumns(form, 40), (std::vector<int>{0, 84, 168, 252, 336}));
  EXPECT_EQ(BlueRows(form, 40), (std::vector<int>{0, 85, 170}));
  // Nothing of the background colour is left.
  for (gdi::Pixel p : form.PersistentImage().pixels) ASSERT_NE(p, 0x00FF00u);
}

TEST_F(DrawTest, TileRectCoversItsEdgesWithOverlappingCopies) {
  MarkerTile marker;
  Canvas form(300, 200, 0x00FF00);
  // Pixels 10..210 across, 20..120 down.
  TileRect(form, marker.tile, 150, 300, 3000, 1500);
  EXPECT_EQ(RedColumns(form, 50), (std::vector<int>{10, 94, 178}));
  EXPECT_EQ(BlueRows(form, 50), (std::vector<int>{20, 104}));
  const auto& img = form.PersistentImage();
  EXPECT_NE(img.At(210, 119), 0x00FF00u);  // the last column and row reach past the edge
  EXPECT_NE(img.At(210, 120), 0x00FF00u);
  EXPECT_EQ(img.At(211, 50), 0x00FF00u);
  EXPECT_EQ(img.At(50, 121), 0x00FF00u);
  EXPECT_EQ(img.At(9, 50), 0x00FF00u);
  EXPECT_EQ(img.At(50, 19), 0x00FF00u);
}

TEST_F(DrawTest, TileHorizontalLaysOneRowOfWholeCopies) {
  MarkerTile marker;
  Canvas form(300, 200, 0x00FF00);
  // Copies at 0, 85, 170 and 255 don't overlap, and only one row is laid. Row 84 is the tile's
  // black last row, and row 85 keeps the background.
  TileHorizontal(form, marker.tile);
  EXPECT_EQ(RedColumns(form, 40), (std::vector<int>{0, 85, 170, 255}));
  EXPECT_EQ(form.PersistentImage().At(40, 84), 0u);
  EXPECT_EQ(form.PersistentImage().At(40, 85), 0x00FF00u);
}

TEST_F(DrawTest, ShadeRectShadesEveryPixelInsideAndTheEdges) {
  Canvas form(50, 50, Grey(100));
  ShadeRect(form, 150, 150, 300, 150, -0.9);  // pixels 10..30 x 10..20
  // Grey 100 at -0.9 is 10. The end pixels 30 and 20 are included, while 31 and 21 are not.
  EXPECT_EQ(Colour(form, 10, 10), Grey(10));
  EXPECT_EQ(Colour(form, 30, 20), Grey(10));
  EXPECT_EQ(Colour(form, 20, 15), Grey(10));
  EXPECT_EQ(Colour(form, 31, 15), Grey(100));
  EXPECT_EQ(Colour(form, 20, 21), Grey(100));
  EXPECT_EQ(Colour(form, 9, 10), Grey(100));
}

TEST_F(DrawTest, Draw3DFrameRedrawsRightAndBottomInTheSecondColour) {
  Canvas form(50, 50, 0);
  // The first colour draws the top and left lines, the second the right and bottom. The
  // bottom-left corner (10, 20) ends up in the second colour, and the interior stays black.
  Draw3DFrame(form, 150, 150, 300, 150, 0x0000FF, 0x00FF00);  // pixels 10..30 x 10..20
  EXPECT_EQ(Colour(form, 10, 10), 0x0000FFu);
  EXPECT_EQ(Colour(form, 20, 10), 0x0000FFu);
  EXPECT_EQ(Colour(form, 10, 15), 0x0000FFu);
  EXPECT_EQ(Colour(form, 30, 15), 0x00FF00u);
  EXPECT_EQ(Colour(form, 30, 20), 0x00FF00u);  // the right line reaches one pixel lower
  EXPECT_EQ(Colour(form, 20, 20), 0x00FF00u);
  EXPECT_EQ(Colour(form, 10, 20), 0x00FF00u);
  EXPECT_EQ(Colour(form, 20, 15), 0u);
}

TEST_F(DrawTest, ColourCountOfATrueColourDisplayIsTheLargestCount) {
  Canvas form(10, 10, 0);
  EXPECT_EQ(GetNumColors(form), std::numeric_limits<int32_t>::max());
}

// Centring halves the leftover space: (9600 - 5025) / 2 = 2287.5 and (7200 - 2145) / 2 = 2527.5,
// kept as half twips. A 12000 x 9000 form gives -1200 and -900. The call also records its name in
// gsLastProc.
TEST_F(DrawTest, CenterFormKeepsHalfTwipsAndGoesNegative) {
  struct Case {
    float w, h, left, top;
  } cases[] = {{5025, 2145, 2287.5f, 2527.5f}, {12000, 9000, -1200, -900}};
  for (const Case& c : cases) {
    Canvas form(1, 1, 0);
    form.Move(0, 0, c.w, c.h);
    CenterForm(form);
    EXPECT_FLOAT_EQ(form.Left(), c.left);
    EXPECT_FLOAT_EQ(form.Top(), c.top);
    EXPECT_EQ(h.State().gsLastProc, "CenterForm");
  }
}

}  // namespace
}  // namespace kv::test
