/*
 * Implements a sound buffer as a thin front over one mixer Voice. The constructor lists the voice
 * with the global mixer, and the destructor unlists it, which fades out anything still playing.
 * Every read or change of the voice takes the mixer's mutex, because Render reads the same fields
 * from the audio thread. Argument checks raise before locking.
 */
#include <mutex>

#include "platform/dsound/dsound.h"
#include "platform/dsound/mixer.h"
#include "platform/dsound/session.h"
#include "platform/runtime/errors.h"

namespace kv::ds {
namespace {
std::unique_lock<std::mutex> Locked() { return std::unique_lock(GlobalMixer().Lock()); }
std::function<void()>& PollHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void SetStatusPollHook(std::function<void()> hook) { PollHook() = std::move(hook); }

DSBuffer::DSBuffer(Key, std::shared_ptr<const SoundData> data, std::shared_ptr<Session> session)
    : data_(std::move(data)), session_(std::move(session)), voice_(std::make_shared<Voice>()) {
  voice_->data = data_;
  GlobalMixer().Add(voice_);
}

DSBuffer::~DSBuffer() { GlobalMixer().Remove(voice_.get()); }

int32_t DSBuffer::GetStatus() const {
  // The hook runs before the lock is taken, because it may advance virtual time and so call
  // Render, which locks the same mutex.
  if (PollHook()) PollHook()();
  auto lock = Locked();
  if (voice_->lost) return DSBSTATUS_BUFFERLOST;
  if (!voice_->playing) return 0;
  return DSBSTATUS_PLAYING | (voice_->looping ? DSBSTATUS_LOOPING : 0);
}

void DSBuffer::Play(int32_t reserved1, int32_t reserved2, int32_t flags) {
  if (reserved1 != 0 || reserved2 != 0) rt::Raise(DSERR_INVALIDPARAM);
  auto lock = Locked();
  if (voice_->lost) {
    lock.unlock();
    rt::Raise(DSERR_BUFFERLOST);
  }
  GlobalMixer().Start(*voice_, (flags & DSBPLAY_LOOPING) != 0);
}

void DSBuffer::Stop() {
  auto lock = Locked();
  GlobalMixer().Silence(*voice_);
}

void DSBuffer::SetCurrentPosition(int32_t bytes) {
  // Bytes round down to a frame. With 100 frames, 399 bytes seeks to frame 99, and 400 raises.
  if (bytes < 0 || bytes / kBytesPerFrame >= data_->Frames()) rt::Raise(DSERR_INVALIDPARAM);
  auto lock = Locked();
  GlobalMixer().Seek(*voice_, bytes / kBytesPerFrame);
}

int32_t DSBuffer::GetCurrentPosition() const {
  auto lock = Locked();
  return voice_->position * kBytesPerFrame;
}

void DSBuffer::SetVolume(int32_t volume) {
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) rt::Raise(DSERR_INVALIDPARAM);
  auto lock = Locked();
  voice_->volume = volume;
  GlobalMixer().Regain(*voice_);
}

int32_t DSBuffer::GetVolume() const {
  auto lock = Locked();
  return voice_->volume;
}

void DSBuffer::SetPan(int32_t pan) {
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) rt::Raise(DSERR_INVALIDPARAM);
  auto lock = Locked();
  voice_->pan = pan;
  GlobalMixer().Regain(*voice_);
}

int32_t DSBuffer::GetPan() const {
  auto lock = Locked();
  return voice_->pan;
}

void DSBuffer::Restore() {
  auto lock = Locked();
  // Only the lost flag clears. The position, volume and pan stay as they were, and the voice stays
  // silent until the next Play.
  voice_->lost = false;
}

}  // namespace kv::ds
