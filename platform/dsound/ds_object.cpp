#include "platform/dsound/dsound.h"
#include "platform/dsound/mixer.h"
#include "platform/dsound/session.h"
#include "platform/runtime/errors.h"

namespace kv::ds {
namespace {
// The running start, shared by every object made while it lives.
std::weak_ptr<Session> gSession;
}  // namespace

Session::~Session() {
  // Only a device still installed is stopped: a replaced one may be gone.
  if (device_ != nullptr && GetAudioDevice() == device_) device_->Stop();
}

std::shared_ptr<DSObject> DSCreator::DirectSoundCreate() {
  if (const int32_t code = detail::TakeCreateFault()) rt::Raise(code);
  AudioDevice* device = GetAudioDevice();
  if (device == nullptr) rt::Raise(DSERR_NODRIVER);
  auto session = gSession.lock();
  if (!session || session->Device() != device) {
    GlobalMixer().DropTails();
    if (!device->Start(&GlobalMixer())) rt::Raise(DSERR_NODRIVER);
    session = std::make_shared<Session>(device);
    gSession = session;
  }
  return std::make_shared<DSObject>(DSObject::Key{}, std::move(session));
}

void DSObject::SetCooperativeLevel(int32_t, int32_t level) {
  if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) rt::Raise(DSERR_INVALIDPARAM);
}

std::shared_ptr<DSBuffer> DSObject::CreateSoundBufferFromFile(const std::string& path) {
  return std::make_shared<DSBuffer>(DSBuffer::Key{}, LoadWave(path), session_);
}

std::shared_ptr<DSBuffer> DSObject::DuplicateSoundBuffer(const std::shared_ptr<DSBuffer>& buffer) {
  if (!buffer) rt::Raise(DSERR_INVALIDPARAM);
  auto copy = std::make_shared<DSBuffer>(DSBuffer::Key{}, buffer->Data(), session_);
  // A duplicate starts stopped at 0 with the original's volume and pan.
  copy->SetVolume(buffer->GetVolume());
  copy->SetPan(buffer->GetPan());
  return copy;
}

}  // namespace kv::ds
