#include "engine/frm_scrn_savr.h"

#include <algorithm>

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
}

}  // namespace kv
