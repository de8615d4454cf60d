// The five scene set-ups: scale factors, start values, the sheets in table
// order with their colour keys and the runner's save surface, then the
// scene's loop sound. Nothing is drawn here; failures go to the change.

#include "engine/procs.h"
#include "engine/program.h"
#include "engine/scene_blit.h"
#include "engine/scenes.h"
#include "platform/forms/forms.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/errors.h"

namespace kv::scene {
namespace {

// Each sheet is loaded and turned into its surface in one step. change.picture is overwritten by
// every sheet, so only the last one loaded stays held. A kKeyBlackFresh sheet first sets
// change.key to black (low and high 0). A kKeySame sheet reuses whatever key an earlier sheet left
// in change.key. In scene 1 the runner is therefore keyed with the black key that sky1 and sky2
// set up before it.
void LoadSheets(std::span<const Sheet> sheets, ChangeObjects& change) {
  auto& s = Saver();
  for (const Sheet& sheet : sheets) {
    rt::Step([&] {
      change.picture = gdi::LoadPictureFile(s.gsPath + "\\" + sheet.file);
      s.*sheet.surface = s.goDirectDraw->CreateSurfaceFromPicture(change.picture);
    });
    if (sheet.key == Sheet::kNoKey) continue;
    if (sheet.key == Sheet::kKeyBlackFresh) {
      change.key.ColorSpaceLowValue = 0;
      change.key.ColorSpaceHighValue = 0;
    }
    // The colour key is set in a step of its own, so a busy retry repeats only this call and not
    // the load.
    rt::Step([&] { (s.*sheet.surface)->SetColorKey(dd::DDCKEY_SRCBLT, change.key); });
  }
}

// Scales 115 x 120 by the factors in force. It must therefore follow Scene1Start's SetScale(800,
// 600). The description is shared with the change's sky save, which sets again every field it
// uses.
void MakeRunnerSave(ChangeObjects& change) {
  auto& s = Saver();
  change.desc.Flags = dd::DDSD_CAPS | dd::DDSD_HEIGHT | dd::DDSD_WIDTH;
  change.desc.Caps.Caps = dd::DDSCAPS_OFFSCREENPLAIN;
  change.desc.Width = Scaled(kRunnerW, s.gsngScaleX);
  change.desc.Height = Scaled(kRunnerH, s.gsngScaleY);
  rt::Step([&] { s.goRunnerSave = s.goDirectDraw->CreateSurface(change.desc); });
}

// The runner's first wait is drawn anew on each visit, from 75 to 500. The lightning count
// restarts at 21.
void Scene1Start() {
  auto& c = Scenes();
  SetScale(800, 600);
  ResetRunner();
  c.giLavaRow = 0;
  c.giLavaCol = 0;
  c.giRSoulCol = 0;
  c.giRSoulRow = 0;
  c.giRunnerTick = -1;
  c.giSoulTick = -1;
  c.giFlameTick = -1;
  c.giPortalTick = 0;
  c.giLavaFrame = -1;
  c.giRFlameFrame = 0;
  c.giLFlameFrame = 0;
  c.giSoulFrame = 0;
  c.giPortalFrame = 0;
  c.giTorchFrame = 0;
  c.giRunnerStep = -1;
  c.giTeleFarCount = -1;
  c.giRunnerWait = RandInteger(75, 500);
  c.gbLavaActive = kFalse;
  c.giLightningCount = 21;
}

void Scene2Start() {
  auto& c = Scenes();
  // The 200 ms pause is a step of its own, so a busy retry repeats only the pause.
  rt::Step([] { os::Sleep(200); });
  c.giZombieCol = 0;
  c.giZombieRow = 0;
  c.giZombieFrame = 0;
  c.giZombieTick = 0;
  c.giChickenWait = 0;
  SetScale(512, 384);
}

void Scene3Start() {
  auto& c = Scenes();
  SetScale(512, 384);
  c.giSc3Tick = 0;
  c.gbSc3PlatUp = kTrue;
  c.giSc3PlatFrame = 1;
  c.giSc3TorchFrame = 1;
  c.giSc3SkyFrame = 1;
}

// The alarm countdown is left as the last visit left it.
void Scene4Start() {
  auto& c = Scenes();
  SetScale(512, 384);
  // Scenes 4 and 5 both count on giTickA and giTickB, so each of their set-ups zeroes both.
  c.giTickA = 0;
  c.giTickB = 0;
  c.giSc4Frame1 = 0;
  c.giSc4Frame2 = 0;
}

void Scene5Start() {
  auto& c = Scenes();
  SetScale(512, 384);
  c.giTickA = 0;
  c.giTickB = 0;
  // giSoulFrame is also scene 1's soul counter. Scene 1's set-up zeroes it again, so the two
  // scenes never carry it over to each other.
  c.giSoulFrame = 0;
  c.giSc5Frame1 = 0;
  c.giSc5Frame3 = 0;
  c.gbSc5Burst = kFalse;
}

}  // namespace

// Out-of-range n returns before anything is loaded. The start values and scale come first, then
// the sheets in kScenes order, then scene 1's runner save, then the loop. Scenes 3 and 4 start the
// same loop sound.
void SetUpScene(int16_t n, ChangeObjects& change) {
  if (n < 1 || n > 5) return;
  switch (n) {
    case 1: Scene1Start(); break;
    case 2: Scene2Start(); break;
    case 3: Scene3Start(); break;
    case 4: Scene4Start(); break;
    case 5: Scene5Start(); break;
  }
  LoadSheets(kScenes[n].sheets, change);
  if (n == 1) MakeRunnerSave(change);
  // The loop plays only when the background-noise box is ticked.
  if (BackgroundNoiseTicked())
    rt::Step([&] { (Sounds().*kScenes[n].loop)->Play(ds::DSBPLAY_LOOPING); });
}

}  // namespace kv::scene
