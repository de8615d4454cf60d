// The DirectDraw display: set-up, the copy to the screen, and the restore
// after a lost surface.

#include "about/frm_about_box.h"
#include "engine/frm_scrn_savr.h"
#include "engine/procs.h"
#include "engine/program.h"
#include "engine/reports.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"

namespace kv {
namespace {

// Closes the about box and shows the mouse before showing the report, then quits with code 1; it
// never returns.
[[noreturn]] void InitSurfacesErrorExit(const rt::RuntimeError& error) {
  Prog().frmAboutBox.Unload();
  ShowMouse();
  // For a DirectX code the text cannot be built: that raises 5 here, which
  // goes on to Main's handling.
  std::string text = InitSurfacesReport(error.Number());
  forms::MsgBox(text, kReportStyle, kMessageTitle);
  QuitSaver(1);
}

}  // namespace

void InitSurfaces() {
  auto& s = Saver();
  auto& p = Prog();
  SetLastProc("InitSurfaces");
  // The wipe scales are measured against a 512 by 384 frame: a 1024 by 768 screen gives 2.0 on
  // each axis.
  s.gsngWipeScaleX = static_cast<float>(s.giScreenWidth) / 512.0f;
  s.gsngWipeScaleY = static_cast<float>(s.giScreenHeight) / 384.0f;
  // Any runtime error in the body ends in InitSurfacesErrorExit, which never returns, so no way to
  // resume is chosen.
  rt::Handled([](const rt::RuntimeError& e) -> rt::Resume { InitSurfacesErrorExit(e); }, [&] {
    p.frmScrnSavr.Load();
    s.goDirectDraw = dd::DDCreator().DirectDrawCreate(nullptr);
    // DirectDraw needs the cooperative level set before any surface is created.
    s.goDirectDraw->SetCooperativeLevel(0, dd::DDSCL_NORMAL | dd::DDSCL_ALLOWREBOOT);
    dd::DDSurfaceDesc desc;
    desc.Flags = dd::DDSD_CAPS;
    desc.Caps.Caps = dd::DDSCAPS_PRIMARYSURFACE;
    s.goPrimary = s.goDirectDraw->CreateSurface(desc);
    desc.Flags = dd::DDSD_CAPS | dd::DDSD_HEIGHT | dd::DDSD_WIDTH;
    desc.Caps.Caps = dd::DDSCAPS_OFFSCREENPLAIN;
    desc.Width = s.giScreenWidth;
    desc.Height = s.giScreenHeight;
    // The back buffer has the screen's size, so the copy in UpdatePrimary is one to one, with no
    // stretching.
    s.goBackBuffer = s.goDirectDraw->CreateSurface(desc);
    // The clipper keeps copies onto the primary surface inside the saver window. The form was
    // loaded earlier so that its handle exists here.
    auto clipper = s.goDirectDraw->CreateClipper(0);
    clipper->SetHWnd(0, p.frmScrnSavr->hWnd());
    s.goPrimary->SetClipper(clipper);
    s.goPrimary->SetWindowHandle(p.frmScrnSavr->hWnd());
    p.frmScrnSavr->Show();
    forms::DoEvents();
    ShowLogo();
  });
}

void UpdatePrimary() {
  auto& s = Saver();
  auto& p = Prog();
  rt::Handled(
      [&](const rt::RuntimeError& e) -> rt::Resume {
        const int32_t n = e.Number();
        // After a lost surface, the surfaces are restored and this copy is dropped rather than
        // tried again.
        if (n == dd::DDERR_SURFACELOST) {
          RestoreAll();
          return rt::Resume::Unwind;
        }
        // While the surface is busy, the scene timer is paused and the copy is retried after a 50
        // ms sleep and a yield.
        if (n == dd::DDERR_SURFACEBUSY) {
          p.frmScrnSavr->SceneTimer.SetEnabled(false);
          os::Sleep(50);
          forms::DoEvents();
          return rt::Resume::Retry;
        }
        ShowMouse();
        std::string text = GeneralReport(n, " in UpdatePrimary");  // raises 5 for a DirectX code
        forms::MsgBox(text, kReportStyle, kMessageTitle);
        QuitSaver(1);
      },
      [&] {
        rt::Step([&] {
          s.goPrimary->Blt(s.giOffsetX, s.giOffsetY, s.giScreenWidth, s.giScreenHeight,
                           s.goBackBuffer, 0, 0, s.giScreenWidth, s.giScreenHeight, dd::DDBLT_WAIT,
                           nullptr);
        });
        // This undoes the pause that the busy-surface handler makes.
        p.frmScrnSavr->SceneTimer.SetEnabled(true);
      });
}

void RestoreAll() {
  auto& s = Saver();
  SetLastProc("RestoreAll");
  // Scenes 4 and 5 keep their surfaces out of this list.
  Surface* const order[] = {
      &s.goPrimary,   &s.goBackBuffer, &s.goRFlame,     &s.goLFlame,       &s.goLTorch,
      &s.goRTorch,    &s.goLeftSouls,  &s.goRightSouls, &s.goPortal,       &s.goSkySave,
      &s.goRunner,    &s.goRunnerSave, &s.goBackdrop,   &s.goSky1,         &s.goSky2,
      &s.goLava1,     &s.goLava2,      &s.goZombies,    &s.goSc3Sky,       &s.goSc3LeftPlat,
      &s.goSc3RightPlat, &s.goSc3Torch};
  // A surface that was never created is skipped.
  for (Surface* surface : order)
    if (*surface) (*surface)->Restore();
}

}  // namespace kv
