#pragma once
// clsSound: one wave file held in one or more sound buffers, so that the
// same sound can start again while it still plays.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dsound/dsound.h"

namespace kv {

class clsSound {
 public:
  // Registers the new instance at the end of gcolSounds.
  clsSound();

  void OpenSound(const std::string& strWaveFile, int16_t iCount);
  void PlayPanned(int32_t lPan);
  // The hold applies only when SoundHold is given and equals 1.
  void Play(int32_t dwFlags, std::optional<int16_t> SoundHold = std::nullopt);
  void StopBuffer();

  int16_t NumBuffers() const { return miNumBuffers; }
  int16_t CurrentBuffer() const { return miCurBuffer; }
  const std::vector<std::shared_ptr<ds::DSBuffer>>& Buffers() const { return mBuffers; }

 private:
  std::shared_ptr<ds::DSBuffer> GetNextBuffer();
  // Sound is on and the sound was opened.
  bool Playable() const;

  std::vector<std::shared_ptr<ds::DSBuffer>> mBuffers;
  int16_t miNumBuffers = 0;
  int16_t miCurBuffer = 0;
};

// A sound variable: its instance is created at the variable's first use,
// whatever that use is.
class SoundVar {
 public:
  clsSound* operator->() { return &Get(); }
  clsSound& Get();
  bool Exists() const { return instance_ != nullptr; }

 private:
  std::shared_ptr<clsSound> instance_;
};

}  // namespace kv
