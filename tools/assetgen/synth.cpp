/*
 * Biquad factories fill normalised coefficients from one shared angle and alpha, and the call
 * operator then filters one sample per call, keeping two past inputs and outputs, so an instance
 * must be fed one continuous signal in order. Env, Bump and Saw are stateless shapes of time or
 * phase.
 */
#include "tools/assetgen/synth.h"

#include <cmath>

namespace assetgen {

Biquad Biquad::LowPass(double rate, double freq, double q) {
  // w is the frequency in radians per sample; dividing every coefficient by a0 here spares a
  // division per sample later.
  double w = 2 * M_PI * freq / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
  Biquad f;
  double a0 = 1 + alpha;
  f.b0_ = (1 - c) / 2 / a0;
  f.b1_ = (1 - c) / a0;
  f.b2_ = (1 - c) / 2 / a0;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::HighPass(double rate, double freq, double q) {
  double w = 2 * M_PI * freq / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
  Biquad f;
  double a0 = 1 + alpha;
  f.b0_ = (1 + c) / 2 / a0;
  f.b1_ = -(1 + c) / a0;
  f.b2_ = (1 + c) / 2 / a0;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::BandPass(double rate, double freq, double q) {
  double w = 2 * M_PI * freq / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
  Biquad f;
  double a0 = 1 + alpha;
  f.b0_ = alpha / a0;
  f.b1_ = 0;
  f.b2_ = -alpha / a0;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - alpha) / a0;
  return f;
}

double Biquad::operator()(double x) {
  // The shifts below must follow this sum, so the next call sees this input and output as the
  // previous ones.
  double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

double Env(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

double Bump(double t, double c, double w) {
  double d = (t - c) / w;
  // At d = 0 the cosine gives 1 and at d = ±1 it reaches 0, so the bump meets the zero region
  // without a step.
  if (d <= -1 || d >= 1) return 0;
  return 0.5 + 0.5 * std::cos(d * M_PI);
}

double Saw(double phase, double dt) {
  const double p = phase - std::floor(phase);
  double s = 2 * p - 1;
  if (dt <= 0) return s;
  // Within one sample of the wrap a correction that shrinks to 0 one sample away is subtracted: at
  // p = 0, t = 0 and s = -1 - (-1) = 0, midway on the jump.
  if (p < dt) {
    const double t = p / dt;
    s -= t + t - t * t - 1;
  } else if (p > 1 - dt) {
    const double t = (p - 1) / dt;
    s -= t * t + t + t + 1;
  }
  return s;
}

void MixIn(Wave& dst, const Wave& src, double at, double gain) {
  auto start = static_cast<size_t>(at * dst.rate);
  for (size_t i = 0; i < src.Frames() && start + i < dst.Frames(); ++i)
    dst.At(start + i) += static_cast<float>(src.At(i) * gain);
}

}  // namespace assetgen
