#include "platform/backend/sdl/sdl_audio.h"

#include <cstdio>
#include <cstring>

#include "platform/dsound/mixer.h"

namespace kv::backend {
namespace {
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * 2;
constexpr Uint16 kPeriodFrames = 1024;  // about 23 ms: short enough for effects to feel prompt
constexpr Uint32 kFadeOutMs = 60;       // two periods and more: the fade is rendered and played
}  // namespace

bool SdlAudio::Start(ds::Mixer* mixer) {
  if (mixer == nullptr) return false;
  Stop();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "backend: no sound output: %s\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = ds::kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = kPeriodFrames;
  want.callback = &SdlAudio::Pull;
  want.userdata = this;
  mixer_ = mixer;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device really takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    std::fprintf(stderr, "backend: no sound output: %s\n", SDL_GetError());
    mixer_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Stop() {
  if (device_ == 0) return;
  // Closing cuts what plays mid-wave, which clicks: it fades out first.
  if (mixer_ != nullptr && mixer_->SilenceAll()) SDL_Delay(kFadeOutMs);
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  device_ = 0;
  mixer_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Pull(void* self, Uint8* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  std::memset(stream, 0, static_cast<size_t>(bytes));
  audio->mixer_->Render(reinterpret_cast<int16_t*>(stream), bytes / kBytesPerFrame);
}

}  // namespace kv::backend
