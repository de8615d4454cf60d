/*
 * Tests for the line, outline box, filled box and rectangle-fill drawing routines, each drawing in
 * ink on a fresh small image and comparing the set of inked pixels with an exact expectation.
 * Lines include their first point and leave out the last one. Boxes include both corners, in any
 * corner order. Every shape is clipped to the image, even with coordinates near the int limits.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"

namespace kv::gdi {
namespace {

using Points = std::set<std::pair<int, int>>;

constexpr uint32_t kInk = 0x0000FF;  // program red

// Collects every pixel equal to FromColour(kInk), so a test sees only what the routine drew, in
// the converted pixel form the drawing calls are expected to write.
Points Inked(const Image& img) {
  Points p;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.At(x, y) == FromColour(kInk)) p.insert({x, y});
  return p;
}

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  Points expected;
};

TEST(Line, IncludesTheFirstPointAndStopsOneShortOfTheLast) {
  // Each case is a half-open line. "thumb edge" runs 6 steps in x and 6 in y, from (10,1) towards
  // (4,7), giving six pixels without (4,7). "one pixel" keeps only its start, and "zero length"
  // draws nothing at all.
  const LineCase cases[] = {
      {"horizontal", 1, 2, 5, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {"horizontal backwards", 5, 2, 1, 2, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
      {"vertical", 3, 0, 3, 3, {{3, 0}, {3, 1}, {3, 2}}},
      {"vertical upwards", 3, 3, 3, 0, {{3, 3}, {3, 2}, {3, 1}}},
      {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {"diagonal up-left", 6, 6, 4, 4, {{6, 6}, {5, 5}}},
      {"thumb edge", 10, 1, 4, 7, {{10, 1}, {9, 2}, {8, 3}, {7, 4}, {6, 5}, {5, 6}}},
      {"one pixel", 2, 2, 3, 2, {{2, 2}}},
      {"zero length", 2, 2, 2, 2, {}},
  };
  for (const auto& c : cases) {
    Image img(12, 12);
    Line(img, c.x1, c.y1, c.x2, c.y2, kInk);
    EXPECT_EQ(Inked(img), c.expected) << c.name;
  }
}

// The pixel count must equal the longer of |dx| and |dy|. For example (9,3) gives 9 pixels, so no
// major-axis step is drawn twice or skipped.
TEST(Line, SteepAndShallowLinesTouchEachMajorStepOnce) {
  for (auto [x2, y2] : {std::pair{9, 3}, {3, 9}, {-9, 4}, {4, -9}}) {
    Image img(30, 30);
    Line(img, 10, 10, 10 + x2, 10 + y2, kInk);
    const Points p = Inked(img);
    EXPECT_EQ(p.size(), static_cast<size_t>(std::max(std::abs(x2), std::abs(y2))));
    EXPECT_TRUE(p.count({10, 10}));
    EXPECT_FALSE(p.count({10 + x2, 10 + y2}));
  }
}

TEST(Line, ClipsAndSurvivesFarCoordinates) {
  Image img(4, 4);
  Line(img, -3, 1, 3, 1, kInk);
  EXPECT_EQ(Inked(img), (Points{{0, 1}, {1, 1}, {2, 1}}));
  Image far(3, 3);
  // Endpoints about two billion apart on each side, and INT_MIN to INT_MAX, must clip to row 2 and
  // column 1 without overflowing. The third line crosses no pixel of the image and adds nothing.
  Line(far, 2000000000, 2, -2000000000, 2, kInk);
  Line(far, 1, -2147483647 - 1, 1, 2147483647, kInk);
  Line(far, -2000000000, -5, -1000, 2000000000, kInk);  // wholly outside
  EXPECT_EQ(Inked(far), (Points{{0, 2}, {1, 2}, {2, 2}, {1, 0}, {1, 1}}));
}

// Each pair gives the same 3x3 outline, whether the corners come in order, swapped, or as the
// other diagonal.
TEST(Box, OutlineIncludesBothCornersInAnyOrder) {
  const Points expected = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
  for (auto [a, b] : {std::pair{std::pair{1, 1}, std::pair{3, 3}},
                      {{3, 3}, {1, 1}}, {{3, 1}, {1, 3}}}) {
    Image img(5, 5);
    Box(img, a.first, a.second, b.first, b.second, kInk);
    EXPECT_EQ(Inked(img), expected);
  }
}

TEST(Box, DegenerateBoxesAreLinesOrPoints) {
  Image img(5, 5);
  Box(img, 1, 2, 3, 2, kInk);
  EXPECT_EQ(Inked(img), (Points{{1, 2}, {2, 2}, {3, 2}}));
  Image dot(5, 5);
  Box(dot, 4, 4, 4, 4, kInk);
  EXPECT_EQ(Inked(dot), (Points{{4, 4}}));
}

TEST(FillBox, FillsBothCornersInclusiveAndClips) {
  Image img(4, 4);
  // The corners are given in reverse order, and the fill still covers columns 1..2 and rows 1..3
  // inclusive.
  FillBox(img, 2, 3, 1, 1, kInk);
  EXPECT_EQ(Inked(img), (Points{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}));
  Image big(3, 3);
  // Far and negative corners are clamped to the image, so only rows 0 and 1 fill across the full
  // width.
  FillBox(big, -1000000, -5, 2000000000, 1, kInk);
  EXPECT_EQ(Inked(big), (Points{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
}

TEST(Box, EdgesOutsideTheImageAreNotDrawnInside) {
  Image img(4, 4);
  Box(img, -2, 1, 9, 2, kInk);  // left and right edges fall outside
  EXPECT_EQ(Inked(img), (Points{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}));
}

TEST(FillRect, TakesAPixelAndAWidthHeightRectangle) {
  Image img(4, 4);
  // Rect is x, y, width, height. A 5-wide rectangle at x=3 clips to the single pixel (3,2), while
  // zero width and negative height draw nothing.
  FillRect(img, Rect{3, 2, 5, 1}, FromColour(kInk));
  FillRect(img, Rect{0, 0, 0, 4}, FromColour(kInk));
  FillRect(img, Rect{0, 0, 2, -1}, FromColour(kInk));
  EXPECT_EQ(Inked(img), (Points{{3, 2}}));
}

}  // namespace
}  // namespace kv::gdi
