#pragma once
// The scenes' animation state: module variables of the saver engine, kept
// here apart from the rest. 16-bit unless said; flags hold True as -1.
// Every value starts at 0 (False) when the program starts; each scene's
// set-up gives its own counters their start values.

#include <cstdint>

namespace kv {

struct SceneState {
  // Scene 1: portal, flames and torches, souls, lava, lightning.
  int16_t giPortalTick = 0;
  int16_t giPortalFrame = 0;
  int16_t giFlameTick = 0;
  int16_t giRFlameFrame = 0;
  int16_t giLFlameFrame = 0;
  int16_t giTorchFrame = 0;
  int16_t giSoulTick = 0;
  int16_t giSoulFrame = 0;  // scene 5's second sprite counts on it too
  int16_t giRSoulCol = 0, giRSoulRow = 0;
  int16_t gbLavaActive = 0;
  int16_t giLavaFrame = 0;
  int16_t giLavaCol = 0, giLavaRow = 0;
  int16_t giLightningCount = 0;

  // Scene 1: the runner.
  int16_t giRunnerWait = 0;
  int16_t giRunnerTick = 0;
  int16_t giRunnerStep = 0;
  int16_t giRunnerCycle = 0;
  int16_t giRunnerCol = 0;
  int16_t giRunnerFireCol = 0, giRunnerFireRow = 0;
  int16_t giRunnerX = 0, giRunnerY = 0;
  float gsngRunnerShrink = 0;
  int16_t giTeleFarCount = 0;

  // Scene 2: the zombie.
  int16_t giZombieTick = 0;
  int16_t giZombieFrame = 0;
  int16_t giZombieCol = 0, giZombieRow = 0;
  int16_t giChickenWait = 0;

  // Scene 3: sky, platforms, torches.
  int16_t giSc3Tick = 0;
  int16_t giSc3SkyFrame = 0;
  int16_t giSc3SkyCol = 0, giSc3SkyRow = 0;
  int16_t giSc3PlatFrame = 0;
  int16_t gbSc3PlatUp = 0;
  int16_t giSc3PlatCol = 0, giSc3PlatRow = 0;
  int16_t giSc3TorchFrame = 0;

  // Scenes 4 and 5 share the two ticks, each with its own cadence.
  int16_t giTickA = 0;
  int16_t giTickB = 0;

  // Scene 4.
  int16_t giSc4Frame1 = 0;
  int16_t giSc4Frame2 = 0;
  int16_t giAlarmWait = 0;  // no set-up touches it: it carries over between visits

  // Scene 5.
  int16_t gbSc5Burst = 0;
  int16_t giSc5Frame1 = 0;
  int16_t giSc5Frame3 = 0;
  int16_t giSc5Col = 0, giSc5Row = 0;
};

}  // namespace kv
