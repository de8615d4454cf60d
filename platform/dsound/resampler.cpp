#include "platform/dsound/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kv::ds {
namespace {

constexpr int kPhases = 256;        // rows per input frame; between rows, interpolated
constexpr int kZeroCrossings = 48;  // of the sinc on each side, at the lower rate
constexpr double kStopbandDb = 80;

double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 50 && term > 1e-12 * sum; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

double Sinc(double x) { return x == 0 ? 1 : std::sin(M_PI * x) / (M_PI * x); }

// Two four-lane partial sums: the compiler keeps a plain sum in order, one
// lane at a time.
float Dot(const float* h, const float* x, int n) {
  using Lanes = float __attribute__((vector_size(16)));
  Lanes a{}, b{};
  int j = 0;
  for (; j + 8 <= n; j += 8) {
    Lanes h0, h1, x0, x1;
    std::memcpy(&h0, h + j, sizeof h0);
    std::memcpy(&h1, h + j + 4, sizeof h1);
    std::memcpy(&x0, x + j, sizeof x0);
    std::memcpy(&x1, x + j + 4, sizeof x1);
    a += h0 * x0;
    b += h1 * x1;
  }
  a += b;
  float sum = (a[0] + a[1]) + (a[2] + a[3]);
  for (; j < n; ++j) sum += h[j] * x[j];
  return sum;
}

}  // namespace

Resampler::Resampler(int inRate, int outRate) : inRate_(inRate), outRate_(outRate) {
  // The filter works at the lower of the two rates; its transition band
  // ends at that rate's Nyquist frequency.
  const double scale = std::min(1.0, static_cast<double>(outRate) / inRate);
  const double beta = 0.1102 * (kStopbandDb - 8.7);
  const double transition = (kStopbandDb - 8) / (2.285 * 2 * kZeroCrossings) / M_PI;
  const double cutoff = scale * (1 - transition / 2);
  const double reach = kZeroCrossings / scale;  // in input frames
  half_ = static_cast<int>(std::ceil(reach));
  const int taps = 2 * half_;
  table_.assign(static_cast<size_t>(kPhases + 1) * taps, 0.0f);
  for (int p = 0; p <= kPhases; ++p) {
    const double frac = static_cast<double>(p) / kPhases;
    double sum = 0;
    std::vector<double> row(taps);
    for (int j = 0; j < taps; ++j) {
      const double u = frac + half_ - 1 - j;  // distance from the output frame, in input frames
      const double x = u / reach;
      if (std::abs(x) >= 1) continue;
      row[j] = cutoff * Sinc(cutoff * u) * BesselI0(beta * std::sqrt(1 - x * x));
      sum += row[j];
    }
    for (int j = 0; j < taps; ++j)
      table_[static_cast<size_t>(p) * taps + j] = static_cast<float>(row[j] / sum);
  }
}

int64_t Resampler::OutputFrames(int64_t inFrames) const { return inFrames * outRate_ / inRate_; }

int64_t Resampler::EdgeFrames() const {
  return (static_cast<int64_t>(half_) + 2) * outRate_ / inRate_ + 2;
}

// The taps of output frame k, and in *first the input frame of its first tap.
const float* Resampler::Row(int64_t k, int64_t* first, std::vector<float>& scratch) const {
  const int64_t num = k * inRate_;
  const int64_t whole = num / outRate_;
  *first = whole - half_ + 1;
  const int64_t at = (num % outRate_) * kPhases;
  const int64_t row = at / outRate_;
  const int taps = 2 * half_;
  const float* r0 = table_.data() + static_cast<size_t>(row) * taps;
  if (at % outRate_ == 0) return r0;
  const auto w = static_cast<float>(static_cast<double>(at % outRate_) / outRate_);
  const float* r1 = r0 + taps;
  scratch.resize(taps);
  for (int j = 0; j < taps; ++j) scratch[j] = r0[j] + w * (r1[j] - r0[j]);
  return scratch.data();
}

void Resampler::Run(const float* in, int64_t n, bool circular, int64_t from, int64_t to,
                    float* out) const {
  if (to <= from) return;
  // The input the range reads, with what lies around the channel filled in.
  int64_t lo = 0, hi = 0;
  std::vector<float> scratch;
  Row(from, &lo, scratch);
  Row(to - 1, &hi, scratch);
  hi += 2 * half_;
  std::vector<float> window(static_cast<size_t>(hi - lo));
  for (int64_t i = lo; i < hi; ++i) {
    float v = 0;
    if (i >= 0 && i < n)
      v = in[i];
    else if (circular && n > 0)
      v = in[((i % n) + n) % n];
    window[static_cast<size_t>(i - lo)] = v;
  }
  const int taps = 2 * half_;
  for (int64_t k = from; k < to; ++k) {
    int64_t first = 0;
    const float* h = Row(k, &first, scratch);
    const float* x = window.data() + (first - lo);
    out[k - from] = Dot(h, x, taps);
  }
}

}  // namespace kv::ds
