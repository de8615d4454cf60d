/*
 * Builds each one-shot effect by adding layers into a mono Wave at kSoundRate. The layers are
 * inharmonic partials (Ring), band-passed noise (NoiseBurst) and pitch-gliding sines (Thump), or
 * else a dedicated per-sample loop. Because each layer adds onto the buffer, their order only
 * matters where Shot copies it for the echo. Finish then normalises to a target peak and fades
 * both ends. Fixed seeds make every effect come out the same on each run.
 */
#include "tools/assetgen/sound_effects.h"

#include <cmath>

#include "tools/assetgen/synth.h"

namespace assetgen {

namespace {

constexpr double kTau = 2 * M_PI;

Wave Finish(Wave w, double peak, double fade_out = 0.02) {
  // Normalising first means the fades shape the final level.
  Normalise(w, peak);
  FadeEnds(w, 0.002, fade_out);
  return w;
}

struct Partial {
  double freq, gain, decay;
};

// Struck metal: inharmonic partials, each dying at its own rate.
void Ring(Wave& w, const Partial* p, int n, double at) {
  for (size_t i = 0; i < w.Frames(); ++i) {
    double t = static_cast<double>(i) / w.rate - at;
    if (t < 0) continue;
    double s = 0;
    // Each partial decays at its own rate, so the tone's balance changes as it rings.
    for (int k = 0; k < n; ++k) s += p[k].gain * std::sin(kTau * p[k].freq * t) * Env(t, 0.001, p[k].decay);
    w.At(i) += static_cast<float>(s);
  }
}

// A burst of noise through a band-pass, shaped by an envelope.
void NoiseBurst(Wave& w, uint64_t seed, double at, double freq, double q, double attack,
                double decay, double gain) {
  Rng rng(seed);
  Biquad f = Biquad::BandPass(w.rate, freq, q);
  for (size_t i = 0; i < w.Frames(); ++i) {
    double t = static_cast<double>(i) / w.rate - at;
    // The filter and generator run from frame 0, even before the burst starts, so the filter has
    // settled when the burst arrives.
    double x = f(rng.Range(-1, 1));
    if (t >= 0) w.At(i) += static_cast<float>(x * gain * Env(t, attack, decay));
  }
}

// A sine whose pitch glides from f0 to f1 exponentially over `glide` s.
void Thump(Wave& w, double at, double f0, double f1, double glide, double decay, double gain) {
  double phase = 0;
  for (size_t i = 0; i < w.Frames(); ++i) {
    double t = static_cast<double>(i) / w.rate - at;
    if (t < 0) continue;
    double f = f1 + (f0 - f1) * std::exp(-t / glide);
    // Phase is accumulated per sample, so the gliding pitch stays continuous. With boom 70, Shot's
    // thump starts at 175 Hz and is near 109 Hz after 0.03 s.
    phase += kTau * f / w.rate;
    w.At(i) += static_cast<float>(gain * std::sin(phase) * Env(t, 0.002, decay));
  }
}

Wave Shot(uint64_t seed, double boom, double crack, double tail) {
  Wave w(kSoundRate, 1, tail + 0.1);
  NoiseBurst(w, seed, 0, crack, 0.8, 0.0008, 0.05, 2.5);
  NoiseBurst(w, seed + 1, 0, crack * 0.35, 0.7, 0.001, tail * 0.35, 1.6);
  Thump(w, 0, boom * 2.5, boom, 0.03, 0.12, 1.0);
  // A short echo off the courtyard walls.
  Wave echo = w;
  MixIn(w, echo, 0.11, 0.25);
  return Finish(w, 0.85, 0.08);
}

Wave Shimmer(double seconds, double lowpass, uint64_t seed) {
  Wave w(kSoundRate, 1, seconds);
  Rng rng(seed);
  double phases[12] = {};
  double base[12];
  for (double& b : base) b = rng.Range(300, 900);
  Biquad lp = Biquad::LowPass(w.rate, lowpass);
  for (size_t i = 0; i < w.Frames(); ++i) {
    double t = static_cast<double>(i) / w.rate, u = t / seconds;
    double s = 0;
    for (int k = 0; k < 12; ++k) {
      // Each voice sweeps upward and wobbles: the air itself ringing.
      double f = base[k] * (1 + 2.2 * u) * (1 + 0.03 * std::sin(kTau * (5 + k) * t));
      phases[k] += kTau * f / w.rate;
      s += std::sin(phases[k]) / 12;
    }
    double trem = 0.6 + 0.4 * std::sin(kTau * 18 * t);
    // The envelope peaks at u ≈ 0.36 and reaches zero at u ≈ 0.71, staying silent after that; for
    // 1.3 s that is about 0.93 s.
    double env = std::sin(M_PI * std::min(u * 1.4, 1.0)) * std::exp(-u * 1.5);
    w.At(i) = static_cast<float>(lp(s * trem * env + 0.08 * rng.Range(-1, 1) * env));
  }
  return w;
}

}  // namespace

Wave MakeClink() {
  Wave w(kSoundRate, 1, 0.35);
  static constexpr Partial kMetal[] = {{2150, 1.0, 0.06}, {3470, 0.7, 0.045}, {5230, 0.5, 0.03},
                                       {7910, 0.3, 0.02}};
  Ring(w, kMetal, 4, 0.0);
  NoiseBurst(w, 501, 0, 6000, 1.0, 0.0005, 0.004, 0.8);
  return Finish(w, 0.7);
}

Wave MakeThunder() {
  Wave w(kSoundRate, 1, 4.5);
  NoiseBurst(w, 511, 0.0, 2500, 0.5, 0.002, 0.08, 1.2);  // the crack
  Rng rng(512);
  Biquad lp1 = Biquad::LowPass(w.rate, 180), lp2 = Biquad::LowPass(w.rate, 120);
  double rumble_at[6];
  // Six rumble bumps are centred 0.4 s after random times between 0.1 and 2.6 s.
  for (double& a : rumble_at) a = rng.Range(0.1, 2.6);
  for (size_t i = 0; i < w.Frames(); ++i) {
    double t = static_cast<double>(i) / w.rate;
    double roll = 0;
    for (double a : rumble_at) roll += Bump(t, a + 0.4, 0.55);
    // A 50 ms ramp in, then a decay with a 1.6 s time constant.
    double env = (0.4 + 0.6 * roll) * std::exp(-t / 1.6) * std::min(1.0, t / 0.05);
    double x = lp2(lp1(rng.Range(-1, 1)));
    // The 9.0 only sets the rumble's level against the crack, because Finish rescales the sum.
    w.At(i) += static_cast<float>(x * 9.0 * env);
  }
  return Finish(w, 0.85, 0.4);
}

// The same shimmer at a different length, low-pass and seed; the far one is duller and quieter.
Wave MakeTeleNear() { return Finish(Shimmer(1.3, 6000, 521), 0.8, 0.1); }
Wave MakeTeleFar() { return Finish(Shimmer(1.0, 1400, 522), 0.45, 0.1); }

Wave MakeClunk() {
  Wave w(kSoundRate, 1, 0.7);
  Thump(w, 0, 140, 55, 0.04, 0.18, 1.0);
  static constexpr Partial kIron[] = {{183, 0.5, 0.2}, {412, 0.35, 0.12}, {733, 0.25, 0.08},
                                      {1190, 0.15, 0.05}};
  Ring(w, kIron, 4, 0.0);
  NoiseBurst(w, 531, 0, 900, 0.7, 0.001, 0.02, 1.2);
  return Finish(w, 0.85, 0.05);
}

Wave MakeZombSlap() {
  Wave w(kSoundRate, 1, 0.3);
  NoiseBurst(w, 541, 0, 1800, 0.9, 0.0008, 0.025, 2.0);
  NoiseBurst(w, 542, 0.004, 600, 1.2, 0.001, 0.04, 1.2);
  Thump(w, 0, 160, 80, 0.02, 0.05, 0.6);
  return Finish(w, 0.85, 0.03);
}

Wave MakeChicken() {
  Wave w(kSoundRate, 1, 0.75);
  // Three "buk" syllables and a drawn-out last one: a pulse train with
  // a falling pitch through two formants.
  struct Syllable {
    double at, len, f0, f1;
  };
  static constexpr Syllable kBuk[] = {
      {0.00, 0.07, 620, 480}, {0.13, 0.07, 640, 490}, {0.26, 0.07, 600, 470},
      {0.40, 0.28, 520, 900}};
  Wave src(kSoundRate, 1, 0.75);
  for (const Syllable& s : kBuk) {
    double phase = 0;
    for (size_t i = 0; i < src.Frames(); ++i) {
      double t = static_cast<double>(i) / src.rate - s.at;
      if (t < 0 || t > s.len) continue;
      double u = t / s.len;
      // Rising syllables ease with a quarter sine, and falling ones glide linearly. The last runs
      // from 520 to 900 Hz and is near 789 Hz halfway.
      double f = s.f0 + (s.f1 - s.f0) * (s.f1 > s.f0 ? std::sin(u * M_PI / 2) : u);
      // Phase counts cycles here, not radians.
      phase += f / src.rate;
      double saw = Saw(phase, f / src.rate);
      // Each syllable is windowed by sin(πu), so it starts and ends at zero.
      src.At(i) += static_cast<float>(saw * std::sin(M_PI * u));
    }
  }
  Biquad f1 = Biquad::BandPass(kSoundRate, 1100, 4), f2 = Biquad::BandPass(kSoundRate, 2600, 5);
  // Two band-passes at 1100 and 2600 Hz act as formants, with the upper one at 0.6 weight.
  for (size_t i = 0; i < w.Frames(); ++i) w.At(i) = static_cast<float>(f1(src.At(i)) + 0.6 * f2(src.At(i)));
  return Finish(w, 0.8, 0.03);
}

// The two shots differ only in boom, crack and tail.
Wave MakeGun1() { return Shot(551, 70, 3000, 0.6); }
Wave MakeGun2() { return Shot(561, 58, 2400, 0.75); }

Wave MakeAlarm() {
  Wave w(kSoundRate, 1, 2.0);
  double phase = 0;
  Biquad lp = Biquad::LowPass(w.rate, 3500);
  for (size_t i = 0; i < w.Frames(); ++i) {
    double t = static_cast<double>(i) / w.rate;
    // Two tones, swapping four times a second, on a buzzy square-ish wave.
    double f = (static_cast<int>(t * 4) % 2) ? 660 : 880;
    phase += f / w.rate;
    // tanh of a boosted sine flattens it toward a square, and the low-pass takes the harsh edge
    // off.
    double s = std::tanh(4 * std::sin(kTau * phase));
    w.At(i) = static_cast<float>(lp(s));
  }
  return Finish(w, 0.32, 0.05);
}

}  // namespace assetgen
