// Scene 1's ambient animation: which cells appear where, frame by frame.

#include <gtest/gtest.h>

#include <vector>

#include "engine/program.h"
#include "platform/runtime/errors.h"
#include "tests/scenes/scene_rig.h"

namespace kv::test {
namespace {

using scene::Rect;

// Half-open on both axes: a point at x == r.x + r.w or y == r.y + r.h lies outside, so a rectangle
// covers exactly w columns and h rows.
bool Inside(const Rect& r, int x, int y) {
  return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// Pixels that differ between two frames, outside every allowed rectangle.
int ChangesOutside(const gdi::Image& before, const gdi::Image& after,
                   const std::vector<Rect>& allowed) {
  // A differing pixel counts once however many allowed rectangles hold it, since ok is ORed over
  // all of them. The loops run over after's size, so both images must be the same size.
  int outside = 0;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x) {
      if (before.At(x, y) == after.At(x, y)) continue;
      bool ok = false;
      for (const Rect& r : allowed) ok |= Inside(r, x, y);
      outside += ok ? 0 : 1;
    }
  return outside;
}

// Wraps a CellId in an optional so it compares directly with what CellAtSprite returns. Row
// defaults to 0, and every call in this file passes only sheet and column.
std::optional<CellId> Cell(int sheet, int col, int row = 0) { return CellId{sheet, col, row}; }

TEST(SceneOneTest, FirstFramesChangeOnlyTheTickingSprites) {
  SceneRig rig(1024, 768, 1);
  const std::optional<CellId> none;
  // For frames 1 to 7, each entry gives the portal column expected and how many flame and soul
  // ticks have happened so far. A count of 0 means that sprite has not been drawn yet, so no cell
  // is expected at its centre.
  struct Frame {
    int portal;
    int flames;  // flame and torch changes so far
    int souls;   // soul changes so far
  } frames[] = {{1, 0, 0}, {2, 0, 0}, {3, 1, 0}, {4, 1, 1}, {5, 2, 1}, {6, 2, 1}, {7, 3, 2}};
  // The runner must still be waiting after all seven frames, so it takes no part in what these
  // frames draw.
  ASSERT_GT(Scenes().giRunnerWait, 10);
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE("frame " + std::to_string(k + 1));
    const Frame& f = frames[k];
    const gdi::Image before = rig.Back();
    rig.Frame();
    ASSERT_FALSE(Scenes().gbLavaActive);
    EXPECT_EQ(rig.CellAtSprite(place::kPortal), Cell(kPortalSheet, f.portal));
    const int n = f.flames;
    EXPECT_EQ(rig.CellAtSprite(place::kRFlame), n ? Cell(kRFlameSheet, n) : none);
    EXPECT_EQ(rig.CellAtSprite(place::kLFlame), n ? Cell(kLFlameSheet, n) : none);
    EXPECT_EQ(rig.CellAtSprite(place::kRTorch), n ? Cell(kRTorchSheet, n) : none);
    EXPECT_EQ(rig.CellAtSprite(place::kLTorch), n ? Cell(kLTorchSheet, n) : none);
    EXPECT_EQ(rig.CellAtSprite(place::kLeftSouls), f.souls ? Cell(kLeftSoulsSheet, f.souls) : none);
    // Nothing is cleared: only the sprites of this frame's ticks changed.
    std::vector<Rect> drawn = {rig.Place(place::kPortal)};
    // Flames and torches tick on odd frames from 3 on (3, 5, 7), and souls every third frame from
    // 4 on (4, 7). This matches the table: frame 7 is both kinds of tick, giving flames 3 and
    // souls 2.
    const bool flameTick = k + 1 >= 3 && (k + 1) % 2 == 1;
    const bool soulTick = k + 1 >= 4 && (k + 1) % 3 == 1;
    for (const auto* sp : {&place::kRFlame, &place::kLFlame, &place::kRTorch, &place::kLTorch})
      if (flameTick) drawn.push_back(rig.Place(*sp));
    if (soulTick) {
      drawn.push_back(rig.Place(place::kLeftSouls));
      drawn.push_back(rig.Place(place::kRightSouls));
    }
    // On a soul tick both soul places are allowed to change, though only the left one's cell is
    // checked above.
    EXPECT_EQ(ChangesOutside(before, rig.Back(), drawn), 0);
  }
}

TEST(SceneOneTest, SoulsShareOneCounterOverOneRowAndTwoRows) {
  SceneRig rig(800, 600, 1);
  // A wait of 1000 frames keeps the runner out of all 40 frames.
  Scenes().giRunnerWait = 1000;
  std::vector<CellId> left, right;
  for (int f = 0; f < 3 * 13 + 1; ++f) {
    // After frame indices 3, 6, ..., 39 there is a soul tick, which gives 13 samples.
    rig.Frame();
    if (f % 3 == 0 && f > 0) {
      left.push_back(*rig.CellAtSprite(place::kLeftSouls));
      right.push_back(*rig.CellAtSprite(place::kRightSouls));
    }
  }
  ASSERT_EQ(left.size(), 13u);
  for (int i = 0; i < 13; ++i) {
    // The left sheet's 12 columns and the right sheet's 6 x 2 grid follow one counter that wraps
    // at 12. Sample 11 gives n = 0, the first cell again, and on the right n = 8 reads column 2 of
    // row 1.
    const int n = (i + 1) % 12;
    EXPECT_EQ(left[i], (CellId{kLeftSoulsSheet, n, 0})) << i;
    EXPECT_EQ(right[i], (CellId{kRightSoulsSheet, n < 6 ? n : n - 6, n < 6 ? 0 : 1})) << i;
  }
}

// At 640 x 480 the portal's place is 25 x 38 at (492, 294). The checks cover every pixel inside it
// and the backdrop one pixel beyond each of its four sides.
TEST(SceneOneTest, PortalOnTheSmallDrawingArea) {
  SceneRig rig(640, 480, 1);
  rig.Frame();
  const gdi::Image& b = rig.Back();
  for (int y = 294; y < 294 + 38; ++y)
    for (int x = 492; x < 492 + 25; ++x)
      ASSERT_EQ(DecodeCell(b.At(x, y)), (CellId{kPortalSheet, 1, 0})) << x << "," << y;
  for (int y = 294; y < 294 + 38; ++y) {
    EXPECT_EQ(BackdropScene(b.At(491, y)), 1);
    EXPECT_EQ(BackdropScene(b.At(517, y)), 1);
  }
  EXPECT_EQ(BackdropScene(b.At(500, 293)), 1);
  EXPECT_EQ(BackdropScene(b.At(500, 332)), 1);
}

TEST(SceneOneTest, LavaBurstRunsTwentyNineFramesAndKeepsItsLastCell) {
  SceneRig rig(800, 600, 1, {}, 11);
  auto& c = Scenes();
  c.giRunnerWait = 30000;
  // A burst that starts by chance draws nothing in its first frame.
  // The portal overlaps the lava's right edge and changes every frame.
  const Rect lava = rig.Place(place::kLava);
  const Rect portal = rig.Place(place::kPortal);
  auto lavaUnchanged = [&](const gdi::Image& before) {
    for (int y = lava.y; y < lava.y + lava.h; ++y)
      for (int x = lava.x; x < portal.x; ++x)
        if (before.At(x, y) != rig.Back().At(x, y)) return false;
    return true;
  };
  // Holds the 1-based number of the frame on which gbLavaActive first turned on, or 0 if no burst
  // starts within 5000 frames.
  int started = 0;
  for (int f = 0; f < 5000 && !started; ++f) {
    const gdi::Image before = rig.Back();
    rig.Frame();
    if (c.gbLavaActive) {
      started = f + 1;
      EXPECT_TRUE(lavaUnchanged(before));
      // That first frame leaves giLavaFrame at -1, so cell 0 comes on the next frame.
      EXPECT_EQ(c.giLavaFrame, -1);
    }
  }
  ASSERT_GT(started, 0);
  // Frames n = 0 to 27 show cells in order: 0 to 9 are row 0 of lava1, 10 to 19 are row 1 of
  // lava1, and 20 to 27 come from lava2. At n = 28, m wraps to 0 and the burst must have ended.
  for (int n = 0; n <= 28; ++n) {
    SCOPED_TRACE(n);
    rig.Frame();
    const int m = n % 28;
    const CellId want = m < 10   ? CellId{kLava1Sheet, m, 0}
                        : m < 20 ? CellId{kLava1Sheet, m - 10, 1}
                                 : CellId{kLava2Sheet, m - 20, 0};
    EXPECT_EQ(rig.CellAtSprite(place::kLava), want);
    EXPECT_EQ(c.gbLavaActive, n < 28 ? kTrue : kFalse);
  }
  // Up to 20 further frames, stopping if a new burst starts; because that burst draws nothing on
  // its first frame, the cell shown stays the same.
  for (int f = 0; f < 20; ++f) {
    rig.Frame();
    if (c.gbLavaActive) break;  // a new burst draws nothing in its first frame either
  }
  EXPECT_EQ(rig.CellAtSprite(place::kLava), (CellId{kLava1Sheet, 0, 0}));
}

TEST(SceneOneTest, LightningFlashesTwiceAndTheSkyIsLeftAloneBetweenStrikes) {
  SceneRig rig(800, 600, 1, {}, 3);
  auto& c = Scenes();
  auto& s = Saver();
  c.giRunnerWait = 30000;
  int frames = 0;
  // Searches for a frame where the count is 30, at most 10000 frames. Before frame 21 the count
  // must stay above zero.
  while (c.giLightningCount != 30 && frames < 10000) {
    rig.Frame();
    ++frames;
    ASSERT_TRUE(frames >= 21 || c.giLightningCount > 0);  // no chance before frame 21
  }
  ASSERT_EQ(c.giLightningCount, 30);
  const auto sky1 = rig.CellAtSprite(place::kSky1);
  const auto sky2 = rig.CellAtSprite(place::kSky2);
  auto shown = [&] {
    return rig.CellAtSprite(place::kSky1) == sky1 && rig.CellAtSprite(place::kSky2) == sky2;
  };
  ASSERT_EQ(sky1, (CellId{kSky1Sheet, 0, 0}));
  ASSERT_EQ(sky2, (CellId{kSky2Sheet, 0, 0}));
  // The count falls by one each frame, from 29 down to 22. True means both sky overlays still show
  // their cell; false means the backdrop shows at (100, 100).
  const bool want[] = {true, true, true, false, false, true, true, false};  // counts 29 .. 22
  for (bool on : want) {
    rig.Frame();
    SCOPED_TRACE(c.giLightningCount);
    EXPECT_EQ(shown(), on);
    if (!on) {
      EXPECT_EQ(BackdropScene(rig.Back().At(100, 100)), 1);
    }
  }
  // A mark in the sky must survive every frame until the next strike's erase.
  auto mark = s.goDirectDraw->CreateSurfaceFromPicture(
      std::make_shared<gdi::Image>(4, 4, kMarker));
  // Puts a 4 x 4 marker at (10, 10) in the sky. The loop then fails on any frame before the next
  // strike that repaints (11, 11).
  s.goBackBuffer->Blt(10, 10, 4, 4, mark, 0, 0, 4, 4, dd::DDBLT_WAIT);
  for (frames = 0; c.giLightningCount != 30 && frames < 10000; ++frames) {
    rig.Frame();
    if (c.giLightningCount != 30) {
      ASSERT_EQ(rig.Back().At(11, 11), kMarker) << frames;
    }
  }
  ASSERT_EQ(c.giLightningCount, 30);
  EXPECT_EQ(rig.CellAt(11, 11), sky1);  // the next strike's overlay covers it
  // Four frames after a strike the count is 26, the first false entry of the pattern above, and
  // the mark's spot shows backdrop again.
  for (int f = 0; f < 4; ++f) rig.Frame();
  EXPECT_EQ(c.giLightningCount, 26);
  EXPECT_EQ(BackdropScene(rig.Back().At(11, 11)), 1);
}

TEST(SceneOneTest, BusyCopyIsRetriedWithoutAdvancingAnyCounterTwice) {
  SceneRig rig(800, 600, 1);
  auto& s = Saver();
  // The portal copy fails as busy three times. The handler answers Retry each time, so the frame
  // finishes on the fourth try. The checks that follow show that each counter moved only once.
  dd::Faults::SurfaceBusyFor(*s.goPortal, 3);
  int asked = 0;
  rt::Handled(
      [&](const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), dd::DDERR_SURFACEBUSY);
        ++asked;
        return rt::Resume::Retry;
      },
      [&] { rig.Frame(); });
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(Scenes().giPortalFrame, 1);
  EXPECT_EQ(Scenes().giPortalTick, 0);
  EXPECT_EQ(Scenes().giFlameTick, 0);
  EXPECT_EQ(rig.CellAtSprite(place::kPortal), (CellId{kPortalSheet, 1, 0}));
}

}  // namespace
}  // namespace kv::test
