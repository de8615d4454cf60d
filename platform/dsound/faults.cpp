/*
 * Holds the pending DirectSoundCreate failure as a code and count that TakeCreateFault drains. A
 * buffer is lost by silencing its voice under the mixer lock, so its fade starts before lost is
 * set.
 */
#include "platform/dsound/dsound.h"
#include "platform/dsound/mixer.h"
#include "platform/dsound/session.h"

namespace kv::ds {
namespace {
int32_t gCreateCode = 0;
int gCreateCount = 0;  // Faults::kAlways: until Reset
}  // namespace

namespace detail {
int32_t TakeCreateFault() {
  if (gCreateCount == 0) return 0;
  if (gCreateCount > 0) --gCreateCount;
  return gCreateCode;
}
}  // namespace detail

void Faults::FailDirectSoundCreate(int32_t code, int n) {
  gCreateCode = code;
  gCreateCount = n;
}

void Faults::LoseBuffer(DSBuffer& buffer) {
  std::lock_guard lock(GlobalMixer().Lock());
  GlobalMixer().Silence(*buffer.voice_);
  buffer.voice_->lost = true;
}

void Faults::Reset() {
  gCreateCode = 0;
  gCreateCount = 0;
}

}  // namespace kv::ds
