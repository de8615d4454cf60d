#include "about/frm_about_box.h"

#include <cmath>

#include "about/torch.h"
#include "dialogdraw/dialog_draw.h"
#include "engine/maker_config.h"
#include "engine/program.h"
#include "engine/reports.h"
#include "engine/procs.h"
#include "engine/resource_pictures.h"
#include "password/frm_enter_pass.h"
#include "password/frm_wrong_pass.h"
#include "password/password_flow.h"
#include "password/pass_result.h"
#include "platform/runtime/numeric.h"

namespace kv {
namespace {

void NoticeLabel(forms::Label& label, const std::string& caption, double points) {
  label.SetCaption(caption);
  label.SetBackStyle(0);
  label.SetForeColor(0xFFFFFF);
  label.SetAlignment(forms::kAlignCenter);
  label.SetFont(gdi::Font{"MS Sans Serif", points, true});
}

}  // namespace

FrmAboutBox::FrmAboutBox() {
  SetCaption("");
  SetBorderStyle(forms::kBorderFixedDialog);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  SetAutoRedraw(true);
  SetPicture(ResourcePicture("about_background.bmp"));
  Move(Left(), Top(), 7320, 4785);
  // The designed size is the client area: the picture fills it inside the
  // frame (and, in the About role, below the caption bar: see OnActivate).
  Move(Left(), Top(), Width() + (Width() - ScaleWidth()), Height() + (Height() - ScaleHeight()));
  picTorchAnimation.Move(600, 360, 420, 930);
  lblVersion.Move(2100, 960, 4455, 255);
  lblCopyright.Move(2100, 1320, 4455, 675);
  Label5.Move(60, 2460, 7215, 255);
  Label3.Move(60, 2760, 7215, 255);
  Label4.Move(60, 3060, 7215, 255);
  Image1.Move(5760, 3480, 1365, 1245);
  cmdOK.Move(5940, 4080, 1035, 435);
  SetScaleMode(forms::kScalePixels);
  mfClientHeight = ScaleHeight();

  picTorchAnimation.SetBorderStyle(0);
  picTorchAnimation.SetScaleMode(forms::kScalePixels);
  TorchTimer.SetInterval(100);
  TorchTimer.SetEnabled(false);
  Timer1.SetInterval(15000);
  Timer1.SetEnabled(false);
  NoticeLabel(lblVersion, "", 9.75);
  NoticeLabel(lblCopyright, "", 8.25);
  NoticeLabel(Label5, std::string("Updates and info: ") + maker::kWebPage, 8.25);
  NoticeLabel(Label3,
              "Please feel free to e-mail comments, questions, bug reports or death threats to",
              8.25);
  NoticeLabel(Label4, maker::kSupportEmail, 8.25);
  Image1.SetPicture(ResourcePicture("about_portrait.bmp"));
  Image1.SetBorderStyle(1);
  Image1.SetVisible(false);
  cmdOK.SetCaption("OK");
  cmdOK.SetDefault(true);
  cmdOK.SetFont(gdi::Font{"MS Sans Serif", 12, true});

  TorchTimer.onTimer = [this] {
    miTorchFrame = NextTorchFrame(miTorchFrame);
    DrawTorchFrame(picTorchAnimation, miTorchFrame);
  };
  Timer1.onTimer = [this] {
    Saver().gbSplashDone = kTrue;
    Timer1.SetEnabled(false);
    Unload();
  };
  cmdOK.onClick = [this] { Unload(); };
}

void FrmAboutBox::OnLoad() {
  SetTwipsPerPixel();
  BevelRect(*this, 780, 2020, 5895, 1335, -1.0);
  CenterForm(*this);
  lblVersion.SetCaption("Version: " + VersionText());
  lblCopyright.SetCaption(std::string("Copyright (C) ") + maker::kMakerName +
                          ". Freeware: no charge, no warranty.");
  cmdOK.SetVisible(Saver().gbAboutFromSetup != 0);
  TorchTimer.SetEnabled(true);
  miTorchFrame = 1;
  // The first frame shows from the start, not a blank box until the first tick.
  DrawTorchFrame(picTorchAnimation, miTorchFrame);
}

// The About role's caption arrives after the load, and its bar takes the top
// of the client area; the window grows by it, so the picture's last line and
// OK stay whole, and the rows the bar cut off are painted again. The splash
// has no caption bar and keeps its size.
void FrmAboutBox::OnActivate() {
  const float shown = ScaleHeight();  // pixels
  const float shortBy = mfClientHeight - shown;
  if (shortBy <= 0) return;
  Move(Left(), Top(), Width(), Height() + shortBy * forms::Screen().TwipsPerPixelY());
  PaintPicture(Picture(), 0, shown, -1, shortBy, 0, shown, -1, shortBy);
}

void FrmAboutBox::OnUnload(int& /*cancel*/) { TorchTimer.SetEnabled(false); }

void FrmAboutBox::ClearOrigin() {
  miMouseX = 0;
  miMouseY = 0;
}

// The splash has no volume or scene keys: every key counts.
void FrmAboutBox::OnKeyDown(int& /*keyCode*/, int /*shift*/) {
  const auto& s = Saver();
  if (s.gbConfigMode || s.gbIgnoreKeys) return;
  ClearOrigin();
  EndScreensaver();
}

void FrmAboutBox::OnKeyUp(int& /*keyCode*/, int /*shift*/) {
  auto& s = Saver();
  if (!s.gbConfigMode) s.gbIgnoreKeys = kFalse;
}

void FrmAboutBox::OnMouseDown(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
  auto& s = Saver();
  if (s.gbConfigMode) return;
  if (s.gbIgnoreMouse) {
    s.gbIgnoreMouse = kFalse;
    return;
  }
  ClearOrigin();
  EndScreensaver();
}

// Positions are pixels here; a jump of more than two between two events ends
// the saver, and an origin on the left or top edge (0) is taken afresh.
void FrmAboutBox::OnMouseMove(int /*button*/, int /*shift*/, float x, float y) {
  auto& s = Saver();
  if (s.gbConfigMode) return;
  if (s.gbIgnoreMouse) {
    s.gbIgnoreMouse = kFalse;
    return;
  }
  if (miMouseX == 0 || miMouseY == 0) {
    miMouseX = rt::CInt(x);
    miMouseY = rt::CInt(y);
  }
  if (std::fabs(miMouseX - x) > 2 || std::fabs(miMouseY - y) > 2) {
    ClearOrigin();
    EndScreensaver();
    return;
  }
  miMouseX = rt::CInt(x);
  miMouseY = rt::CInt(y);
}

void FrmAboutBox::EndScreensaver() {
  SetLastProc("EndScreenSaver");
  // One of our reports is open: it must stay readable.
  if (!WindowNotFound(kMessageTitle)) return;
  // Input that queued while the prompt or its notice was up: the prompt is
  // answered already, and another one inside it would nest without end.
  if (PasswordOpen()) return;
  ShowMouse();
  if (Saver().giPWProtected != 0) {
    const int16_t result = AskForPassword();
    if (result == PassCancelled) {
      PutBackOnTop(*this);
      HideMouse();
      return;
    }
    if (result == PassWrong) {
      ResumeAfterWrongPassword(*this);
      return;
    }
  }
  ShowMouse();
  QuitSaver(0);
}

}  // namespace kv
