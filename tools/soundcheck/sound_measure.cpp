/*
 * Reads 16-bit PCM WAV files into Pcm and measures them. ReadWav walks the RIFF chunks and takes a
 * data chunk only after a fmt chunk. FindClicks works channel by channel on absolute steps padded
 * past both ends, takes neighbourhood means from prefix sums, then merges close clicks across
 * channels. BandAboveDb sums the energy of half-overlapping windowed FFTs of the channels' sum.
 */
#include "tools/soundcheck/sound_measure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace soundcheck {
namespace {

// Assembles from the highest byte down, so the result is the little-endian value.
uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

// In-place radix-2 transform; size a power of two.
void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Bit-reversal permutation: j tracks i with its bits reversed, and swapping only when i < j
  // moves each pair once.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Butterflies over blocks doubling from 2 to n; the negative angle makes this a forward
  // transform.
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (size_t k = 0; k < len / 2; ++k, wk *= w) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// Zero or negative ratios map to -200, the floor used for silence.
double Db(double ratio) { return ratio > 0 ? 10 * std::log10(ratio) : -200; }

}  // namespace

bool ReadWav(const std::string& path, Pcm* out) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
  bool format = false;
  for (size_t pos = 12; pos + 8 <= b.size();) {
    const uint32_t len = Le(b, pos + 4, 4);
    const size_t body = pos + 8;
    // A chunk claiming more bytes than remain makes the file invalid.
    if (len > b.size() - body) return false;
    if (b.compare(pos, 4, "fmt ") == 0 && len >= 16) {
      // Format tag 1 (PCM) and 16 bits per sample, at offsets 0 and 14 of the fmt body, are
      // required.
      if (Le(b, body, 2) != 1 || Le(b, body + 14, 2) != 16) return false;
      out->channels = static_cast<int>(Le(b, body + 2, 2));
      out->rate = static_cast<int>(Le(b, body + 4, 4));
      format = out->channels > 0;
    } else if (b.compare(pos, 4, "data") == 0 && format) {
      // An odd byte count drops its last byte.
      out->samples.resize(len / 2);
      for (size_t i = 0; i < out->samples.size(); ++i)
        out->samples[i] = static_cast<int16_t>(Le(b, body + 2 * i, 2));
      return true;
    }
    // Chunks are padded to an even length, hence len & 1.
    pos = body + len + (len & 1);
  }
  return false;
}

Pcm Slice(const Pcm& pcm, int64_t from, int64_t to) {
  Pcm s{pcm.rate, pcm.channels, {}};
  // from is clamped after to, so the range is never reversed and a negative from starts at 0.
  to = std::min(to, pcm.Frames());
  from = std::clamp<int64_t>(from, 0, to);
  s.samples.assign(pcm.samples.begin() + from * pcm.channels,
                   pcm.samples.begin() + to * pcm.channels);
  return s;
}

