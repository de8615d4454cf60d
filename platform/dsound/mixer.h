#pragma once
// The software mixer behind every sound buffer: sums the playing buffers
// into interleaved 16-bit stereo at kMixRate. Render is called from the
// audio device's thread; buffer operations lock the same short mutex.
//
// Edges are smoothed, never moved: a buffer stopped (or lost, or released)
// while it plays falls silent over kRampFrames from that moment; one started
// anywhere but at its beginning, or whose volume or pan changes while it
// plays, reaches its level over the same time. Its status, position and
// timing are those of an abrupt stop or start. The master passes everything
// under -3 dBFS unchanged and bends louder sums smoothly so that no sample
// goes beyond -1 dBFS.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dsound/audio_device.h"
#include "platform/dsound/dsound.h"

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
  float gainLeft = 1.0f;  // the level that volume and pan give
  float gainRight = 1.0f;
  // The level now, on its way to the gains while ramp > 0.
  float nowLeft = 1.0f, nowRight = 1.0f;
  float stepLeft = 0.0f, stepRight = 0.0f;
  int ramp = 0;
};

class Mixer {
 public:
  // Writes frames * 2 samples, advancing every playing buffer: looping ones
  // wrap, one-shots stop at their end with their position back at 0.
  void Render(int16_t* interleaved, int frames);

  // Lists and unlists a voice; each takes the lock itself. A voice unlisted
  // while it plays fades out.
  void Add(const std::shared_ptr<Voice>& voice);
  void Remove(const Voice* voice);
  // Held by buffer operations while they read or change a listed voice.
  std::mutex& Lock() { return mutex_; }

  // With the lock held: the voice starts (or goes on) playing; it stops, the
  // rest of its sound fading out; it goes on from another frame; its volume
  // or pan changed.
  void Start(Voice& v, bool looping);
  void Silence(Voice& v);
  void Seek(Voice& v, int frame);
  void Regain(Voice& v);
  // Every playing voice stops, fading out; false when nothing sounds, not
  // even a fade. For a device about to close, which would otherwise cut the
  // sound mid-wave.
  bool SilenceAll();
  // Forgets what is still fading: a device started anew begins in silence.
  void DropTails();

 private:
  // What a stopped voice still sounds while it fades.
  struct Tail {
    std::shared_ptr<const SoundData> data;
    int position;
    bool looping;
    float left, right, stepLeft, stepRight;
    int frames;
  };
  void MixTail(Tail& t, float* mix, int frames);

  std::mutex mutex_;
  std::vector<std::shared_ptr<Voice>> voices_;
  std::vector<Tail> tails_;
  std::vector<float> mix_;
};

// The one mixer that DirectSoundCreate starts on the audio device.
Mixer& GlobalMixer();

// Linear gains of a volume and pan in hundredths of a decibel.
void ComputeGains(int32_t volume, int32_t pan, float* left, float* right);

// The master's curve on one mixed sample (full scale 32768).
float Master(float sample);

}  // namespace kv::ds
