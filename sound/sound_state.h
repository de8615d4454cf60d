#pragma once
// The sound module's variables and the fifteen sounds of the saver.

#include <memory>
#include <vector>

#include "platform/dsound/dsound.h"
#include "sound/cls_sound.h"

namespace kv {

struct SoundState {
  std::shared_ptr<ds::DSCreator> creator;   // made at its first use
  std::shared_ptr<ds::DSObject> goDirectSound;
  // Every clsSound registers here when it is created; null until the first.
  std::unique_ptr<std::vector<std::shared_ptr<clsSound>>> gcolSounds;

  SoundVar gsndClink, gsndThunder, gsndSc1Back, gsndZombMoan, gsndSc3Back, gsndSc5Back;
  SoundVar gsndTeleNear, gsndTeleFar, gsndClunk, gsndZombSlap, gsndChicken;
  SoundVar gsndGun1, gsndGun2, gsndGate, gsndAlarm;
};

// Sound set-up at saver start, and stopping every registered sound.
void SetupSounds();
void InitSound(int32_t hWnd);
void StopAllSounds();

}  // namespace kv
