// Scene changes: the wipe's rectangles and picture, the surfaces each
// change makes and releases, and the order of the scenes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/frm_bitmap.h"
#include "engine/frm_scrn_savr.h"
#include "engine/procs.h"
#include "engine/program.h"
#include "engine/scenes.h"
#include "tests/scenes/scene_rig.h"

namespace kv::test {
namespace {

using scene::Rect;

void SetFactors(int w, int h, int sceneNumber) {
  auto& s = Saver();
  s.giScreenWidth = static_cast<int16_t>(w);
  s.giScreenHeight = static_cast<int16_t>(h);
  s.gsngWipeScaleX = static_cast<float>(w) / 512.0f;
  s.gsngWipeScaleY = static_cast<float>(h) / 384.0f;
  if (sceneNumber == 1)
    scene::SetScale(640, 480);
  else
    scene::SetScale(512, 384);
}

TEST(WipeGeometryTest, BandAndStripRectangles) {
  struct Case {
    int w, h, sceneNumber;
    int16_t y;
    Rect band, stripFrom, stripTo;
  } cases[] = {
      {800, 600, 1, 372, {0, 19, 800, 580}, {0, 465, 640, 15}, {0, 581, 800, 19}},
      {800, 600, 2, 372, {0, 19, 800, 580}, {0, 372, 512, 12}, {0, 581, 800, 19}},
      {1024, 768, 1, 372, {0, 24, 1024, 742}, {0, 465, 640, 15}, {0, 744, 1024, 24}},
      {1024, 768, 3, 372, {0, 24, 1024, 742}, {0, 372, 512, 12}, {0, 744, 1024, 24}},
      {1024, 768, 4, 0, {0, 24, 1024, -2}, {0, 0, 512, 12}, {0, 0, 1024, 24}},
      {800, 600, 1, 12, {0, 19, 800, 17}, {0, 15, 640, 15}, {0, 19, 800, 19}},
      // 12 rows scale to 22.5: the strip reaches down to the one before it.
      {1280, 720, 2, 360, {0, 22, 1280, 673}, {0, 360, 512, 12}, {0, 675, 1280, 23}},
      {1280, 720, 1, 372, {0, 22, 1280, 696}, {0, 465, 640, 15}, {0, 698, 1280, 22}},
  };
  Harness h;
  h.Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " scene " +
                 std::to_string(c.sceneNumber) + " y " + std::to_string(c.y));
    SetFactors(c.w, c.h, c.sceneNumber);
    const float a = c.sceneNumber == 1 ? 1.25f : 1.0f;
    if (c.y > 0) {
      EXPECT_EQ(scene::WipeBand(c.y), c.band);
    }
    EXPECT_EQ(scene::WipeStrip(c.y, a).from, c.stripFrom);
    EXPECT_EQ(scene::WipeStrip(c.y, a).to, c.stripTo);
  }
}

// Where the strips meet exactly or overlap, each keeps the height of 12
// wipe rows, as at the common screen sizes.
TEST(WipeGeometryTest, StripsKeepTheirHeightWhereNoRowFallsBetween) {
  const int sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1920, 1080}};
  Harness h;
  h.Start();
  for (const auto& size : sizes)
    for (int sceneNumber : {1, 2}) {
      SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + " scene " +
                   std::to_string(sceneNumber));
      SetFactors(size[0], size[1], sceneNumber);
      const float a = sceneNumber == 1 ? 1.25f : 1.0f;
      const float sx = Saver().gsngScaleX, sy = Saver().gsngScaleY;
      for (int16_t y = 372; y >= 0; y = static_cast<int16_t>(y - 12)) {
        const auto round = [](float v) { return static_cast<int>(std::nearbyint(v)); };
        const Rect want{0, round(static_cast<float>(y) * a * sy), round(512.0f * a * sx),
                        round(12.0f * a * sy)};
        ASSERT_EQ(scene::WipeStrip(y, a).to, want) << "y " << y;
      }
    }
}

