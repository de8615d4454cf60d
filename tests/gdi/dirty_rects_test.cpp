// The list of changed rectangles may merge and grow, but never loses a
// changed pixel, and stays short.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/gdi/dirty_rects.h"

namespace kv::gdi {
namespace {

bool Covered(const DirtyRects& d, int x, int y) {
  for (const Rect& r : d.Rects())
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  return false;
}

int64_t Area(const DirtyRects& d) {
  int64_t a = 0;
  for (const Rect& r : d.Rects()) a += int64_t{r.w} * r.h;
  return a;
}

TEST(DirtyRectsTest, SeparatePiecesStaySeparateAndEmptyOnesAreDropped) {
  DirtyRects d;
  d.Add({0, 0, 0, 5});
  d.Add({3, 3, 5, -1});
  EXPECT_TRUE(d.Empty());
  d.Add({0, 0, 10, 10});
  d.Add({100, 100, 10, 10});
  d.Add({2, 2, 3, 3});  // inside the first
  ASSERT_EQ(d.Rects().size(), 2u);
  EXPECT_EQ(Area(d), 200);
  const Rect b = d.Bounds();
  EXPECT_EQ(b.x, 0);
  EXPECT_EQ(b.w, 110);
  d.Clear();
  EXPECT_TRUE(d.Empty());
}

TEST(DirtyRectsTest, NeighboursMergeWhenTheirBoxCostsNoMore) {
  DirtyRects d;
  d.Add({0, 0, 10, 10});
  d.Add({10, 0, 10, 10});  // side by side: one box of the same area
  d.Add({0, 10, 20, 5});   // below both: merges into it again
  ASSERT_EQ(d.Rects().size(), 1u);
  EXPECT_EQ(Area(d), 300);
  d.Add({5, 5, 30, 30});   // overlapping, but the box would cost more
  EXPECT_EQ(d.Rects().size(), 2u);
}

TEST(DirtyRectsTest, ManyPiecesNeverLoseAPixelAndStayFew) {
  std::mt19937 random(11);
  DirtyRects d;
  std::vector<Rect> added;
  for (int i = 0; i < 200; ++i) {
    const Rect r{static_cast<int>(random() % 300), static_cast<int>(random() % 200),
                 static_cast<int>(random() % 20) + 1, static_cast<int>(random() % 20) + 1};
    d.Add(r);
    added.push_back(r);
    ASSERT_LE(d.Rects().size(), DirtyRects::kMaxPieces);
    for (const Rect& a : added) {
      ASSERT_TRUE(Covered(d, a.x, a.y)) << i;
      ASSERT_TRUE(Covered(d, a.x + a.w - 1, a.y + a.h - 1)) << i;
    }
  }
  for (const Rect& a : added)
    for (int y = a.y; y < a.y + a.h; ++y)
      for (int x = a.x; x < a.x + a.w; ++x) ASSERT_TRUE(Covered(d, x, y));
}

}  // namespace
}  // namespace kv::gdi
