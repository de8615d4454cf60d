// Scene 1's runner: its path, its firing poses, the coin, the save-under.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/procs.h"
#include "engine/program.h"
#include "tests/scenes/scene_rig.h"

namespace kv::test {
namespace {

struct Place {
  int16_t x, y;
  float divisor;
};

// After the move of each moving step (the firing steps keep step 4's place).
const std::map<int, Place> kPath = {
    {0, {0, 351, 1.0f}},        {1, {50, 342, 1.0f}},       {2, {111, 388, 1.035f}},
    {3, {161, 379, 1.0875f}},   {4, {222, 425, 1.1575f}},   {25, {254, 419, 1.245f}},
    {26, {283, 414, 1.35f}},    {27, {308, 410, 1.4725f}},  {28, {330, 406, 1.6125f}},
    {29, {348, 403, 1.77f}},    {30, {363, 400, 1.945f}},   {31, {374, 398, 2.1375f}},
    {32, {399, 387, 2.3475f}},  {33, {404, 386, 2.575f}},
};

const CellId kFireCells[] = {{kRunnerSheet, 0, 1}, {kRunnerSheet, 1, 1}, {kRunnerSheet, 2, 1},
                             {kRunnerSheet, 3, 1}, {kRunnerSheet, 4, 1}, {kRunnerSheet, 0, 2},
                             {kRunnerSheet, 1, 2}, {kRunnerSheet, 2, 2}, {kRunnerSheet, 3, 2},
                             {kRunnerSheet, 4, 2}, {kRunnerSheet, 2, 2}, {kRunnerSheet, 3, 2},
                             {kRunnerSheet, 4, 2}, {kRunnerSheet, 2, 2}, {kRunnerSheet, 1, 2},
                             {kRunnerSheet, 0, 2}, {kRunnerSheet, 4, 1}, {kRunnerSheet, 3, 1},
                             {kRunnerSheet, 2, 1}, {kRunnerSheet, 1, 1}};

// The figure's rectangle on the back buffer: 115 x 120 cells on the 800 x 600
// plane, shrunk by the divisor.
scene::Rect Figure(const SceneRig& rig) {
  const auto& c = Scenes();
  const float sx = static_cast<float>(rig.width) / 800.0f;
  const float sy = static_cast<float>(rig.height) / 600.0f;
  return {RoundHalfEven(static_cast<float>(c.giRunnerX) * sx),
          RoundHalfEven(static_cast<float>(c.giRunnerY) * sy),
          RoundHalfEven(115 * (sx / c.gsngRunnerShrink)),
          RoundHalfEven(120 * (sy / c.gsngRunnerShrink))};
}

struct RunLog {
  std::vector<int> steps;
  bool fired = false;
};

// One whole run from the end of the wait to the reset, checking each frame.
RunLog WatchRun(SceneRig& rig) {
  auto& c = Scenes();
  RunLog log;
  c.giRunnerWait = 0;
  c.giRunnerTick = 0;
  for (int f = 0; f < 40; ++f) {
    rig.Frame();
    const int step = c.giRunnerStep == -1 ? 36 : c.giRunnerStep;
    log.steps.push_back(step);
    SCOPED_TRACE("step " + std::to_string(step));
    if (auto it = kPath.find(step); it != kPath.end()) {
      EXPECT_EQ(c.giRunnerX, it->second.x);
      EXPECT_EQ(c.giRunnerY, it->second.y);
      EXPECT_FLOAT_EQ(c.gsngRunnerShrink, it->second.divisor);
    }
    const scene::Rect r = Figure(rig);
    if (step >= 5 && step <= 24) {
      log.fired = true;
      EXPECT_EQ(rig.CellAt(r.x + r.w / 2, r.y + r.h / 2), kFireCells[step - 5]);
      EXPECT_EQ(c.giRunnerX, 222);  // fires in place
    } else if (step == 0) {
      // Only the cell's right 75 columns, at the screen's left edge.
      EXPECT_EQ(rig.CellAt(0, r.y + r.h / 2), (CellId{kRunnerSheet, c.giRunnerCol, 0}));
    } else if (step <= 31) {
      const auto cell = rig.CellAt(r.x + r.w / 2, r.y + r.h / 2);
      EXPECT_TRUE(cell.has_value() && cell->row == 0);
      // Keyed black: the cell's left columns let the backdrop through.
      EXPECT_EQ(BackdropScene(rig.Back().At(r.x + 2, r.y + r.h / 2)), 1);
    }
    if (step == 36) break;
  }
  return log;
}

TEST(RunnerTest, PathFiringAndCoinOverManyRuns) {
  SceneRig rig(800, 600, 1, {}, 5);
  auto& c = Scenes();
  const gdi::Image clean = rig.Back();
  bool sawFiring = false, sawSkip = false;
  for (int run = 0; run < 30 && !(sawFiring && sawSkip); ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const RunLog log = WatchRun(rig);
    ASSERT_EQ(log.steps.back(), 36);
    std::vector<int> want = {0, 1, 2, 3, 4};
    for (int s = log.fired ? 5 : 25; s <= 36; ++s) want.push_back(s);
    EXPECT_EQ(log.steps, want);
    (log.fired ? sawFiring : sawSkip) = true;
    // The reset: a fresh wait and the far-teleport countdown.
    EXPECT_EQ(c.giTeleFarCount, 4);
    EXPECT_GE(c.giRunnerWait, 400);
    EXPECT_LE(c.giRunnerWait, 900);
    EXPECT_EQ(c.giRunnerCol, 0);  // the reset frame's cycle leaves column 0
    // The save-under left the path clean (below the torches, right of the
    // left flame, which animate on their own).
    for (int y = 370; y < 560; y += 3)
      for (int x = 40; x < 470; x += 3)
        ASSERT_EQ(rig.Back().At(x, y), clean.At(x, y)) << x << "," << y;
  }
  EXPECT_TRUE(sawFiring);
  EXPECT_TRUE(sawSkip);
}

TEST(RunnerTest, WaitArmsOneFrameLateAndTheFarSoundCountRunsDown) {
  SceneRig rig(800, 600, 1);
  auto& c = Scenes();
  c.giRunnerWait = 3;
  std::vector<int> steps, waits;
  for (int f = 0; f < 6; ++f) {
    rig.Frame();
    steps.push_back(c.giRunnerStep);
    waits.push_back(c.giRunnerWait);
  }
  // Step 0 comes in frame W + 2 after the set-up.
  EXPECT_EQ(steps, (std::vector<int>{-1, -1, -1, -1, 0, 1}));
  EXPECT_EQ(waits, (std::vector<int>{2, 1, 0, 0, 0, 0}));
  c.giTeleFarCount = 4;
  c.giRunnerWait = 10;
  std::vector<int> counts;
  for (int f = 0; f < 6; ++f) {
    rig.Frame();
    counts.push_back(c.giTeleFarCount);
  }
  EXPECT_EQ(counts, (std::vector<int>{3, 2, 1, 0, -1, -1}));
}

TEST(RunnerTest, ResetLeavesWaitTickAndColumnAlone) {
  Harness h;
  h.Start();
  auto& c = Scenes();
  c.giRunnerWait = 12;
  c.giRunnerTick = 1;
  c.giRunnerCol = 3;
  c.giTeleFarCount = 2;
  c.giRunnerStep = 30;
  c.giRunnerCycle = 4;
  c.gsngRunnerShrink = 2.0f;
  ResetRunner();
  EXPECT_EQ(Saver().gsLastProc, "ResetRunner");
  EXPECT_EQ(c.giRunnerX, -50);
  EXPECT_EQ(c.giRunnerY, 360);
  EXPECT_EQ(c.giRunnerStep, -1);
  EXPECT_EQ(c.giRunnerCycle, 0);
  EXPECT_EQ(c.gsngRunnerShrink, 1.0f);
  EXPECT_EQ(c.giRunnerWait, 12);
  EXPECT_EQ(c.giRunnerTick, 1);
  EXPECT_EQ(c.giRunnerCol, 3);
  EXPECT_EQ(c.giTeleFarCount, 2);
}

}  // namespace
}  // namespace kv::test
