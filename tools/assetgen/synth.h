#pragma once
// Building blocks for the synthesised sounds: noise, filters, envelopes.
// Everything is deterministic from its seed.

#include <cstdint>

#include "tools/assetgen/rng.h"
#include "tools/assetgen/wave.h"

namespace assetgen {

// RBJ biquad; one instance per channel of signal.
class Biquad {
 public:
  static Biquad LowPass(double rate, double freq, double q = 0.707);
  static Biquad HighPass(double rate, double freq, double q = 0.707);
  static Biquad BandPass(double rate, double freq, double q);
  double operator()(double x);

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack-decay envelope: linear rise over `attack` s, then exp(-t / decay).
double Env(double t, double attack, double decay);

// Smooth bump centred at c with half-width w (raised cosine); 0 outside.
double Bump(double t, double c, double w);

// A sawtooth from -1 to 1 at `phase` (in cycles) whose reset is smoothed over
// the samples next to it, `dt` being the cycles a sample advances: a naive
// reset is a one-sample step that folds back as aliases.
double Saw(double phase, double dt);

// Adds `gain` * src into dst starting at `at` seconds (mono buffers).
void MixIn(Wave& dst, const Wave& src, double at, double gain);

}  // namespace assetgen
