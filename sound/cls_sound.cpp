#include "sound/cls_sound.h"

#include "engine/program.h"

namespace kv {

clsSound::clsSound() = default;
void clsSound::OpenSound(const std::string&, int16_t) {}
void clsSound::PlayPanned(int32_t) {}
void clsSound::Play(int32_t, std::optional<int16_t>) {}
void clsSound::StopBuffer() {}

clsSound& SoundVar::Get() {
  if (!instance_) instance_ = std::make_shared<clsSound>();
  return *instance_;
}

}  // namespace kv
