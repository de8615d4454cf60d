// The frame rate measurement and the pause it steers.

#include <gtest/gtest.h>

#include "engine/procs.h"
#include "tests/engine/harness.h"

namespace kv::test {
namespace {

TEST(PacingTest, PauseFollowsTheMeasuredRate) {
  struct Case {
    int32_t fps;
    int16_t delay, expected;
  } cases[] = {{13, 74, 75}, {13, 75, 75}, {40, 50, 51}, {12, 50, 50}, {11, 50, 50},
               {10, 50, 50}, {9, 21, 20},  {9, 20, 20},  {6, 30, 29},  {5, 30, 30},
               {0, 50, 50}};
  Harness h;
  h.Start();
  for (const Case& c : cases) {
    h.State().glFPS = c.fps;
    h.State().giFrameDelay = c.delay;
    AdaptFrameDelay();
    EXPECT_EQ(h.State().giFrameDelay, c.expected) << c.fps << " fps at " << c.delay << " ms";
  }
}

TEST(PacingTest, FrameRateOverPeriodsAndClockBoundaries) {
  struct Case {
    const char* what;
    uint32_t start;     // glFPSStart
    uint32_t elapsed;   // clock reading minus start, modulo 2^32
    int32_t framesBefore;
    int32_t fps;        // glFPS afterwards (-1: unchanged)
  } cases[] = {
      {"exactly 1000 ms is no period yet", 5000, 1000, 10, -1},
      {"30 frames in 1001 ms", 5000, 1001, 29, 30},
      {"250 frames in 1200 ms is capped", 5000, 1200, 249, 99},
      {"across 2^31", 0x7FFFFE0Cu, 1001, 29, 30},
      {"across 2^32", 0xFFFFFE0Cu, 1001, 29, 30},
      {"first call, clock far past 2^31", 0, 3000000000u, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.Start();
    auto& s = h.State();
    s.glFPSStart = static_cast<int32_t>(c.start);
    s.glFrameCount = c.framesBefore;
    s.glFPS = 42;
    h.Backend().SetClock(c.start + c.elapsed);
    CalcFrameRate();
    if (c.fps < 0) {
      EXPECT_EQ(s.glFPS, 42);
      EXPECT_EQ(s.glFrameCount, c.framesBefore + 1);
    } else {
      EXPECT_EQ(s.glFPS, c.fps);
      EXPECT_EQ(s.glFrameCount, 0);
      EXPECT_EQ(static_cast<uint32_t>(s.glFPSStart), c.start + c.elapsed);
    }
  }
}

TEST(PacingTest, TheLoopSleepsItsPauseAndSettlesInRange) {
  Harness h;
  h.Install();
  int16_t delayAt30s = 0;
  int32_t fpsAt30s = 0;
  h.At(30000, [&] {
    delayAt30s = h.State().giFrameDelay;
    fpsAt30s = h.State().glFPS;
  });
  backend::InputEvent close;
  close.kind = backend::InputEvent::Kind::Close;
  h.Backend().Schedule(31000, close);
  EXPECT_EQ(h.Run("/s"), 0);
  // With nothing to draw the frames are as fast as the pause allows, so the
  // pause has grown towards its top and the rate stays near 12 to 13.
  EXPECT_GT(delayAt30s, 50);
  EXPECT_LE(delayAt30s, 75);
  EXPECT_GE(fpsAt30s, 12);
  EXPECT_LE(fpsAt30s, 20);
}

}  // namespace
}  // namespace kv::test
