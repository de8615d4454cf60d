// The sound set-up at saver start: the DirectSound object and the fifteen
// sounds of the groups that the settings switch on.

#include <string>

#include "engine/frm_scrn_savr.h"
#include "engine/maker_config.h"
#include "engine/procs.h"
#include "engine/program.h"
#include "engine/reports.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/settings/settings.h"
#include "setup/frm_setup.h"
#include "sound/sound_state.h"

namespace kv {
namespace {

enum class Group { Always, Thunder, BackgroundNoise, OtherSounds };

struct SoundRow {
  SoundVar SoundState::*sound;
  const char* name;
  int16_t buffers;
  Group group;
};

// In the order of opening.
constexpr SoundRow kSounds[] = {
    {&SoundState::gsndClink, "clink", 4, Group::Always},
    {&SoundState::gsndThunder, "thunder", 2, Group::Thunder},
    {&SoundState::gsndSc1Back, "sc1back", 1, Group::BackgroundNoise},
    {&SoundState::gsndZombMoan, "zombmoan", 1, Group::BackgroundNoise},
    {&SoundState::gsndSc3Back, "sc3back", 1, Group::BackgroundNoise},
    {&SoundState::gsndSc5Back, "sc5back", 1, Group::BackgroundNoise},
    {&SoundState::gsndTeleNear, "telenear", 1, Group::OtherSounds},
    {&SoundState::gsndTeleFar, "telefar", 1, Group::OtherSounds},
    {&SoundState::gsndClunk, "clunk", 1, Group::OtherSounds},
    {&SoundState::gsndZombSlap, "zombslap", 2, Group::OtherSounds},
    {&SoundState::gsndChicken, "chicken", 1, Group::OtherSounds},
    {&SoundState::gsndGun1, "gun1", 1, Group::OtherSounds},
    {&SoundState::gsndGun2, "gun2", 1, Group::OtherSounds},
    {&SoundState::gsndGate, "gate", 1, Group::OtherSounds},
    {&SoundState::gsndAlarm, "alarm", 1, Group::OtherSounds},
};

bool GroupOn(Group group) {
  auto& setup = *Prog().frmSetup;
  switch (group) {
    case Group::Always:
      return true;
    case Group::Thunder:
      return setup.chkThunder.Value() == 1;
    case Group::BackgroundNoise:
      return setup.chkBackgroundNoise.Value() == 1;
    case Group::OtherSounds:
      return setup.chkSoundEffects.Value() == 1;
  }
  return false;
}

std::string InitSoundReport(int32_t number, int32_t sRef) {
  // Only the number: a DirectX code has no text, and asking would fail.
  return JoinLines({"Direct Sound Error:",
                    std::string("Please copy down the following and report, via e-mail, to ") +
                        maker::kSupportEmail + ":",
                    "", "Error " + std::to_string(number) + " in InitSound sub.",
                    "SRef = " + std::to_string(sRef), "",
                    "Sound will be disabled for now so you can still use the screen saver. When "
                    "you've solved the problem, sound can be re-enabled from the screen saver's "
                    "settings window."});
}

// Sound goes off for this run and the next ones; the saver goes on silently.
void InitSoundErrorExit(int32_t number, int32_t sRef) {
  auto& enabled = Prog().frmSetup->chkSoundEnabled;
  Sounds().goDirectSound = nullptr;
  enabled.SetValue(0);  // its Click disables the dialog's other sound controls
  settings::SaveSetting(kSettingsApp, kSettingsSection, "SoundEnabled",
                        std::to_string(enabled.Value()));
  ShowMouse();
  forms::MsgBox(InitSoundReport(number, sRef), 0, kAppTitle);
  HideMouse();
}

}  // namespace

void SetupSounds() {
  SetLastProc("SetupSounds");
  auto& p = Prog();
  if (p.frmSetup->chkSoundEnabled.Value() != 1) return;
  InitSound(p.frmScrnSavr->hWnd());
  // Even when InitSound has just switched sound off, the sounds of the groups
  // that are on are created (and register); opening them then loads nothing.
  for (const SoundRow& row : kSounds)
    if (GroupOn(row.group)) (Sounds().*row.sound)->OpenSound(row.name, row.buffers);
}

void InitSound(int32_t hWnd) {
  int32_t SRef = 1;
  rt::Handled(
      [&](const rt::RuntimeError& e) {
        InitSoundErrorExit(e.Number(), SRef);
        return rt::Resume::Unwind;
      },
      [&] {
        auto& snd = Sounds();
        if (snd.goDirectSound) {
          Prog().frmSetup->chkSoundEnabled.SetValue(1);
          return;
        }
        SRef = 2;
        if (!snd.creator) snd.creator = std::make_shared<ds::DSCreator>();
        snd.goDirectSound = snd.creator->DirectSoundCreate();
        SRef = 3;
        snd.goDirectSound->SetCooperativeLevel(hWnd, ds::DSSCL_NORMAL);
      });
}

void StopAllSounds() {
  auto& list = Sounds().gcolSounds;
  if (!list) return;
  for (const auto& sound : *list) sound->StopBuffer();
}

}  // namespace kv
