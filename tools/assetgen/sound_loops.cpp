#include "tools/assetgen/sound_loops.h"

#include <cmath>

#include "tools/assetgen/sound_effects.h"
#include "tools/assetgen/synth.h"

namespace assetgen {

namespace {

constexpr double kTau = 2 * M_PI;
constexpr double kSeam = 0.5;  // seconds of tail cross-faded into the head

// A loop of `seconds`, built `kSeam` longer and folded at the seam.
Wave Loop(Wave w, double peak) {
  Normalise(w, peak);
  MakeLoop(w, kSeam);
  StartAtZeroCrossing(w);
  return w;
}

// Wind: noise through a slowly wandering band-pass.
void Wind(Wave& w, uint64_t seed, double centre, double gain) {
  Rng rng(seed);
  Biquad lp = Biquad::LowPass(w.rate, centre);
  Biquad lp2 = Biquad::LowPass(w.rate, centre * 1.5);
  for (size_t i = 0; i < w.Frames(); ++i) {
    double t = static_cast<double>(i) / w.rate;
    double gust = 0.55 + 0.3 * std::sin(kTau * t / 3.7) + 0.15 * std::sin(kTau * t / 1.3 + 1);
    w.At(i) += static_cast<float>(lp2(lp(rng.Range(-1, 1))) * gain * gust * 4);
  }
}

// A low drone of a few harmonics with slow beating.
void Drone(Wave& w, double f, double gain) {
  for (size_t i = 0; i < w.Frames(); ++i) {
    double t = static_cast<double>(i) / w.rate;
    double s = std::sin(kTau * f * t) + 0.5 * std::sin(kTau * 2.003 * f * t) +
               0.25 * std::sin(kTau * 3.01 * f * t);
    w.At(i) += static_cast<float>(gain * s * (0.8 + 0.2 * std::sin(kTau * t / 2.9)));
  }
}

// Crackling fire: sparse short clicks of band-passed noise.
void Crackle(Wave& w, uint64_t seed, double per_second, double gain) {
  Rng rng(seed);
  int n = static_cast<int>(per_second * w.Seconds());
  for (int k = 0; k < n; ++k) {
    Wave pop(w.rate, 1, 0.03);
    Rng prng(seed * 31 + k);
    Biquad bp = Biquad::BandPass(w.rate, rng.Range(1500, 5000), 1.5);
    for (size_t i = 0; i < pop.Frames(); ++i)
      pop.At(i) = static_cast<float>(bp(prng.Range(-1, 1)) * Env(double(i) / w.rate, 0.0005, 0.004));
    MixIn(w, pop, rng.Range(0, w.Seconds() - 0.05), gain * rng.Range(0.3, 1.0));
  }
}

// A water drop: a short sine whose pitch rises as the bubble closes.
void Drip(Wave& w, double at, double f, double gain) {
  double phase = 0;
  for (size_t i = static_cast<size_t>(at * w.rate); i < w.Frames(); ++i) {
    double t = static_cast<double>(i) / w.rate - at;
    if (t > 0.12) break;
    phase += kTau * f * (1 + 2.5 * t / 0.12) / w.rate;
    w.At(i) += static_cast<float>(gain * std::sin(phase) * Env(t, 0.001, 0.03));
  }
}

// A moan: a buzzing voice at pitch f through "oh" formants, rising and
// falling over its length.
void Moan(Wave& w, double at, double len, double f, double gain) {
  Biquad f1 = Biquad::BandPass(w.rate, 450, 3), f2 = Biquad::BandPass(w.rate, 800, 4);
  double phase = 0;
  for (size_t i = static_cast<size_t>(at * w.rate); i < w.Frames(); ++i) {
    double t = static_cast<double>(i) / w.rate - at;
    if (t > len) break;
    double u = t / len;
    double pitch = f * (1 + 0.18 * std::sin(M_PI * u) - 0.1 * u + 0.02 * std::sin(kTau * 5 * t));
    phase += pitch / w.rate;
    double saw = Saw(phase, pitch / w.rate);
    double env = std::sin(M_PI * u) * (0.8 + 0.2 * std::sin(kTau * 3 * t));
    w.At(i) += static_cast<float>(gain * env * (f1(saw) + 0.7 * f2(saw)) * 3);
  }
}

}  // namespace

Wave MakeSc1Back() {
  Wave w(kSoundRate, 1, 8 + kSeam);
  Wind(w, 601, 500, 0.5);
  Drone(w, 55, 0.12);
  Crackle(w, 602, 14, 0.35);
  return Loop(w, 0.6);
}

Wave MakeZombMoan() {
  Wave w(kSoundRate, 1, 8 + kSeam);
  Wind(w, 611, 300, 0.2);
  Moan(w, 0.2, 2.6, 92, 1.0);
  Moan(w, 3.4, 1.8, 104, 0.8);
  Moan(w, 5.6, 2.5, 86, 0.9);
  return Loop(w, 0.65);
}

Wave MakeSc3Back() {
  Wave w(kSoundRate, 1, 8 + kSeam);
  Wind(w, 621, 260, 0.45);
  Drone(w, 41, 0.1);
  Rng rng(622);
  for (int k = 0; k < 9; ++k) Drip(w, rng.Range(0.1, 8.2), rng.Range(700, 1400), rng.Range(0.2, 0.45));
  return Loop(w, 0.6);
}

Wave MakeSc5Back() {
  Wave w(kSoundRate, 1, 8 + kSeam);
  // Slow heavy breathing of the creature, and sparks crackling.
  Rng rng(631);
  Biquad lp = Biquad::LowPass(w.rate, 350);
  for (size_t i = 0; i < w.Frames(); ++i) {
    double t = static_cast<double>(i) / w.rate;
    double breath = std::pow(std::max(0.0, std::sin(kTau * t / 2.7)), 2);
    w.At(i) += static_cast<float>(lp(rng.Range(-1, 1)) * breath * 1.6);
  }
  Drone(w, 36, 0.12);
  Crackle(w, 632, 9, 0.45);
  return Loop(w, 0.6);
}

Wave MakeGate() {
  Wave w(kSoundRate, 1, 4 + kSeam);
  // A portcullis grinding on its chains: a low rumble and link clanks.
  Rng rng(641);
  Biquad lp = Biquad::LowPass(w.rate, 140);
  for (size_t i = 0; i < w.Frames(); ++i) {
    double t = static_cast<double>(i) / w.rate;
    double grind = 0.7 + 0.3 * std::sin(kTau * 11 * t);
    w.At(i) += static_cast<float>(lp(rng.Range(-1, 1)) * 5 * grind);
  }
  Biquad bp = Biquad::BandPass(w.rate, 1300, 6);
  for (double at = 0.02; at < w.Seconds() - 0.1; at += 0.25) {
    Wave clank(w.rate, 1, 0.08);
    for (size_t i = 0; i < clank.Frames(); ++i)
      clank.At(i) = static_cast<float>(bp(rng.Range(-1, 1)) * Env(double(i) / w.rate, 0.0005, 0.015));
    MixIn(w, clank, at, 2.5);
  }
  return Loop(w, 0.65);
}

}  // namespace assetgen
