// Every sprite of every scene lands exactly on its design place, scaled to
// the drawing size.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/program.h"
#include "tests/scenes/scene_rig.h"

namespace kv::test {
namespace {

struct Drawn {
  const char* name;
  int sheet;
  DesignPlace place;
};

struct SceneCase {
  int scene;
  std::function<void()> before;  // puts the chance sprites on in the last frame
  int frames;                    // by then each sprite below has been drawn
  std::vector<Drawn> sprites;
};

const SceneCase& Scene(int n) {
  static const std::vector<SceneCase> cases = {
      {1, nullptr, 4,
       {{"portal", kPortalSheet, place::kPortal},
        {"right flame", kRFlameSheet, place::kRFlame},
        {"left flame", kLFlameSheet, place::kLFlame},
        {"right torch", kRTorchSheet, place::kRTorch},
        {"left torch", kLTorchSheet, place::kLTorch},
        {"left souls", kLeftSoulsSheet, place::kLeftSouls},
        {"right souls", kRightSoulsSheet, place::kRightSouls}}},
      // A lava burst (it covers the portal's left edge) and a flash.
      {1,
       [] {
         Scenes().gbLavaActive = kTrue;
         Scenes().giLavaFrame = -1;
         Scenes().giLightningCount = 25;
       },
       1,
       {{"lava", kLava1Sheet, place::kLava},
        {"first sky", kSky1Sheet, place::kSky1},
        {"second sky", kSky2Sheet, place::kSky2}}},
      {2, nullptr, 2, {{"zombie", kZombieSheet, place::kZombie}}},
      {3, nullptr, 2,
       {{"sky", kSc3SkySheet, place::kSc3Sky},
        {"left platform", kSc3LeftPlatSheet, place::kSc3LeftPlat},
        {"right platform", kSc3RightPlatSheet, place::kSc3RightPlat},
        {"first torch", kSc3TorchSheet, place::kSc3Torch1},
        {"second torch", kSc3TorchSheet, place::kSc3Torch2}}},
      {4, nullptr, 4,
       {{"first sprite", kSc4Sprite1Sheet, place::kSc4Sprite1},
        {"second sprite", kSc4Sprite2Sheet, place::kSc4Sprite2}}},
      {5, [] { Scenes().gbSc5Burst = kTrue; }, 3,
       {{"first sprite", kSc5Sprite1Sheet, place::kSc5Sprite1},
        {"second sprite", kSc5Sprite2Sheet, place::kSc5Sprite2},
        {"burst", kSc5Sprite3Sheet, place::kSc5Sprite3}}},
  };
  return cases[static_cast<size_t>(n)];
}

TEST(ScenePlacesTest, EverySpriteLandsOnItsDesignPlace) {
  // Scales below and above 1, and unequal across and down.
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1280, 1024}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SceneRig rig(w, h, 1);
    Scenes().giRunnerWait = 30000;  // the runner stays away
    for (int i = 0; i < 6; ++i) {
      const SceneCase& c = Scene(i);
      SCOPED_TRACE("scene " + std::to_string(c.scene));
      while (Saver().giScene != c.scene) rig.Change();
      for (int f = 0; f < c.frames; ++f) {
        if (f == c.frames - 1 && c.before) c.before();
        rig.Frame();
      }
      for (const Drawn& d : c.sprites) {
        SCOPED_TRACE(d.name);
        const scene::Rect want = rig.Place(d.place);
        EXPECT_EQ(rig.Extent(d.sheet, want), want);
      }
    }
  }
}

}  // namespace
}  // namespace kv::test
