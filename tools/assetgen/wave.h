#pragma once
// Sound buffers for synthesis: float samples in -1..1, mono or stereo
// interleaved, and the few helpers the sound makers share.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Wave {
  int rate = 22050;
  int channels = 1;
  std::vector<float> samples;  // interleaved when stereo

  Wave() = default;
  Wave(int rate_hz, int chans, double seconds)
      : rate(rate_hz), channels(chans),
        samples(static_cast<size_t>(seconds * rate_hz + 0.5) * chans, 0.0f) {}
  size_t Frames() const { return channels ? samples.size() / channels : 0; }
  double Seconds() const { return rate ? static_cast<double>(Frames()) / rate : 0.0; }
  float& At(size_t frame, int ch = 0) { return samples[frame * channels + ch]; }
  float At(size_t frame, int ch = 0) const { return samples[frame * channels + ch]; }
};

// Largest absolute sample.
double Peak(const Wave& w);
double Rms(const Wave& w);
// Scales so the peak is `peak` (nothing happens to silence).
void Normalise(Wave& w, double peak = 0.85);
// Short linear ramps at both ends so a one-shot starts and stops cleanly.
void FadeEnds(Wave& w, double in_seconds, double out_seconds);
// Makes a loop seamless: the last `seconds` are cross-faded into the
// start, and the buffer shortened by that much, so sample N (the first
// again) follows sample N-1 smoothly.
void MakeLoop(Wave& w, double seconds);
// Turns a loop round by a few milliseconds, to where it crosses zero most
// closely near its start: a first start, and the step from its last sample, are then near
// zero, while the sample after the last is still the first.
void StartAtZeroCrossing(Wave& w);

}  // namespace assetgen
