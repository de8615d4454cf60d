#include "engine/frm_scrn_savr.h"

#include "engine/program.h"
#include "engine/reports.h"

namespace kv {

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
}

void FrmScrnSavr::OnLoad() {
  const auto& s = Saver();
  auto& screen = forms::Screen();
  mbKeyReleased = kTrue;
  const float width = Width() - ScaleWidth() + s.giScreenWidth * screen.TwipsPerPixelX();
  const float height = Height() - ScaleHeight() + s.giScreenHeight * screen.TwipsPerPixelY();
  Move(0, 0, width, height);
}

void FrmScrnSavr::OnQueryUnload(int& /*cancel*/, int /*unloadMode*/) {
  Saver().gbUnloadRequested = kTrue;
}

}  // namespace kv