std::vector<Click> FindClicks(const Pcm& pcm, Edges edges, double ratio, int minStep) {
  std::vector<Click> clicks;
  const int64_t n = pcm.Frames();
  if (n == 0) return clicks;
  const int64_t half = std::max(1, pcm.rate / 100);  // 10 ms each side
  const int64_t near = std::max(1, pcm.rate / 1000);
  // e[pad + i] is the step into frame i, for i in [-pad, n + pad); steps
  // that are not there (outside an open stretch) are in none of [lo, hi).
  const int64_t pad = 2 * half + near;
  // Open sets only steps into frames 1..n-1; Silence counts steps to and from the zeros outside;
  // Loop wraps round.
  const int64_t lo = edges == Edges::Open ? pad + 1 : 0;
  const int64_t hi = edges == Edges::Open ? pad + n : n + 2 * pad;
  for (int c = 0; c < pcm.channels; ++c) {
    auto x = [&](int64_t i) -> int {
      if (edges == Edges::Loop) i = ((i % n) + n) % n;
      return i < 0 || i >= n ? 0 : pcm.samples[i * pcm.channels + c];
    };
    std::vector<int> e(static_cast<size_t>(n + 2 * pad), 0);
    for (int64_t j = lo; j < hi; ++j) e[j] = std::abs(x(j - pad) - x(j - pad - 1));
    std::vector<double> sum(e.size() + 1, 0.0);
    for (size_t j = 0; j < e.size(); ++j) sum[j + 1] = sum[j] + e[j];
    // Candidates are steps into frames 0..n, the last being the step out of the sound.
    for (int64_t j = std::max(lo, pad); j < std::min(hi, n + pad + 1); ++j) {
      if (e[j] < minStep) continue;
      // Both sides on their own: an onset is loud after and quiet before,
      // which makes the step ordinary after it.
      auto mean = [&](int64_t a, int64_t b) {
        // Clamping keeps Open windows off the unset zeros beyond its ends.
        a = std::clamp(a, lo, hi);
        b = std::clamp(b, lo, hi);
        return b > a ? (sum[b] - sum[a]) / static_cast<double>(b - a) : 0.0;
      };
      // Each side skips the near frames, so the click's own shape does not raise it. E.g. a step
      // of 2000 beside sides of 50 and 100: 2000 ≥ 16 × 100 passes.
      const double around = std::max(mean(j - half, j - near), mean(j + near + 1, j + half + 1));
      if (e[j] < ratio * around) continue;
      // A click stands alone; a buzz or a crackle repeats its steps.
      int other = 0;
      for (int64_t k = std::max(lo, j - 2 * half); k < std::min(hi, j + 2 * half + 1); ++k)
        if (std::abs(k - j) > near) other = std::max(other, e[k]);
      // Any other step at least half this one marks it as part of a repeating sound.
      if (2 * other >= e[j]) continue;
      const Click click{j - pad, c, e[j], around};
      if (!clicks.empty() && clicks.back().channel == c &&
          click.frame - clicks.back().frame <= near) {
        if (click.step > clicks.back().step) clicks.back() = click;
        continue;
      }
      clicks.push_back(click);
    }
  }
  // A click on both sides at once is one click.
  std::sort(clicks.begin(), clicks.end(),
            [](const Click& a, const Click& b) { return a.frame < b.frame; });
  std::vector<Click> merged;
  for (const Click& c : clicks) {
    // After sorting by frame, clicks on any channels within near frames become one, keeping the
    // largest step.
    if (!merged.empty() && c.frame - merged.back().frame <= near) {
      if (c.step > merged.back().step) merged.back() = c;
      continue;
    }
    merged.push_back(c);
  }
  return merged;
}

double BandAboveDb(const Pcm& pcm, double hz) {
  constexpr size_t kSize = 4096;
  const int64_t n = pcm.Frames();
  if (n == 0 || pcm.rate <= 0) return -200;
  std::vector<double> window(kSize);
  for (size_t i = 0; i < kSize; ++i) {  // Blackman-Harris: far sidelobes under -92 dB
    const double t = 2 * M_PI * static_cast<double>(i) / kSize;
    window[i] =
        0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
  }
  // E.g. 11500 Hz at 44100 Hz: 11500 × 4096 / 44100 ≈ 1068.1, so bin 1069.
  const auto firstBin = static_cast<size_t>(std::ceil(hz * kSize / pcm.rate));
  double band = 0, total = 0;
  std::vector<std::complex<double>> a(kSize);
  // The first window always runs, zero-padded when the sound is shorter than kSize; later ones run
  // only while a full window fits.
  for (int64_t start = 0; start == 0 || start + static_cast<int64_t>(kSize) <= n;
       start += kSize / 2) {
    for (size_t i = 0; i < kSize; ++i) {
      double v = 0;
      const int64_t f = start + static_cast<int64_t>(i);
      if (f < n)
        for (int c = 0; c < pcm.channels; ++c) v += pcm.samples[f * pcm.channels + c];
      a[i] = v * window[i];
    }
    Fft(a);
    // Only bins 0..kSize/2: the input is real, so the rest mirror them.
    for (size_t k = 0; k <= kSize / 2; ++k) {
      const double e = std::norm(a[k]);
      total += e;
      if (k >= firstBin) band += e;
    }
  }
  return total > 0 ? Db(band / total) : -200;
}

double PeakDbfs(const Pcm& pcm) {
  int peak = 0;
  for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(int{s}));
  // Full scale is 32768, so -32768 reads 0 dBFS and +32767 just under.
  return peak > 0 ? 20 * std::log10(peak / 32768.0) : -200;
}

double RmsDbfs(const Pcm& pcm) {
  double sum = 0;
  for (int16_t s : pcm.samples) sum += static_cast<double>(s) * s;
  if (pcm.samples.empty() || sum == 0) return -200;
  return Db(sum / static_cast<double>(pcm.samples.size()) / (32768.0 * 32768.0));
}

int64_t RailSamples(const Pcm& pcm) {
  return std::count_if(pcm.samples.begin(), pcm.samples.end(),
                       [](int16_t s) { return s == 32767 || s == -32768; });
}

}  // namespace soundcheck
