/*
 * Prepares sound test runs and inspects their captured output. InstallWithSound and PressAt set up
 * a harness run through its settings and scheduled key events. SoundRig instead starts the program
 * directly with sound enabled, so a test can open clsSound objects and advance time by sleeping.
 * The search helpers read the output as interleaved 16-bit stereo frames (two samples per frame)
 * and compare it with a ds::SoundData scaled by the gain from GainOf, allowing one unit of
 * rounding per sample.
 */
#include "tests/sound/sound_rig.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>

#include "engine/procs.h"
#include "engine/program.h"
#include "setup/frm_setup.h"

namespace kv::test {

void InstallWithSound(Harness& h, const Settings& extra) {
  h.Install();
  // These are the defaults. The next loop assigns each entry of extra over the matching key, so
  // extra {"Volume", "0"} replaces "4000". Because all is a std::map, settings are written in key
  // order.
  Settings all = {{"SoundEnabled", "1"},    {"Volume", "4000"},    {"Thunder", "0"},
                  {"BackgroundNoise", "0"}, {"SoundEffects", "0"}, {"SceneMinutes", "60"},
                  {"FirstScene", "3"}};
  for (const auto& [key, value] : extra) all[key] = value;
  for (const auto& [key, value] : all) h.SetSetting(key, value);
}

backend::InputEvent Key(int vk, bool down) {
  backend::InputEvent e;
  e.kind = down ? backend::InputEvent::Kind::KeyDown : backend::InputEvent::Kind::KeyUp;
  e.vk = vk;
  return e;
}

void PressAt(Harness& h, uint64_t ms, int vk) {
  h.Backend().Schedule(ms, Key(vk, true));
  // The release is scheduled 20 ms after the press, at the same key.
  h.Backend().Schedule(ms + 20, Key(vk, false));
}

SoundRig::SoundRig() {
  h.Install();
  h.Start();
  h.Backend().SetTimeLimitEnabled(false);
  // The install directory gets a trailing slash here, so the saver path names a directory.
  Saver().gsPath = h.InstallDir().string() + "/";
  Prog().frmSetup->chkSoundEnabled.SetValue(1);
  InitSound(0);
}

clsSound& SoundRig::Open(SoundVar SoundState::*sound, const char* name, int16_t count) {
  // The pointer-to-member picks which SoundVar of Sounds() to use, and Get() yields the clsSound
  // that is opened and returned.
  clsSound& s = (Sounds().*sound).Get();
  s.OpenSound(name, count);
  return s;
}

// Volume is in hundredths of a decibel, so the gain is 10^(volume/2000). For example, -2000 gives
// 0.1 and 0 gives 1.0.
float GainOf(int32_t volume) { return static_cast<float>(std::pow(10.0, volume / 2000.0)); }

namespace {
bool Matches(int16_t got, int16_t sample, float gain) {
  // Compares the captured sample with the scaled sample rounded to the nearest integer, allowing
  // plus or minus 1. With sample 1000 and gain 0.1 it accepts 99 to 101.
  return std::abs(got - static_cast<int32_t>(std::lrint(sample * gain))) <= 1;
}
}  // namespace

int FirstAudible(const ds::SoundData& data, float gain) {
  for (int f = 0; f < data.Frames(); ++f)
    if (std::lrint(data.samples[2 * f] * gain) != 0) return f;
  return data.Frames();
}

int64_t FindSound(const std::vector<int16_t>& out, const ds::SoundData& data, float gain,
                  int64_t from, int64_t to, int frames, int dataFrom) {
  const int64_t outFrames = static_cast<int64_t>(out.size() / 2);
  // Anchor on audible samples: silence before an onset matches anything.
  const int skip = FirstAudible(data, gain) > dataFrom ? FirstAudible(data, gain) - dataFrom : 0;
  // Limits frames to what remains after dataFrom and skip. With 1000 frames, dataFrom 20 and skip
  // 30, at most 950 frames are compared.
  frames = std::min(frames, data.Frames() - dataFrom - skip);
  for (int64_t start = std::max<int64_t>(from, 0); start < to; ++start) {
    // Start only grows, so once the window runs past the end of out no later start can fit, and
    // the search stops at once.
    if (frames <= 0 || start + skip + frames > outFrames) return -1;
    bool all = true;
    for (int i = skip; i < skip + frames && all; ++i) {
      const size_t o = static_cast<size_t>(start + i) * 2;
      const size_t d = static_cast<size_t>(dataFrom + i) * 2;
      all =
          Matches(out[o], data.samples[d], gain) && Matches(out[o + 1], data.samples[d + 1], gain);
    }
    if (all) return start;
  }
  return -1;
}

ds::SoundData Looped(const ds::SoundData& data) {
  ds::SoundData looped = data;
  // Overwrites the first loopHead.size() samples and the last loopTail.size() samples of the copy.
  // Both must be no longer than samples.
  std::copy(data.loopHead.begin(), data.loopHead.end(), looped.samples.begin());
  std::copy(data.loopTail.begin(), data.loopTail.end(),
            looped.samples.end() - static_cast<std::ptrdiff_t>(data.loopTail.size()));
  return looped;
}

double Rms(const std::vector<int16_t>& out, int64_t from, int64_t frames) {
  double sum = 0;
  for (int64_t f = from; f < from + frames; ++f)
    for (int c = 0; c < 2; ++c) {
      // at() throws std::out_of_range when the range runs past the captured output.
      const double v = out.at(static_cast<size_t>(f) * 2 + c);
      sum += v * v;
    }
  // Both channels count, so the mean is over 2 × frames samples. When frames is zero or negative
  // the result is 0.
  return frames > 0 ? std::sqrt(sum / (2.0 * static_cast<double>(frames))) : 0.0;
}

}  // namespace kv::test
