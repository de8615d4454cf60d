/*
 * Stores the installed audio device as a plain pointer that is never deleted here.
 */
#include "platform/dsound/audio_device.h"

namespace kv::ds {
namespace {
AudioDevice* gDevice = nullptr;
}

void SetAudioDevice(AudioDevice* device) { gDevice = device; }
AudioDevice* GetAudioDevice() { return gDevice; }

}  // namespace kv::ds