// Every row of the back buffer (sampled across) is scene n's backdrop, read
// from the place the stretch maps it to; scene 2's zombie stands between
// columns a quarter and a half across.
void ExpectWholeBackdrop(const gdi::Image& back, int n) {
  const int bw = n == 1 ? 640 : 512, bh = n == 1 ? 480 : 384;
  for (int y = 0; y < back.height; ++y)
    for (int x = 0; x < back.width; x += 41) {
      if (n == 2 && x > back.width / 4 && x < back.width / 2 + 4) continue;
      const gdi::Pixel p = back.At(x, y);
      ASSERT_EQ(BackdropScene(p), n) << x << "," << y;
      const int wantR = (x * bw / back.width) * 255 / (bw - 1);
      const int wantG = (y * bh / back.height) * 255 / (bh - 1);
      ASSERT_LE(std::abs(static_cast<int>((p >> 16) & 0xFF) - wantR), 2) << x << "," << y;
      ASSERT_LE(std::abs(static_cast<int>((p >> 8) & 0xFF) - wantG), 2) << x << "," << y;
    }
}

TEST(WipeTest, RevealsTheWholeBackdropForEachScene) {
  SceneRig rig(1024, 768, 1);
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("scene " + std::to_string(n));
    ASSERT_EQ(Saver().giScene, n);
    if (n == 2) {
      // The zombie's first pose was copied into the backdrop: it stands in
      // its place, scaled with the backdrop, the rest is backdrop.
      EXPECT_EQ(rig.CellAtSprite(place::kZombie), (CellId{kZombieSheet, 0, 0}));
      const Rect z = rig.Place(place::kZombie);
      EXPECT_EQ(BackdropScene(rig.Back().At(z.x - 1, z.y + 10)), 2);
      EXPECT_EQ(BackdropScene(rig.Back().At(z.x + z.w, z.y + 10)), 2);
    }
    ExpectWholeBackdrop(rig.Back(), n);
    EXPECT_EQ(Saver().goBackdrop, nullptr);
    EXPECT_EQ(Saver().gbSceneReady, kTrue);
    EXPECT_TRUE(rig.h.Prog().frmScrnSavr->SceneTimer.Enabled());
    rig.Change();
  }
  EXPECT_EQ(Saver().giScene, 1);
}

// Sizes where 12 wipe rows scale to a fraction of a pixel row: no row of the
// logo screen is left between two strips.
TEST(WipeTest, LeavesNoRowOfThePictureBeforeAtFractionalSizes) {
  const int sizes[][2] = {{1280, 720}, {1440, 900}, {1600, 900}, {1366, 768}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    SceneRig rig(size[0], size[1], 1);
    for (int n = 1; n <= 5; ++n) {
      SCOPED_TRACE("scene " + std::to_string(n));
      ExpectWholeBackdrop(rig.Back(), n);
      rig.Change();
    }
  }
}

TEST(WipeTest, StripsLandInPlaceWhileTheOldPicturePushesUp) {
  SceneRig rig(1024, 768, 2);  // the next change goes to scene 3, which sleeps nowhere
  const uint64_t start = rig.h.Backend().Now();
  gdi::Image first, mid;
  // Due at the first and at the second wipe step's yield.
  rig.h.At(start + 2000 + 50 - 25, [&] { first = rig.Back(); });
  rig.h.At(start + 2000 + 2 * 50 - 25, [&] { mid = rig.Back(); });
  rig.Change();
  ASSERT_EQ(mid.width, 1024);
  ASSERT_EQ(first.width, 1024);
  const int top = 744 - 24;  // the second strip, y = 360, lands at row R(360 * 2)
  for (int y = top; y < 768; ++y) ASSERT_EQ(BackdropScene(mid.At(5, y)), 3) << y;
  for (int y = 0; y < top; ++y) ASSERT_EQ(BackdropScene(mid.At(5, y)), 0) << y;
  // Each band copy pushed the logo screen (the logo centred on black) up by
  // 24 rows, every pixel of it.
  const gdi::Image& logo = *rig.h.Prog().frmBitmap->Picture();
  const int lx = (1024 - logo.width) / 2, ly = (768 - logo.height) / 2;
  auto logoScreen = [&](int x, int y) {
    const bool in = x >= lx && x < lx + logo.width && y >= ly && y < ly + logo.height;
    return in ? logo.At(x - lx, y - ly) : gdi::Pixel{0};
  };
  for (int y = 0; y < 742; ++y)  // the first band: R(371 * 2) rows
    for (int x = 0; x < 1024; ++x) ASSERT_EQ(first.At(x, y), logoScreen(x, y + 24)) << x << "," << y;
  for (int y = 0; y < 718; ++y)
    for (int x = 0; x < 1024; ++x) ASSERT_EQ(mid.At(x, y), logoScreen(x, y + 48)) << x << "," << y;
}

