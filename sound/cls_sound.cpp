#include "sound/cls_sound.h"

#include <algorithm>

#include "engine/maker_config.h"
#include "engine/procs.h"
#include "engine/program.h"
#include "engine/reports.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "setup/frm_setup.h"

namespace kv {
namespace {

// An object variable used before anything was put in it.
constexpr int32_t kErrObjectNotSet = 91;

bool SoundEnabled() { return Prog().frmSetup->chkSoundEnabled.Value() != 0; }

std::vector<std::shared_ptr<clsSound>>& Collection() {
  auto& list = Sounds().gcolSounds;
  if (!list) list = std::make_unique<std::vector<std::shared_ptr<clsSound>>>();
  return *list;
}

std::string OpenSoundReport(int32_t number, int16_t sRef, const std::string& strWaveFile) {
  // For a DirectX code there is no text: this raises 5 before anything shows.
  const std::string text = rt::ErrorText(number);
  return JoinLines({"Direct Sound Error:",
                    std::string("Please copy down the following and report, via e-mail, to ") +
                        maker::kSupportEmail + ":",
                    "", "DirectSound Error", "Error Number: " + std::to_string(number),
                    text + " in OpenSound sub.", "SRef = " + std::to_string(sRef),
                    "Wave File: " + strWaveFile + ".wav"});
}

[[noreturn]] void OpenSoundErrorExit(int32_t number, int16_t sRef, const std::string& strWaveFile) {
  ShowMouse();
  if (number == rt::kErrFileNotFound) {
    forms::MsgBox(
        "Could not find a sound file. It's possible the files in the screen saver's directory "
        "have been deleted or corrupted. Please re-install this product.",
        kReportStyle, kMessageTitle);
  } else {
    forms::MsgBox(OpenSoundReport(number, sRef, strWaveFile), kReportStyle, kMessageTitle);
    forms::MsgBox(
        "It is still possible to run this screen saver by disabling the sound features in the "
        "screen saver's settings window accessible via the Win95 'Display Properies' window.",
        0, kAppTitle);
  }
  QuitSaver(1);
}

}  // namespace

clsSound::clsSound() {
  // Not owning yet: the variable that made the instance hands over its own
  // reference right after (SoundVar::Get), so both hold it from then on.
  Collection().push_back(std::shared_ptr<clsSound>(std::shared_ptr<void>(), this));
}

void clsSound::OpenSound(const std::string& strWaveFile, int16_t iCount) {
  int16_t SRef = 1;
  rt::Handled(
      [&](const rt::RuntimeError& e) -> rt::Resume {
        OpenSoundErrorExit(e.Number(), SRef, strWaveFile);
      },
      [&] {
        if (!SoundEnabled()) return;
        SRef = 2;
        miNumBuffers = iCount;
        SRef = 3;
        if (iCount < 1) rt::Raise(rt::kErrSubscript);
        mBuffers.assign(static_cast<size_t>(iCount), nullptr);
        SRef = 4;
        auto& directSound = Sounds().goDirectSound;
        if (!directSound) rt::Raise(kErrObjectNotSet);
        mBuffers[0] = directSound->CreateSoundBufferFromFile(Saver().gsPath + strWaveFile + ".wav");
        SRef = 5;
        for (int16_t i = 1; i < iCount; ++i)
          mBuffers[i] = directSound->DuplicateSoundBuffer(mBuffers[0]);
        SRef = 6;
      });
}

std::shared_ptr<ds::DSBuffer> clsSound::GetNextBuffer() {
  auto b = mBuffers[miCurBuffer];
  int32_t s = b->GetStatus();
  if (s & ds::DSBSTATUS_PLAYING) {
    miCurBuffer = static_cast<int16_t>(miCurBuffer + 1);
    if (miCurBuffer >= miNumBuffers) miCurBuffer = 0;
    b = mBuffers[miCurBuffer];
    s = b->GetStatus();
    if (s & ds::DSBSTATUS_PLAYING) {
      b->Stop();
      b->SetCurrentPosition(0);
    }
    if (s & ds::DSBSTATUS_BUFFERLOST) b->Restore();
  }
  return b;
}

bool clsSound::Playable() const { return SoundEnabled() && miNumBuffers > 0 && !mBuffers.empty(); }

void clsSound::Play(int32_t dwFlags, std::optional<int16_t> SoundHold) {
  if (!Playable()) return;
  auto b = GetNextBuffer();
  b->SetVolume(Saver().glVolume);
  b->Play(0, 0, dwFlags);
  // A looping sound never ends, so holding for it would freeze the saver.
  if (SoundHold.value_or(0) != 1 || (dwFlags & ds::DSBPLAY_LOOPING) != 0) return;
  UpdatePrimary();
  // No yield: input waits in the queue. The 1 ms pause lets the clock (and
  // with it the mixer of a virtual-time backend) move on between polls.
  while (b->GetStatus() & ds::DSBSTATUS_PLAYING) os::Sleep(1);
}

void clsSound::PlayPanned(int32_t lPan) {
  if (!Playable()) return;
  auto b = GetNextBuffer();
  b->SetPan(lPan);
  b->Play(0, 0, 0);
}

void clsSound::StopBuffer() {
  for (const auto& buffer : mBuffers)
    if (buffer) buffer->Stop();
}

clsSound& SoundVar::Get() {
  if (!instance_) {
    instance_ = std::make_shared<clsSound>();
    for (auto& entry : Collection())
      if (entry.get() == instance_.get()) entry = instance_;
  }
  return *instance_;
}

}  // namespace kv
