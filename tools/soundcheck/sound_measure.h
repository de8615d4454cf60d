#pragma once
// Measurements of captured or generated sound, shared by the sound tests and
// the soundcheck tool: clicks, the band above a frequency, peak and loudness.
// Samples are 16-bit, interleaved when there is more than one channel.

#include <cstdint>
#include <string>
#include <vector>

namespace soundcheck {

struct Pcm {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
  int64_t Frames() const { return channels ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// A 16-bit PCM wave file; false when it is anything else.
bool ReadWav(const std::string& path, Pcm* out);

// The frames [from, to) of pcm, to clamped to its end.
Pcm Slice(const Pcm& pcm, int64_t from, int64_t to);

struct Click {
  int64_t frame = 0;
  int channel = 0;
  int step = 0;       // |x[frame] - x[frame - 1]|
  double around = 0;  // mean |step| on the busier side of it
};

// Single-sample steps far above their neighbourhood: at least `ratio` times
// the mean step of the 10 ms on either side of them (each side on its own, so
// a sound's onset, loud after and quiet before, is no click), at least
// `minStep` (smaller ones are too quiet to hear), and more than twice any
// other step in the 20 ms either side but the millisecond next to it (a buzz
// or a crackle repeats its steps; a click stands alone). Around a sound is
// silence (a sound that starts or ends away from zero clicks there), or, for
// a loop, the sound again; `Edges::Open` looks only inside (a stretch cut out
// of a longer capture). Steps closer than a millisecond, on any channel, are
// one click, reported by its largest step.
enum class Edges { Silence, Loop, Open };
inline constexpr double kClickRatio = 16;
inline constexpr int kClickMinStep = 64;
std::vector<Click> FindClicks(const Pcm& pcm, Edges edges = Edges::Silence,
                              double ratio = kClickRatio, int minStep = kClickMinStep);

// Energy above `hz` relative to the whole, in dB (negative; -200 for silence),
// from averaged windowed spectra of the channels' sum.
double BandAboveDb(const Pcm& pcm, double hz);

double PeakDbfs(const Pcm& pcm);
double RmsDbfs(const Pcm& pcm);
// Samples at the rails (+32767 or -32768).
int64_t RailSamples(const Pcm& pcm);

}  // namespace soundcheck
