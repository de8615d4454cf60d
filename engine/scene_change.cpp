// PickAScene: the old scene released, the logo, the next scene set up, and
// its backdrop wiped in from the bottom in 32 strips.

#include <algorithm>

#include "engine/frm_bitmap.h"
#include "engine/frm_scrn_savr.h"
#include "engine/procs.h"
#include "engine/program.h"
#include "engine/reports.h"
#include "engine/scene_blit.h"
#include "engine/scenes.h"
#include "platform/forms/forms.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/errors.h"

namespace kv {
namespace {

using scene::Rect;

forms::Timer& SceneTimer() { return Prog().frmScrnSavr->SceneTimer; }

bool GateSounds() { return scene::BackgroundNoiseTicked() && scene::OtherSoundsTicked(); }

// A lost surface gives up the change where it stands; a busy one is waited
// for and its step repeated; anything else ends the saver with a report.
rt::Resume PickASceneErrorHandler(const rt::RuntimeError& error) {
  const int32_t n = error.Number();
  if (n == dd::DDERR_SURFACELOST) {
    RestoreAll();
    return rt::Resume::Unwind;
  }
  if (n == dd::DDERR_SURFACEBUSY) {
    os::Sleep(50);
    SceneTimer().SetEnabled(false);
    forms::DoEvents();
    return rt::Resume::Retry;
  }
  ShowMouse();
  const std::string text = GeneralReport(n, " in PickAScene");  // raises 5 for a DirectX code
  forms::MsgBox(text, kReportStyle, kMessageTitle);
  QuitSaver(1);
}

void ReleaseScene(int16_t old) {
  if (old < 1 || old > 5) return;
  auto& s = Saver();
  for (Surface SaverState::*surface : scene::kScenes[old].surfaces) s.*surface = nullptr;
  if (scene::BackgroundNoiseTicked())
    rt::Step([&] { (Sounds().*scene::kScenes[old].loop)->StopBuffer(); });
}

void LoadBackdrop(scene::ChangeObjects& change) {
  auto& s = Saver();
  rt::Step([&] {
    change.picture =
        gdi::LoadPictureFile(s.gsPath + "\\Kravex" + std::to_string(s.giScene) + ".BMP");
    s.goBackdrop = s.goDirectDraw->CreateSurfaceFromPicture(change.picture);
    // The surface holds its own copy: the decoded picture would only add to
    // the highest mark of a run (scene 1's sky save comes after the wipe).
    change.picture = nullptr;
  });
}

// One strip of the wipe at wipe row y; a is the backdrop's factor.
void WipeStep(int16_t y, float a) {
  auto& s = Saver();
  if (s.giScene == 2) {
    const Rect cell{scene::kZombie.x, scene::kZombie.y, scene::kZombie.w, scene::kZombie.h};
    scene::Copy(s.goBackdrop, cell, s.goZombies, {0, 0, cell.w, cell.h});
  }
  if (y > 0) {
    const Rect band = scene::WipeBand(y);
    rt::Step([&] {
      s.goBackBuffer->BltFast(0, 0, s.goBackBuffer, band.x, band.y, band.w, band.h,
                              dd::DDBLTFAST_WAIT);
    });
  }
  const scene::Strip strip = scene::WipeStrip(y, a);
  scene::Copy(s.goBackBuffer, strip.to, s.goBackdrop, strip.from);
  rt::Step([] { UpdatePrimary(); });
  rt::Step([] { os::Sleep(50); });
  rt::Step([] { forms::DoEvents(); });
  // Asked to close meanwhile: the rest of the wipe would only hold the way out.
  if (s.gbUnloadRequested) QuitSaver(0);
}

void Wipe(float a) {
  for (int16_t y = 372; y >= 0; y = static_cast<int16_t>(y - 12)) WipeStep(y, a);
}

// The clean sky of scene 1, copied once per run from the freshly wiped
// backdrop; the lightning puts it back between flashes.
void SaveSky(scene::ChangeObjects& change) {
  auto& s = Saver();
  if (s.gbSkySaved) return;
  s.gbSkySaved = kTrue;
  change.desc.Flags = dd::DDSD_CAPS | dd::DDSD_HEIGHT | dd::DDSD_WIDTH;
  change.desc.Caps.Caps = dd::DDSCAPS_OFFSCREENPLAIN;
  change.desc.Width = scene::Scaled(scene::kSkySaveW, s.gsngScaleX);
  change.desc.Height = scene::Scaled(scene::kSkySaveH, s.gsngScaleY);
  rt::Step([&] { s.goSkySave = s.goDirectDraw->CreateSurface(change.desc); });
  const Rect sky{0, 0, change.desc.Width, change.desc.Height};
  scene::Copy(s.goSkySave, sky, s.goBackBuffer, sky);
}

void ChangeScene() {
  auto& s = Saver();
  auto& p = Prog();
  scene::ChangeObjects change;
  rt::Step([] { SceneTimer().SetEnabled(false); });
  s.gbSceneReady = kFalse;
  ReleaseScene(s.giScene);
  rt::Step([] { ShowLogo(); });
  s.giScene = static_cast<int16_t>(s.giScene + 1);
  if (s.giScene > 5) s.giScene = 1;
  scene::SetUpScene(s.giScene, change);
  LoadBackdrop(change);
  rt::Step([&] { s.goBackBuffer->DrawPicture(p.frmBitmap->Picture()); });
  float a = 1.0f;
  if (s.giScene == 1) {
    scene::SetScale(640, 480);
    a = 1.25f;
  }
  if (GateSounds()) rt::Step([] { Sounds().gsndGate->Play(ds::DSBPLAY_LOOPING); });
  Wipe(a);
  if (GateSounds()) rt::Step([] { Sounds().gsndGate->StopBuffer(); });
  if (s.giScene == 1) {
    scene::SetScale(800, 600);
    SaveSky(change);
  }
  rt::Step([] { UpdatePrimary(); });
  rt::Step([] { SceneTimer().SetEnabled(true); });
  change.picture = nullptr;
  s.goBackdrop = nullptr;
  s.gbSceneReady = kTrue;
}

}  // namespace

namespace scene {

Rect WipeBand(int16_t y) {
  const auto& s = Saver();
  return {0, Scaled(12, s.gsngWipeScaleY), Scaled(512, s.gsngWipeScaleX),
          Scaled(y - 1, s.gsngWipeScaleY)};
}

// Products left to right in single precision: y * a first, then the factor.
// Where 12 rows scale to a fraction, the rounded strip can fall short of the
// row where the strip before it (12 rows lower) began; it then reaches down
// to that row, so the finished wipe leaves no row of the old picture.
Strip WipeStrip(int16_t y, float a) {
  const auto& s = Saver();
  const float ya = static_cast<float>(y) * a;
  const float wa = 512.0f * a;
  const float ha = 12.0f * a;
  const int32_t top = R(ya * s.gsngScaleY);
  const int32_t below = R(static_cast<float>(y + 12) * a * s.gsngScaleY);
  const int32_t height = std::max(R(ha * s.gsngScaleY), below - top);
  return {{0, R(ya), R(wa), R(ha)}, {0, top, R(wa * s.gsngScaleX), height}};
}

}  // namespace scene

void PickAScene() { rt::Handled(PickASceneErrorHandler, ChangeScene); }

}  // namespace kv
