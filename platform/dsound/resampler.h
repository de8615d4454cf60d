#pragma once
// Sample-rate conversion with a Kaiser-windowed sinc low-pass: nothing that
// the input rate cannot hold is made (images stay about 80 dB down), and a
// rate lowered loses what the new rate cannot hold instead of folding it.

#include <cstdint>
#include <vector>

namespace kv::ds {

class Resampler {
 public:
  Resampler(int inRate, int outRate);
  // Output frames for inFrames input frames: the same stretch of time.
  int64_t OutputFrames(int64_t inFrames) const;
  // Output frames [from, to) of one channel of n samples, into out. Around
  // the channel is silence or, when circular, the channel again (as a loop
  // plays it: the sample after the last is the first).
  void Run(const float* in, int64_t n, bool circular, int64_t from, int64_t to, float* out) const;
  // Output frames near either end that reading beyond the input changes.
  int64_t EdgeFrames() const;

 private:
  const float* Row(int64_t outFrame, int64_t* first, std::vector<float>& scratch) const;

  int64_t inRate_, outRate_;
  int half_;                  // taps each side of an output frame, in input frames
  std::vector<float> table_;  // kPhases + 1 rows of 2 * half_ taps
};

}  // namespace kv::ds
