/*
 * Measures, scales and reshapes Wave buffers in place. The loop builders call Normalise, MakeLoop
 * and StartAtZeroCrossing in that order: the cross-fade cuts the buffer to its loop length, and
 * the rotation only moves the start, keeping the wrap the fade made.
 */
#include "tools/assetgen/wave.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

double Peak(const Wave& w) {
  double p = 0;
  for (float s : w.samples) p = std::max(p, static_cast<double>(std::fabs(s)));
  return p;
}

double Rms(const Wave& w) {
  if (w.samples.empty()) return 0;
  double sum = 0;
  for (float s : w.samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(w.samples.size()));
}

void Normalise(Wave& w, double peak) {
  double p = Peak(w);
  // Silence is left as it is rather than divided by zero.
  if (p <= 0) return;
  auto f = static_cast<float>(peak / p);
  for (float& s : w.samples) s *= f;
}

void FadeEnds(Wave& w, double in_seconds, double out_seconds) {
  size_t n = w.Frames();
  auto in = std::min(n, static_cast<size_t>(in_seconds * w.rate));
  auto out = std::min(n, static_cast<size_t>(out_seconds * w.rate));
  // Frame i is scaled by i/in; the fade-out mirrors this from the last frame, which ends at 0.
  // Both lengths are capped at the frame count.
  for (size_t i = 0; i < in; ++i)
    for (int c = 0; c < w.channels; ++c) w.At(i, c) *= static_cast<float>(i) / in;
  for (size_t i = 0; i < out; ++i)
    for (int c = 0; c < w.channels; ++c) w.At(n - 1 - i, c) *= static_cast<float>(i) / out;
}

void StartAtZeroCrossing(Wave& w) {
  const long n = static_cast<long>(w.Frames());
  if (n < 2) return;
  // Indices wrap modulo n, so the frame before 0 is the last one, as in playback of the loop.
  auto at = [&](long i) { return static_cast<double>(w.At(static_cast<size_t>(((i % n) + n) % n))); };
  auto crossing = [&](long k) { return (at(k - 1) < 0) != (at(k) < 0) || at(k) == 0; };
  // Within 25 ms of the start the crossing nearest to zero; else the nearest.
  const long near = std::max(1L, static_cast<long>(w.rate / 40));
  long best = 0;
  double bestGap = -1;
  for (long k = -near; k <= near; ++k)
    if (crossing(k)) {
      // Among near crossings, the one whose two frames are smallest in magnitude wins.
      const double gap = std::fabs(at(k - 1)) + std::fabs(at(k));
      if (bestGap < 0 || gap < bestGap) bestGap = gap, best = k;
    }
  // Only with no crossing near does the search widen, alternately later and earlier, taking the
  // first found; with none at all, best stays 0 and nothing moves.
  for (long d = near + 1; bestGap < 0 && d <= n / 2; ++d)
    for (long k : {d, -d})
      if (bestGap < 0 && crossing(k)) bestGap = 0, best = k;
  const long first = ((best % n) + n) % n;
  // Rotating by whole frames keeps the channels interleaved in step.
  std::rotate(w.samples.begin(), w.samples.begin() + first * w.channels, w.samples.end());
}

void MakeLoop(Wave& w, double seconds) {
  size_t n = w.Frames();
  auto x = static_cast<size_t>(seconds * w.rate);
  // A zero-length fade, or one longer than half the buffer, leaves it unchanged.
  if (x == 0 || 2 * x > n) return;
  size_t keep = n - x;
  // Equal-power cross-fade of the tail over the head: at frame 0 the tail
  // dominates, so frame 0 continues where frame keep-1 left off.
  for (size_t i = 0; i < x; ++i) {
    // Mid-frame t with a = sin and b = cos keeps a² + b² = 1, so uncorrelated sound keeps its
    // power through the fade; frame 0 is almost all of old frame keep.
    double t = (static_cast<double>(i) + 0.5) / x;
    auto a = static_cast<float>(std::sin(t * M_PI / 2));
    auto b = static_cast<float>(std::cos(t * M_PI / 2));
    for (int c = 0; c < w.channels; ++c) w.At(i, c) = w.At(i, c) * a + w.At(keep + i, c) * b;
  }
  w.samples.resize(keep * w.channels);
}

}  // namespace assetgen
