#include "platform/dsound/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/dsound/dsound.h"

namespace kv::ds {
namespace {

float Gain(int32_t hundredthsDb) {
  if (hundredthsDb <= DSBVOLUME_MIN) return 0.0f;  // the floor is silence
  return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

// Where the frames from pos on are read, and how many follow there in one
// run: a looping voice reads its ends as converted across the loop point.
const int16_t* Source(const Voice& v, int pos, int* run) {
  const SoundData& d = *v.data;
  const int length = d.Frames();
  const int tailFrom = length - d.LoopTailFrames();
  if (v.looping && pos < d.LoopHeadFrames()) {
    *run = d.LoopHeadFrames() - pos;
    return d.loopHead.data() + static_cast<size_t>(pos) * 2;
  }
  if (v.looping && pos >= tailFrom) {
    *run = length - pos;
    return d.loopTail.data() + static_cast<size_t>(pos - tailFrom) * 2;
  }
  *run = (v.looping ? tailFrom : length) - pos;
  return d.samples.data() + static_cast<size_t>(pos) * 2;
}

// Adds one voice's next frames to mix.
void MixVoice(Voice& v, float* mix, int frames) {
  const int length = v.data->Frames();
  int pos = std::clamp(v.position, 0, length);
  int done = 0;
  while (done < frames && v.playing && length > 0) {
    int run = 0;
    const int16_t* in = Source(v, pos, &run);
    const int chunk = std::min(frames - done, run);
    float* out = mix + static_cast<size_t>(done) * 2;
    for (int i = 0; i < chunk; ++i) {
      out[2 * i] += in[2 * i] * v.gainLeft;
      out[2 * i + 1] += in[2 * i + 1] * v.gainRight;
    }
    done += chunk;
    pos += chunk;
    if (pos >= length) {
      pos = 0;
      if (!v.looping) v.playing = false;
    }
  }
  if (length == 0) v.playing = false;
  v.position = pos;
}

}  // namespace

void ComputeGains(int32_t volume, int32_t pan, float* left, float* right) {
  *left = Gain(volume - std::max(0, pan));
  *right = Gain(volume - std::max(0, -pan));
}

void Mixer::Add(const std::shared_ptr<Voice>& voice) {
  std::lock_guard lock(mutex_);
  voices_.push_back(voice);
}

void Mixer::Remove(const Voice* voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [voice](const std::shared_ptr<Voice>& v) { return v.get() == voice; });
}

void Mixer::Render(int16_t* interleaved, int frames) {
  if (interleaved == nullptr || frames <= 0) return;
  const size_t count = static_cast<size_t>(frames) * 2;
  std::lock_guard lock(mutex_);
  mix_.assign(count, 0.0f);
  for (const auto& voice : voices_)
    if (voice->playing && !voice->lost) MixVoice(*voice, mix_.data(), frames);
  for (size_t i = 0; i < count; ++i)
    interleaved[i] = static_cast<int16_t>(std::clamp(std::lrint(mix_[i]), -32768L, 32767L));
}

Mixer& GlobalMixer() {
  // Never destroyed: buffers held by other statics may outlive it otherwise.
  static Mixer* mixer = new Mixer;
  return *mixer;
}

}  // namespace kv::ds
