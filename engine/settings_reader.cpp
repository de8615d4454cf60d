// ReadINIFile: every setting, once per start, into the engine's variables
// and the setup dialog's controls.

#include "engine/procs.h"
#include "engine/program.h"
#include "engine/reports.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numeric.h"
#include "platform/settings/settings.h"
#include "setup/frm_setup.h"

namespace kv {
namespace {

std::string Read(const char* key) { return settings::GetSetting(kSettingsApp, kSettingsSection, key); }

int16_t ReadInteger(const char* key) { return rt::CInt(rt::Val(Read(key))); }
int32_t ReadLong(const char* key) { return rt::CLng(rt::Val(Read(key))); }

int32_t Clamp(int32_t v, int32_t low, int32_t high) {
  if (v < low) v = low;
  if (v > high) v = high;
  return v;
}

// The program writes only 0 and 1 to these keys; any other number a hand
// edit left there counts as ticked rather than failing the start.
int CheckValue(const char* key) { return ReadInteger(key) == 0 ? 0 : 1; }

void PathMissing() {
  ShowMouse();
  forms::MsgBox(JoinLines({"The registry entry pointing to the path for the Unofficial Kravex "
                           "Screen Saver directory",
                           "cannot be found or is corrupt. Please reinstall the screen saver."}),
                kReportStyle, kMessageTitle);
  rt::EndProgram(1);
}

}  // namespace

void ReadINIFile() {
  auto& s = Saver();
  auto& p = Prog();
  SetLastProc("ReadINIFile");
  s.gsPath = Read("Path");
  if (s.gsPath.empty()) PathMissing();
  s.giPWProtected = ReadInteger("PWProtected");
  s.glPassnum = ReadLong("Password");
  s.glSavedPassnum = s.glPassnum;
  s.glVolume = Clamp(ReadLong("Volume"), 0, 4000) - 4000;

  const int effects = CheckValue("SoundEffects");
  p.frmSetup->chkSoundEffects.SetValue(effects);  // loads the dialog, which reads glVolume
  const int background = CheckValue("BackgroundNoise");
  p.frmSetup->chkBackgroundNoise.SetValue(background);
  const int thunder = CheckValue("Thunder");
  p.frmSetup->chkThunder.SetValue(thunder);
  const int force = CheckValue("Force800x600");
  p.frmSetup->chkForce800x600.SetValue(force);
  const int sound = CheckValue("SoundEnabled");
  p.frmSetup->chkSoundEnabled.SetValue(sound);

  const int32_t minutes = Clamp(ReadLong("SceneMinutes"), 1, 60);
  p.frmSetup->scrlSceneMinutes.SetValue(minutes);
  p.frmSetup->lblSceneMinutes.SetCaption(std::to_string(minutes));

  const int32_t first = Clamp(ReadLong("FirstScene"), 1, 5);
  p.frmSetup->scrlFirstScene.SetMax(5);
  p.frmSetup->scrlFirstScene.SetValue(first);
  p.frmSetup->lblFirstScene.SetCaption(std::to_string(first));
  s.giScene = static_cast<int16_t>(first - 1);
}

}  // namespace kv
