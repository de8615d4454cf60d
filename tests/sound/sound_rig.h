#pragma once
// Helpers of the sound suites: saver runs with chosen sound settings, a
// started program with sound on for the class's own rules, and a way to
// find a sound in the captured output by its samples.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/dsound/dsound.h"
#include "sound/sound_state.h"
#include "tests/engine/harness.h"

namespace kv::test {

using Settings = std::map<std::string, std::string>;

// Installs the set and writes the settings of a run: sound on at full
// volume, every group off, then whatever extra says.
void InstallWithSound(Harness& h, const Settings& extra = {});

backend::InputEvent Key(int vk, bool down = true);
// A key press (and release) at ms, which ends the saver.
void PressAt(Harness& h, uint64_t ms, int vk = 'A');

// A started program (no Main) with the install set's path and sound on,
// its DirectSound object made; time runs only when the test sleeps.
class SoundRig {
 public:
  SoundRig();
  clsSound& Open(SoundVar SoundState::*sound, const char* name, int16_t count);
  void Wait(uint32_t ms) { h.Backend().Sleep(ms); }
  Harness h;
};

// The linear gain of a volume in hundredths of a decibel.
float GainOf(int32_t volume);
// Frames from the start of a sound to its first frame that is audible at gain.
int FirstAudible(const ds::SoundData& data, float gain);

// The output frame at which `data` (from its frame `dataFrom` on), scaled by
// gain, plays alone in `out` for `frames` frames (or to its end); searched from frame `from`
// up to `to`; -1 when it is nowhere there.
int64_t FindSound(const std::vector<int16_t>& out, const ds::SoundData& data, float gain,
                  int64_t from, int64_t to, int frames, int dataFrom = 0);

// The sound as a looping buffer plays it: its ends as converted across the
// loop point.
ds::SoundData Looped(const ds::SoundData& data);

// Root mean square of the output frames [from, from + frames).
double Rms(const std::vector<int16_t>& out, int64_t from, int64_t frames);

inline int64_t FrameAt(uint64_t ms) { return static_cast<int64_t>(ms) * ds::kMixRate / 1000; }

}  // namespace kv::test