TEST(ChangeSurfacesTest, SkyCopyAndSaveSurfaceFollowTheDrawingSize) {
  struct Case {
    int w, h, skyW, skyH, saveW, saveH;
  } cases[] = {{640, 480, 562, 222, 92, 96},
               {800, 600, 703, 278, 115, 120},
               {1024, 768, 900, 356, 147, 154}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SceneRig rig(c.w, c.h, 1);
    const auto& s = Saver();
    ASSERT_TRUE(s.goSkySave && s.goRunnerSave);
    EXPECT_EQ(s.goSkySave->Width(), c.skyW);
    EXPECT_EQ(s.goSkySave->Height(), c.skyH);
    EXPECT_EQ(s.goRunnerSave->Width(), c.saveW);
    EXPECT_EQ(s.goRunnerSave->Height(), c.saveH);
    EXPECT_FLOAT_EQ(s.gsngScaleX, c.w / 800.0f);  // back on the sprite plane after the wipe
    // The sky copy holds the freshly wiped backdrop's sky.
    EXPECT_EQ(s.goSkySave->Pixels().At(c.skyW - 1, c.skyH - 1),
              rig.Back().At(c.skyW - 1, c.skyH - 1));
  }
}

TEST(ChangeSurfacesTest, ReleasesTheOldSceneAndKeepsTheSkyCopy) {
  SceneRig rig(800, 600, 5);
  const auto& s = Saver();
  EXPECT_EQ(s.giLogoCount, 2);
  ASSERT_TRUE(s.goSc5Sprite1 && s.goSc5Sprite2 && s.goSc5Sprite3);
  rig.Change();  // 5 is followed by 1
  EXPECT_EQ(s.giScene, 1);
  EXPECT_EQ(s.giLogoCount, 3);
  EXPECT_FALSE(s.goSc5Sprite1 || s.goSc5Sprite2 || s.goSc5Sprite3);
  const Surface firstSky = s.goSkySave, firstSky1 = s.goSky1;
  ASSERT_TRUE(firstSky && firstSky1 && s.goRunner && s.goRunnerSave && s.goPortal);
  rig.Change();
  EXPECT_EQ(s.giScene, 2);
  EXPECT_FALSE(s.goRFlame || s.goLFlame || s.goRTorch || s.goLTorch || s.goLava1 ||
               s.goLava2 || s.goLeftSouls || s.goRightSouls || s.goPortal || s.goRunner ||
               s.goRunnerSave);
  EXPECT_EQ(s.goSky1, firstSky1);  // kept until scene 1 is set up again
  for (int n = 0; n < 4; ++n) rig.Change();
  EXPECT_EQ(s.giScene, 1);
  EXPECT_EQ(s.giLogoCount, 3);
  EXPECT_EQ(s.goSkySave, firstSky);  // made once per run
  EXPECT_NE(s.goSky1, firstSky1);
  EXPECT_FALSE(s.goZombies || s.goSc3Sky || s.goSc4Sprite1 || s.goSc5Sprite1);
}

TEST(SetUpTest, SceneOneStartValuesComeBackEveryShowing) {
  SceneRig rig(800, 600, 1);
  auto& c = Scenes();
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    EXPECT_EQ(c.giLightningCount, 21);
    EXPECT_GE(c.giRunnerWait, 75);
    EXPECT_LE(c.giRunnerWait, 500);
    EXPECT_EQ(c.giRunnerStep, -1);
    EXPECT_EQ(c.giRunnerTick, -1);
    EXPECT_EQ(c.giTeleFarCount, -1);
    EXPECT_EQ(c.giRunnerX, -50);
    EXPECT_EQ(c.gsngRunnerShrink, 1.0f);
    for (int f = 0; f < 200; ++f) rig.Frame();
    c.giLightningCount = 3;
    for (int n = 0; n < 5; ++n) rig.Change();
  }
}

}  // namespace
}  // namespace kv::test
