#pragma once
// What the scene 2 to 5 makers share: painting helpers, and for each scene
// its bare scenery (cached, drawn once) and the painters of its sprites. A
// painter gets a cell that already holds the scenery behind the sprite and a
// frame number, and paints that frame over it.

#include <cstdint>

#include "tools/assetgen/canvas.h"

namespace assetgen::scenes25 {

constexpr double kPi = 3.14159265358979323846;
constexpr int kW = 512;
constexpr int kH = 384;

double Clamp01(double t);
double SmoothStep(double e0, double e1, double x);
// Value noise repeating every `period` lattice steps across.
double PeriodicNoise(uint32_t seed, double x, double y, int period);
double RockHeight(uint32_t seed, double x, double y, double scale);
Pixel RockAt(uint32_t seed, int x, int y, Pixel base, double scale);
void RockFill(Canvas& c, int x, int y, int w, int h, Pixel base, uint32_t seed, double scale);
void Vignette(Canvas& c, double amount, double top_dark);
Pixel FireColour(double t);

struct FlameStyle {
  double height = 14;
  double width = 7;
  double sway = 1.5;
  uint32_t seed = 5;
  double heat = 1.0;
};
// `phase` 0..1 goes once round the flame's flicker, so the loop closes.
void PaintFlame(Canvas& c, double cx, double base_y, double phase, const FlameStyle& f);
// `drawn` fading back to `bare` over its outer `band` pixels; `inset` rows
// at top and bottom count as outside too.
Canvas FeatherTo(const Canvas& bare, const Canvas& drawn, int band, int inset = 0);
void Limb(Canvas& c, double x0, double y0, double x1, double y1, double w, Pixel col);
Pixel Sample(const Canvas& c, double x, double y);

// Scene 2, the crypt (scenes25_crypt.cpp); sprite places in the 512 x 384 plane.
constexpr int kZombieX = 185, kZombieY = 165;
const Canvas& Scene2Scenery();
void DrawZombie(Canvas& c, int frame);

// Scene 3, the cavern (scenes25_cavern.cpp); sprite places in the 512 x 384 plane.
constexpr int kSkyX = 97, kSkyY = 66, kTorch1X = 323, kTorch1Y = 127, kTorch2X = 465,
              kTorch2Y = 143;
const Canvas& Scene3Scenery();
void DrawSc3Sky(Canvas& c, int cell);
void DrawSc3LeftPlat(Canvas& c, int frame);
void DrawSc3RightPlat(Canvas& c, int frame);
void DrawSc3Torch(Canvas& c, int frame);

// Scene 4, the machine room (scenes25_machines.cpp); sprite places in the 512 x 384 plane.
constexpr int kTubeX = 251, kTubeY = 77, kScopeX = 156, kScopeY = 85;
const Canvas& Scene4Scenery();
void DrawSc4Tube(Canvas& c, int frame);
void DrawSc4Scope(Canvas& c, int frame);

// Scene 5, the chamber (scenes25_chamber.cpp); sprite places in the 512 x 384 plane.
constexpr int kBeastX = 68, kBeastY = 80, kBrewX = 391, kBrewY = 247, kSparkX = 391, kSparkY = 336;
const Canvas& Scene5Scenery();
void DrawSc5Beast(Canvas& c, int frame);
void DrawSc5Brew(Canvas& c, int frame);
void DrawSc5Sparks(Canvas& c, int frame);

}  // namespace assetgen::scenes25
