/*
 * Builds the password prompt. The constructor lays out the controls and wires OK, Cancel and the
 * timer, and OnLoad draws the background and resets giPassResult to pending. OK stores correct or
 * wrong by comparing password numbers; every other close leaves cancelled through OnUnload. The
 * timer stays off until the caller enables it.
 */
#include "password/frm_enter_pass.h"

#include "dialogdraw/dialog_draw.h"
#include "engine/frm_bitmap.h"
#include "engine/program.h"
#include "engine/resource_pictures.h"
#include "password/calc_passnum.h"
#include "password/dialog_look.h"
#include "password/pass_result.h"

namespace kv {

using namespace dialog_look;

FrmEnterPass::FrmEnterPass() {
  SetCaption("frmEnterPass");
  SetBorderStyle(forms::kBorderFixedDialog);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  SetAutoRedraw(true);
  SetFont(gdi::Font{"MS Sans Serif", 8.25, true});
  Move(Left(), Top(), 5025, 2145);

  WhiteLabel(Label1,
             "Please enter the correct password to leave the The  Unofficial Kravex Screensaver "
             "(password is case sensitive).",
             720, 120, 2715, 975);
  WhiteLabel(Label2, "Password:", 360, 1080, 975, 195);
  PasswordBox(txtPassword, 1440, 1020, 2055, 285);
  Button(cmdOK, "OK", 420, 1560, 975, 375);
  cmdOK.SetDefault(true);
  Button(cmdCancel, "Cancel", 2400, 1560, 1095, 375);
  cmdCancel.SetCancel(true);
  // The image sits 10 twips inside the bevel drawn in OnLoad, which starts at 3770, 170 and is 20
  // twips larger each way.
  Image1.Move(3780, 180, 1080, 1725);
  Image1.SetPicture(ResourcePicture("enterpass_image.bmp"));
  txtPassword.SetTabIndex(0);
  cmdCancel.SetTabIndex(1);
  cmdOK.SetTabIndex(2);
  tmrtimeout.SetInterval(10000);
  tmrtimeout.SetEnabled(false);

  cmdOK.onClick = [this] {
    auto& s = Saver();
    s.giPassResult = CalcPassnum(txtPassword.Text()) == s.glPassnum ? PassCorrect : PassWrong;
    Unload();
  };
  cmdCancel.onClick = [this] {
    Saver().giPassResult = PassCancelled;
    Unload();
  };
  // Typing does not hold the prompt open: the count runs from the caller's start.
  tmrtimeout.onTimer = [this] { Unload(); };
}

void FrmEnterPass::OnLoad() {
  SetTwipsPerPixel();
  // The bar goes before anything is drawn: the persistent image covers only
  // the client area, which grows when the caption bar goes.
  SetCaption("");
  TileBackground(*this, Prog().frmBitmap->imgBackgroundTile, -1);
  BevelRect(*this, 3770, 170, 1100, 1745, -0.9);
  // Set on each load, so the focus goes to the box only on the first activation after that load.
  mbFirstActivate = kTrue;
  CenterForm(*this);
  Saver().giPassResult = PassPending;
  MakeTopmostInSaver(*this);
}

void FrmEnterPass::OnActivate() {
  if (!mbFirstActivate) return;
  mbFirstActivate = kFalse;
  txtPassword.SetFocus();
}

void FrmEnterPass::OnUnload(int& /*cancel*/) {
  auto& s = Saver();
  if (s.giPassResult == PassPending) s.giPassResult = PassCancelled;
  // Clearing the box keeps a typed password from remaining for the next showing.
  txtPassword.SetText("");
}

}  // namespace kv
