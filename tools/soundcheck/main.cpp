// soundcheck: the figures of wave files, or of stretches of one capture.
//
//   soundcheck [--loop] FILE...                  one row per file
//   soundcheck --segments S0,S1,...,Sn FILE      one row per stretch [Si, Si+1) s, and the whole
//   soundcheck --clicks ... lists every click found as well
//   soundcheck --steps-at T1,T2,... FILE         the largest step within 2 ms of each moment
//
// Columns: peak and RMS in dBFS, samples at the rails, the band above
// 11.5 kHz relative to the whole (dB; "-" when the rate cannot hold it), and
// the clicks (single-sample steps far above their 20 ms neighbourhood).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tools/soundcheck/sound_measure.h"

namespace {

constexpr double kHighBandHz = 11500;

void Row(const std::string& name, const soundcheck::Pcm& pcm, soundcheck::Edges edges,
         int64_t offset, bool listClicks) {
  const auto clicks = soundcheck::FindClicks(pcm, edges);
  char band[32] = "-";
  if (pcm.rate > 2 * kHighBandHz)
    std::snprintf(band, sizeof band, "%.1f", soundcheck::BandAboveDb(pcm, kHighBandHz));
  std::printf("%-22s %8.2f %8.2f %6lld %8s %6zu\n", name.c_str(), soundcheck::PeakDbfs(pcm),
              soundcheck::RmsDbfs(pcm), static_cast<long long>(soundcheck::RailSamples(pcm)), band,
              clicks.size());
  if (!listClicks) return;
  for (const auto& c : clicks)
    std::printf("    click at %9.4f s ch %d: step %5d, neighbourhood %.1f (x%.0f)\n",
                static_cast<double>(offset + c.frame) / pcm.rate, c.channel, c.step, c.around,
                c.around > 0 ? c.step / c.around : 0.0);
}

// The largest single-sample step within 2 ms of `seconds`, either channel,
// beside the mean step of the 20 ms around it.
void StepAt(const soundcheck::Pcm& pcm, double seconds) {
  const auto at = static_cast<int64_t>(seconds * pcm.rate);
  const int64_t near = pcm.rate / 500, half = pcm.rate / 100;
  int largest = 0;
  double sum = 0;
  int64_t count = 0, where = at;
  for (int64_t f = std::max<int64_t>(1, at - half); f < std::min(pcm.Frames(), at + half); ++f)
    for (int c = 0; c < pcm.channels; ++c) {
      const int step =
          std::abs(pcm.samples[f * pcm.channels + c] - pcm.samples[(f - 1) * pcm.channels + c]);
      sum += step;
      ++count;
      if (std::abs(f - at) <= near && step > largest) largest = step, where = f;
    }
  const double mean = count ? sum / count : 0;
  std::printf("    %9.3f s: largest step %5d at %9.4f s, mean step around %.1f (x%.0f)\n", seconds,
              largest, static_cast<double>(where) / pcm.rate, mean,
              mean > 0 ? largest / mean : 0.0);
}

std::vector<double> Numbers(const char* list) {
  std::vector<double> v;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) v.push_back(std::atof(item.c_str()));
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  bool looped = false, listClicks = false;
  std::vector<double> segments, moments;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--loop") == 0)
      looped = true;
    else if (std::strcmp(argv[i], "--clicks") == 0)
      listClicks = true;
    else if (std::strcmp(argv[i], "--segments") == 0 && i + 1 < argc)
      segments = Numbers(argv[++i]);
    else if (std::strcmp(argv[i], "--steps-at") == 0 && i + 1 < argc)
      moments = Numbers(argv[++i]);
    else
      files.emplace_back(argv[i]);
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: soundcheck [--loop] [--clicks] [--segments S0,S1,...] FILE...\n");
    return 2;
  }
  std::printf("%-22s %8s %8s %6s %8s %6s\n", "", "peak", "rms", "rails", ">11.5k", "clicks");
  for (const std::string& file : files) {
    soundcheck::Pcm pcm;
    if (!soundcheck::ReadWav(file, &pcm)) {
      std::fprintf(stderr, "%s: not a 16-bit PCM wave file\n", file.c_str());
      return 1;
    }
    const std::string name = file.substr(file.find_last_of('/') + 1);
    for (size_t s = 0; s + 1 < segments.size(); ++s) {
      const auto from = static_cast<int64_t>(segments[s] * pcm.rate);
      const auto to = static_cast<int64_t>(segments[s + 1] * pcm.rate);
      char label[64];
      std::snprintf(label, sizeof label, "%.2f-%.2f s", segments[s], segments[s + 1]);
      Row(label, soundcheck::Slice(pcm, from, to), soundcheck::Edges::Open, from, listClicks);
    }
    Row(name, pcm, looped ? soundcheck::Edges::Loop : soundcheck::Edges::Silence, 0, listClicks);
    for (double m : moments) StepAt(pcm, m);
  }
  return 0;
}
