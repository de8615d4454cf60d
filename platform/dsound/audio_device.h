#pragma once
// The sound output beneath the control library's DirectSound stand-in. The
// backend installs one: the headless backend pulls the mixer as virtual time
// passes, the real one from its audio thread.

#include <cstdint>

namespace kv::ds {

inline constexpr int kMixRate = 44100;  // frames per second, stereo, 16-bit

class Mixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts pulling mixer->Render(); false when no device can be opened.
  virtual bool Start(Mixer* mixer) = 0;
  virtual void Stop() = 0;
};

void SetAudioDevice(AudioDevice* device);
AudioDevice* GetAudioDevice();

}  // namespace kv::ds
