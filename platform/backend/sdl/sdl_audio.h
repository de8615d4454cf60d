#pragma once
// The mixer's output on the default audio device: 16-bit stereo at the mix
// rate, pulled from SDL's audio thread (the mixer locks itself). Start is
// false when no device opens; the program then runs without sound.

#include <SDL.h>

#include "platform/dsound/audio_device.h"

namespace kv::backend {

class SdlAudio final : public ds::AudioDevice {
 public:
  SdlAudio() = default;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio() override { Stop(); }

  bool Start(ds::Mixer* mixer) override;
  void Stop() override;
  bool Running() const { return device_ != 0; }

 private:
  static void Pull(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  ds::Mixer* mixer_ = nullptr;
};

}  // namespace kv::backend
