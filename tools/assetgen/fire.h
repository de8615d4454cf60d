#pragma once
// Painted fire for flame and torch sheets. A flame is a tongue of noise that
// rises from a base point; `frame` of `frames` walks a closed path through
// the noise, so the last frame leads back into the first and a cycling
// sheet flickers without a jump.

#include <cstdint>

#include "tools/assetgen/canvas.h"

namespace assetgen {

struct FlameStyle {
  double cx = 0;        // base centre
  double base_y = 0;    // bottom of the flame
  double half_w = 8;    // half width at the base
  double height = 30;   // tip height above the base (noise adds some)
  double turbulence = 0.35;
  double scale = 1.0;   // noise feature size; larger = finer detail
  uint32_t seed = 1;
  bool blue_core = false;  // a hotter, whiter heart for big fires
};

// Colour of fire at heat 0..1: ember red, orange, yellow, white.
Pixel FireColour(double heat);

void PaintFlame(Canvas& c, const FlameStyle& s, int frame, int frames);

}  // namespace assetgen
