// Scenes 2 to 5: cells by frame, the turns and skips of their counters, the
// stretched second sprite of scene 4 and the bursts of scene 5.

#include <gtest/gtest.h>

#include <vector>

#include "engine/program.h"
#include "tests/scenes/scene_rig.h"

namespace kv::test {
namespace {

// The cell at a sprite's place after each of frames 1..n.
std::vector<std::optional<CellId>> Watch(SceneRig& rig, const DesignPlace& sprite, int n) {
  // Entry i holds the cell after frame i + 1, so frame f is read at index f - 1; an empty entry is
  // what the tests treat as no sheet cell at that place.
  std::vector<std::optional<CellId>> cells;
  for (int f = 0; f < n; ++f) {
    rig.Frame();
    cells.push_back(rig.CellAtSprite(sprite));
  }
  return cells;
}

TEST(SceneTwoTest, ZombieChangesEverySecondFrameThroughThreeRows) {
  SceneRig rig(1024, 768, 2);
  const auto cells = Watch(rig, place::kZombie, 50);
  for (int f = 1; f <= 50; ++f) {
    // With eight columns and three rows: frame 1 gives n = 0, so cell (0, 0); frame 17 gives n =
    // 8, so column 0 of row 1; frame 48 gives 24 % 24 = 0, back to the first cell.
    const int n = (f / 2) % 24;  // frame 2 shows cell 1
    EXPECT_EQ(cells[f - 1], (CellId{kZombieSheet, n % 8, n / 8})) << "frame " << f;
  }
}

TEST(SceneTwoTest, ChickenCountdownStandsStillWithoutOtherSounds) {
  for (const char* effects : {"0", "1"}) {
    SCOPED_TRACE(effects);
    SceneRig rig(640, 480, 2, {{"SoundEnabled", "1"}, {"SoundEffects", effects}});
    for (int f = 0; f < 20; ++f) rig.Frame();
    // Sound is on in both runs, so only the SoundEffects value decides whether the countdown ever
    // moves off zero in twenty frames.
    if (effects[0] == '0')
      EXPECT_EQ(Scenes().giChickenWait, 0);
    else
      EXPECT_NE(Scenes().giChickenWait, 0);  // ten zombie frames counted it down or a cluck set 50
  }
}

TEST(SceneThreeTest, SkySkipsOneCellAndPlatformsTurnAtTheEnds) {
  SceneRig rig(1024, 768, 3);
  // The sky changes only on every second frame, so 140 frames give 70 distinct steps; keeping the
  // odd indices keeps the cells after frames 2, 4, 6 and so on.
  const auto sky = Watch(rig, place::kSc3Sky, 2 * 70);
  std::vector<CellId> shown;
  for (size_t i = 1; i < sky.size(); i += 2) shown.push_back(*sky[i]);
  // From the start value 1: cells 2 .. 21 of row 0, then row 1 from column 1.
  EXPECT_EQ(shown[0], (CellId{kSc3SkySheet, 2, 0}));
  EXPECT_EQ(shown[19], (CellId{kSc3SkySheet, 21, 0}));
  EXPECT_EQ(shown[20], (CellId{kSc3SkySheet, 1, 1}));
  // Row 1 runs from column 1 to 21, 21 cells at shown[20]..shown[40], so row 2 starts at
  // shown[41]; its 22 cells end at shown[62] and the count wraps to row 0.
  EXPECT_EQ(shown[41], (CellId{kSc3SkySheet, 0, 2}));
  EXPECT_EQ(shown[62], (CellId{kSc3SkySheet, 21, 2}));
  EXPECT_EQ(shown[63], (CellId{kSc3SkySheet, 0, 0}));
  EXPECT_EQ(shown[64], (CellId{kSc3SkySheet, 1, 0}));
  // Column 0 of row 1 is the one cell the sky never shows, in any of the 70 steps.
  for (const CellId& c : shown) EXPECT_FALSE(c.col == 0 && c.row == 1);

  SceneRig again(1024, 768, 3);
  // The platforms' counter climbs from 2 to 11, turns and falls to 0, then climbs again; each end
  // value is shown once, not twice, at the turn.
  const int frames[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 10, 9, 8, 7, 6,
                        5, 4, 3, 2, 1, 0, 1, 2};
  for (int n : frames) {
    again.Frame();
    again.Frame();
    SCOPED_TRACE(n);
    // Four columns per row: 11 maps to column 3 of row 2, and 4 to column 0 of row 1.
    EXPECT_EQ(again.CellAtSprite(place::kSc3LeftPlat), (CellId{kSc3LeftPlatSheet, n % 4, n / 4}));
    EXPECT_EQ(again.CellAtSprite(place::kSc3RightPlat),
              (CellId{kSc3RightPlatSheet, n % 4, n / 4}));
  }
}

TEST(SceneThreeTest, SecondTorchReadsOnePixelRowLower) {
  SceneRig rig(512, 384, 3);
  rig.Frame();
  rig.Frame();
  const scene::Rect first = rig.Place(place::kSc3Torch1), second = rig.Place(place::kSc3Torch2);
  const gdi::Image& b = rig.Back();
  EXPECT_EQ(b.At(first.x + 5, first.y), kMarker);  // the sheet's first pixel row
  EXPECT_EQ(DecodeCell(b.At(first.x + 5, first.y + 1)), (CellId{kSc3TorchSheet, 2, 0}));
  // Unlike the first torch, the second has no marker at its top: every row of its place decodes to
  // the cell, so its source starts one pixel row lower.
  for (int y = second.y; y < second.y + second.h; ++y)
    EXPECT_EQ(DecodeCell(b.At(second.x + 5, y)), (CellId{kSc3TorchSheet, 2, 0})) << y;
}

TEST(SceneFourTest, SecondSpriteStretches35ColumnsTo36AndAlternates) {
  for (int w : {512, 1024}) {
    SCOPED_TRACE(w);
    // Height is three quarters of the width, 384 and 768, so the stretch is checked at two scales.
    SceneRig rig(w, w * 3 / 4, 4);
    const scene::Rect r = rig.Place(place::kSc4Sprite2);
    for (int f = 1; f <= 12; ++f) {
      rig.Frame();
      if (f < 4) continue;
      // Frames 4..7 give 1, 8..11 give 0 and frame 12 gives 1 again, so the second sprite
      // alternates every four frames.
      const int frame = (f / 4) % 2;
      // Every column of the stretched place must decode to the same cell; ASSERT stops at the
      // first wrong column so one fault does not flood the log.
      for (int x = r.x; x < r.x + r.w; ++x)
        ASSERT_EQ(DecodeCell(rig.Back().At(x, r.y + 3)), (CellId{kSc4Sprite2Sheet, frame, 0}))
            << "frame " << f << " x " << x;
    }
    EXPECT_EQ(rig.CellAtSprite(place::kSc4Sprite1), (CellId{kSc4Sprite1Sheet, 6, 0}));
  }
}

TEST(SceneFourTest, AlarmCountdownCarriesOverToTheNextVisit) {
  SceneRig rig(640, 480, 4);
  auto& c = Scenes();
  for (int f = 0; f < 7; ++f) rig.Frame();
  const int16_t left = c.giAlarmWait;
  EXPECT_NE(left, 0);  // it runs (and chances are taken) without any sound
  // Five changes are expected to land on scene 4 again, which the ASSERT checks before the
  // counters are compared.
  for (int n = 0; n < 5; ++n) rig.Change();
  ASSERT_EQ(Saver().giScene, 4);
  // The alarm countdown keeps the value it had, while the scene's own tick and frame counters
  // start again from zero.
  EXPECT_EQ(c.giAlarmWait, left);
  EXPECT_EQ(c.giTickA, 0);
  EXPECT_EQ(c.giSc4Frame1, 0);
}

TEST(SceneFiveTest, BurstsDrawCellsOneToElevenAndTheSecondSpriteSkipsACell) {
  SceneRig rig(1024, 768, 5, {}, 9);
  const auto bursts = Watch(rig, place::kSc5Sprite3, 300);
  // last is the burst column seen on the previous frame; completed counts how often a burst
  // reached column 11.
  int last = 0, completed = 0;
  for (size_t f = 0; f < bursts.size(); ++f) {
    if (!bursts[f]) continue;  // no burst yet: the backdrop
    const int n = bursts[f]->col;
    ASSERT_NE(n, 0) << f;
    // A column may stay on screen for several frames; only a change must step by one, and 11 is
    // followed by 1, never by 0.
    if (n != last) {
      ASSERT_EQ(n, last == 11 ? 1 : last + 1) << f;
      completed += n == 11;
    }
    last = n;
  }
  EXPECT_GT(completed, 3);

  SceneRig second(1024, 768, 5);
  const auto cells = Watch(second, place::kSc5Sprite2, 24);
  // Columns 1..8 of row 0, then row 1 from column 1, skipping its column 0, then back to columns 0
  // and 1 of row 0.
  const CellId want[] = {{kSc5Sprite2Sheet, 1, 0}, {kSc5Sprite2Sheet, 2, 0},
                         {kSc5Sprite2Sheet, 3, 0}, {kSc5Sprite2Sheet, 4, 0},
                         {kSc5Sprite2Sheet, 5, 0}, {kSc5Sprite2Sheet, 6, 0},
                         {kSc5Sprite2Sheet, 7, 0}, {kSc5Sprite2Sheet, 8, 0},
                         {kSc5Sprite2Sheet, 1, 1}, {kSc5Sprite2Sheet, 2, 1},
                         {kSc5Sprite2Sheet, 0, 0}, {kSc5Sprite2Sheet, 1, 0}};
  // Odd indices are the even frames 2, 4, ..., 24, on which the second sprite steps.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(cells[2 * i + 1], want[i]) << i;
  EXPECT_EQ(cells[0], std::nullopt);  // the second sprite waits for frame 2

  SceneRig third(1024, 768, 5);
  // After frame 2 there is still no cell; the first sprite draws cell 1 from frame 3 and holds it
  // on frame 4.
  const auto first = Watch(third, place::kSc5Sprite1, 4);
  EXPECT_EQ(first[1], std::nullopt);
  EXPECT_EQ(first[2], (CellId{kSc5Sprite1Sheet, 1, 0}));  // every third frame
  EXPECT_EQ(first[3], (CellId{kSc5Sprite1Sheet, 1, 0}));
}

}  // namespace
}  // namespace kv::test
