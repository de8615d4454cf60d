#pragma once
// The software mixer behind every sound buffer: sums the playing buffers
// into interleaved 16-bit stereo at kMixRate. Render is called from the
// audio device's thread; buffer operations lock the same short mutex.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dsound/audio_device.h"

namespace kv::ds {

struct SoundData;

// One buffer's playback state; owned by its DSBuffer, mixed while listed.
struct Voice {
  std::shared_ptr<const SoundData> data;
  int position = 0;  // frames
  bool playing = false;
  bool looping = false;
  bool lost = false;
  int32_t volume = 0;
  int32_t pan = 0;
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
};

class Mixer {
 public:
  // Writes frames * 2 samples, advancing every playing buffer: looping ones
  // wrap, one-shots stop at their end with their position back at 0.
  void Render(int16_t* interleaved, int frames);

  // Lists and unlists a voice; each takes the lock itself.
  void Add(const std::shared_ptr<Voice>& voice);
  void Remove(const Voice* voice);
  // Held by buffer operations while they read or change a listed voice.
  std::mutex& Lock() { return mutex_; }

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<Voice>> voices_;
  std::vector<float> mix_;
};

// The one mixer that DirectSoundCreate starts on the audio device.
Mixer& GlobalMixer();

// Linear gains of a volume and pan in hundredths of a decibel.
void ComputeGains(int32_t volume, int32_t pan, float* left, float* right);

}  // namespace kv::ds
