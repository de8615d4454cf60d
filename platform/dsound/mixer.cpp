#include "platform/dsound/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/dsound/dsound.h"

namespace kv::ds {
namespace {

// The master's knee and ceiling: -3 dBFS and -1 dBFS of 32768.
constexpr float kKnee = 23197.8f;
constexpr float kCeiling = 29204.5f;

float Gain(int32_t hundredthsDb) {
  if (hundredthsDb <= DSBVOLUME_MIN) return 0.0f;  // the floor is silence
  return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

// Where the frames from pos on are read, and how many follow there in one
// run: a looping voice reads its ends as converted across the loop point.
const int16_t* Source(const SoundData& d, bool looping, int pos, int* run) {
  const int length = d.Frames();
  const int tailFrom = length - d.LoopTailFrames();
  if (looping && pos < d.LoopHeadFrames()) {
    *run = d.LoopHeadFrames() - pos;
    return d.loopHead.data() + static_cast<size_t>(pos) * 2;
  }
  if (looping && pos >= tailFrom) {
    *run = length - pos;
    return d.loopTail.data() + static_cast<size_t>(pos - tailFrom) * 2;
  }
  *run = (looping ? tailFrom : length) - pos;
  return d.samples.data() + static_cast<size_t>(pos) * 2;
}

// A level that may be moving: by step a frame for the next `ramp` frames.
struct Level {
  float& left;
  float& right;
  float stepLeft, stepRight;
  int& ramp;
};

void AddRun(const int16_t* in, float* out, int n, Level& g) {
  const int moving = std::min(n, g.ramp);
  for (int i = 0; i < moving; ++i) {
    g.left += g.stepLeft;
    g.right += g.stepRight;
    out[2 * i] += in[2 * i] * g.left;
    out[2 * i + 1] += in[2 * i + 1] * g.right;
  }
  g.ramp -= moving;
  const float left = g.left, right = g.right;
  for (int i = moving; i < n; ++i) {
    out[2 * i] += in[2 * i] * left;
    out[2 * i + 1] += in[2 * i + 1] * right;
  }
}

// Adds up to `frames` frames of a sound from *pos on into mix, wrapping when
// looping; false when a one-shot reached its end (*pos is then 0).
bool AddSound(const SoundData& d, bool looping, int* pos, Level& g, float* mix, int frames) {
  const int length = d.Frames();
  if (length == 0) return false;
  int at = std::clamp(*pos, 0, length);
  for (int done = 0; done < frames;) {
    int run = 0;
    const int16_t* in = Source(d, looping, at, &run);
    const int chunk = std::min(frames - done, run);
    AddRun(in, mix + static_cast<size_t>(done) * 2, chunk, g);
    done += chunk;
    at += chunk;
    if (at >= length) {
      at = 0;
      if (!looping) {
        *pos = 0;
        return false;
      }
    }
  }
  *pos = at;
  return true;
}

void MixVoice(Voice& v, float* mix, int frames) {
  Level g{v.nowLeft, v.nowRight, v.stepLeft, v.stepRight, v.ramp};
  v.playing = AddSound(*v.data, v.looping, &v.position, g, mix, frames);
  if (v.ramp == 0) v.nowLeft = v.gainLeft, v.nowRight = v.gainRight;
}

// Moves the level now to the voice's gains over a ramp, from `from`.
void RampTo(Voice& v, float fromLeft, float fromRight) {
  v.nowLeft = fromLeft;
  v.nowRight = fromRight;
  v.stepLeft = (v.gainLeft - fromLeft) / kRampFrames;
  v.stepRight = (v.gainRight - fromRight) / kRampFrames;
  v.ramp = kRampFrames;
}

void Settle(Voice& v) {
  v.nowLeft = v.gainLeft;
  v.nowRight = v.gainRight;
  v.ramp = 0;
}

}  // namespace

void ComputeGains(int32_t volume, int32_t pan, float* left, float* right) {
  *left = Gain(volume - std::max(0, pan));
  *right = Gain(volume - std::max(0, -pan));
}

float Master(float x) {
  const float size = std::fabs(x);
  if (size <= kKnee) return x;
  // Slope 1 at the knee, flattening towards the ceiling, never reaching it;
  // a division where a hyperbolic tangent would cost a dozen times more.
  const float room = kCeiling - kKnee;
  const float over = (size - kKnee) / room;
  return std::copysign(kKnee + room * over / (1 + over), x);
}

void Mixer::Add(const std::shared_ptr<Voice>& voice) {
  std::lock_guard lock(mutex_);
  voices_.push_back(voice);
}

void Mixer::Remove(const Voice* voice) {
  std::lock_guard lock(mutex_);
  for (const auto& v : voices_)
    if (v.get() == voice) Silence(*v);
  std::erase_if(voices_, [voice](const std::shared_ptr<Voice>& v) { return v.get() == voice; });
}

void Mixer::Start(Voice& v, bool looping) {
  v.looping = looping;
  if (v.playing) return;
  v.playing = true;
  // A sound's own start is its first frame; anywhere else it fades in.
  if (v.position == 0) Settle(v);
  else RampTo(v, 0.0f, 0.0f);
}

void Mixer::Silence(Voice& v) {
  if (!v.playing) return;
  v.playing = false;
  if (v.data && v.data->Frames() > 0)
    tails_.push_back({v.data, v.position, v.looping, v.nowLeft, v.nowRight, -v.nowLeft / kRampFrames,
                      -v.nowRight / kRampFrames, kRampFrames});
  Settle(v);
}

void Mixer::Seek(Voice& v, int frame) {
  if (!v.playing || frame == v.position) {
    v.position = frame;
    return;
  }
  Silence(v);
  v.position = frame;
  Start(v, v.looping);
}

void Mixer::Regain(Voice& v) {
  ComputeGains(v.volume, v.pan, &v.gainLeft, &v.gainRight);
  if (v.playing) RampTo(v, v.nowLeft, v.nowRight);
  else Settle(v);
}

bool Mixer::SilenceAll() {
  std::lock_guard lock(mutex_);
  bool any = !tails_.empty();
  for (const auto& v : voices_) {
    any = any || (v->playing && !v->lost);
    Silence(*v);
  }
  return any;
}

void Mixer::DropTails() {
  std::lock_guard lock(mutex_);
  tails_.clear();
}

void Mixer::MixTail(Tail& t, float* mix, int frames) {
  const int n = std::min(frames, t.frames);
  int ramp = t.frames;
  Level g{t.left, t.right, t.stepLeft, t.stepRight, ramp};
  const bool more = AddSound(*t.data, t.looping, &t.position, g, mix, n);
  t.frames = more ? t.frames - n : 0;
}

void Mixer::Render(int16_t* interleaved, int frames) {
  if (interleaved == nullptr || frames <= 0) return;
  const size_t count = static_cast<size_t>(frames) * 2;
  std::lock_guard lock(mutex_);
  mix_.assign(count, 0.0f);
  for (const auto& voice : voices_)
    if (voice->playing && !voice->lost) MixVoice(*voice, mix_.data(), frames);
  for (Tail& t : tails_) MixTail(t, mix_.data(), frames);
  std::erase_if(tails_, [](const Tail& t) { return t.frames == 0; });
  for (size_t i = 0; i < count; ++i)
    interleaved[i] = static_cast<int16_t>(std::lrint(Master(mix_[i])));
}

Mixer& GlobalMixer() {
  // Never destroyed: buffers held by other statics may outlive it otherwise.
  static Mixer* mixer = new Mixer;
  return *mixer;
}

}  // namespace kv::ds
