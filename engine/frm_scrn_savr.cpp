#include "engine/frm_scrn_savr.h"

#include <algorithm>
#include <cmath>

#include "engine/procs.h"
#include "engine/program.h"
#include "engine/reports.h"
#include "password/frm_enter_pass.h"
#include "password/frm_wrong_pass.h"
#include "password/password_flow.h"
#include "password/pass_result.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numeric.h"
#include "platform/settings/settings.h"
#include "setup/frm_setup.h"

namespace kv {
namespace {

constexpr int32_t kVolumeStep = 250;
constexpr int32_t kQuietest = -4000;
constexpr int32_t kLoudest = 0;

bool Ticked(const forms::CheckBox& box) { return box.Value() == 1; }

}  // namespace

FrmScrnSavr::FrmScrnSavr() {
  SetCaption(kSaverCaption);
  SetBorderStyle(forms::kBorderNone);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  SetWindowState(forms::kWindowMaximized);
  SetBackColor(0);
  SetKeyPreview(true);
  SetShowInTaskbar(false);
  SetScaleMode(forms::kScaleTwips);
  SceneTimer.SetInterval(60000);
  SceneTimer.SetEnabled(false);
  SceneTimer.onTimer = [this] { SceneTimerTick(); };
}

void FrmScrnSavr::OnLoad() {
  const auto& s = Saver();
  auto& screen = forms::Screen();
  mbKeyReleased = kTrue;
  // The frame is what the window is larger than its client area; while the
  // window is maximised its client already covers the screen, so the
  // restored size's frame is taken as none rather than negative.
  const float frameW = std::max(0.0f, Width() - ScaleWidth());
  const float frameH = std::max(0.0f, Height() - ScaleHeight());
  const float width = frameW + s.giScreenWidth * screen.TwipsPerPixelX();
  const float height = frameH + s.giScreenHeight * screen.TwipsPerPixelY();
  Move(0, 0, width, height);
}

void FrmScrnSavr::OnQueryUnload(int& /*cancel*/, int /*unloadMode*/) {
  Saver().gbUnloadRequested = kTrue;
  // An open prompt or notice would hold the way out until its time-out;
  // closing it ends its wait, and its caller then ends the program.
  auto& p = Prog();
  p.frmEnterPass.Unload();
  p.frmWrongPass.Unload();
}

// Counts the minutes of the scene and changes it after the set number.
void FrmScrnSavr::SceneTimerTick() {
  auto& s = Saver();
  s.giSceneMinuteCount = rt::AddI(s.giSceneMinuteCount, 1);
  if (s.giSceneMinuteCount >= Prog().frmSetup->scrlSceneMinutes.Value()) {
    PickAScene();
    s.giSceneMinuteCount = 0;
  }
}

void FrmScrnSavr::ClearOrigin() {
  miMouseX = 0;
  miMouseY = 0;
}

void FrmScrnSavr::OnMouseMove(int /*button*/, int /*shift*/, float x, float y) {
  auto& s = Saver();
  if (s.gbIgnoreMouse) {
    s.gbIgnoreMouse = kFalse;
    return;
  }
  if (miMouseX == 0 || miMouseY == 0) {
    miMouseX = rt::CLng(x);
    miMouseY = rt::CLng(y);
  }
  auto& screen = forms::Screen();
  // A slow drift never ends the saver; only a jump of more than two pixels
  // between two events does.
  if (std::fabs(miMouseX - x) > 2 * screen.TwipsPerPixelX() ||
      std::fabs(miMouseY - y) > 2 * screen.TwipsPerPixelY()) {
    ClearOrigin();
    EndScreensaver();
    return;
  }
  miMouseX = rt::CLng(x);
  miMouseY = rt::CLng(y);
}

void FrmScrnSavr::OnMouseDown(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
  auto& s = Saver();
  if (s.gbIgnoreMouse) {
    s.gbIgnoreMouse = kFalse;
    return;
  }
  ClearOrigin();
  EndScreensaver();
}

void FrmScrnSavr::OnKeyDown(int& keyCode, int /*shift*/) {
  auto& s = Saver();
  const bool soundOn = Ticked(Prog().frmSetup->chkSoundEnabled);
  if (keyCode == forms::kVkSubtract && soundOn) {
    StepVolume(-kVolumeStep);
  } else if (keyCode == forms::kVkAdd && soundOn) {
    StepVolume(kVolumeStep);
  } else if (keyCode == forms::kVkMultiply && s.gbSceneReady) {
    s.giSceneMinuteCount = 0;
    PickAScene();
  } else if (keyCode != forms::kVkMultiply && !s.gbIgnoreKeys) {
    ClearOrigin();
    EndScreensaver();
  }
}

// One step per press: auto-repeat sends more key-downs but no release.
void FrmScrnSavr::StepVolume(int32_t delta) {
  if (!mbKeyReleased) return;
  mbKeyReleased = kFalse;
  auto& s = Saver();
  s.glVolume = std::clamp(rt::AddL(s.glVolume, delta), kQuietest, kLoudest);
  AdjustBackgroundVolume();
  Sounds().gsndClink->Play(0);
}

void FrmScrnSavr::OnKeyUp(int& /*keyCode*/, int /*shift*/) {
  mbKeyReleased = kTrue;
  Saver().gbIgnoreKeys = kFalse;
}

void FrmScrnSavr::AdjustBackgroundVolume() {
  // The loop sounds are opened only with Background Noises on.
  if (!Ticked(Prog().frmSetup->chkBackgroundNoise)) return;
  auto& snd = Sounds();
  SoundVar* loop = nullptr;
  switch (Saver().giScene) {
    case 1: loop = &snd.gsndSc1Back; break;
    case 2: loop = &snd.gsndZombMoan; break;
    case 3:
    case 4: loop = &snd.gsndSc3Back; break;
    case 5: loop = &snd.gsndSc5Back; break;
    default: return;  // no scene yet
  }
  (*loop)->StopBuffer();
  (*loop)->Play(ds::DSBPLAY_LOOPING);
}

void FrmScrnSavr::EndScreensaver() {
  SetLastProc("EndScreenSaver");
  // One of our reports is open: it must stay readable.
  if (!WindowNotFound(kMessageTitle)) return;
  // Input that queued while the prompt or its notice was up: the prompt is
  // answered already, and another one inside it would nest without end.
  if (PasswordOpen()) return;
  ShowMouse();
  if (Saver().giPWProtected != 0) {
    const int16_t result = AskForPassword();
    if (result == PassWrong) {
      ResumeAfterWrongPassword(*this);
      return;
    }
    if (result != PassCorrect) {
      PutBackOnTop(*this);
      HideMouse();
      return;
    }
  }
  EndAndSaveVolume();
}

void FrmScrnSavr::EndAndSaveVolume() {
  auto& s = Saver();
  ShowMouse();
  if (SaverAnnounced()) {
    uint32_t zero = 0;
    os::SystemParametersInfoA(os::SPI_SETSCREENSAVERRUNNING, 0, &zero, 0);
  }
  Prog().frmScrnSavr.Unload();
  settings::SaveSetting(kSettingsApp, kSettingsSection, "Volume",
                        std::to_string(s.glVolume + 4000));
  rt::EndProgram(0);
}

}  // namespace kv
