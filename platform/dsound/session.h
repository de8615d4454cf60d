#pragma once
// The audio device a DirectSound object started: kept running while any
// object or buffer of that start is alive.

#include "platform/dsound/audio_device.h"

namespace kv::ds {

class Session {
 public:
  explicit Session(AudioDevice* device) : device_(device) {}
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  AudioDevice* Device() const { return device_; }

 private:
  AudioDevice* device_;
};

namespace detail {
// Injected by Faults: 0, or the code the next DirectSoundCreate raises.
int32_t TakeCreateFault();
}  // namespace detail

}  // namespace kv::ds
