/*
 * Runs the change-password dialog. OnLoad enables the old-password box when a password number is
 * stored and the new ones otherwise; typing an old password enables the new boxes. OK first checks
 * the old password's number against glPassnum, then that both new entries match, and only then
 * stores the new number, writing it to the settings if it differs from glSavedPassnum. Closing
 * clears all three boxes.
 */
#include "password/frm_password.h"

#include "dialogdraw/dialog_draw.h"
#include "engine/frm_bitmap.h"
#include "engine/program.h"
#include "engine/reports.h"
#include "password/calc_passnum.h"
#include "password/dialog_look.h"
#include "platform/settings/settings.h"
#include "setup/frm_setup.h"

namespace kv {
namespace {

constexpr const char* kTitle = "Change Password";
constexpr const char* kOldWrong =
    "The Old Password is not correct.\r\rCheck your screen saver password, and try again.";
constexpr const char* kNoMatch =
    "The Password for New Password and Retype New\rPassword do not match.\r\rTry again.";
constexpr int kStopOk = forms::kMsgCritical | forms::kMsgOkOnly;

// Selecting the whole text on entry lets typing replace it.
void SelectAllOnFocus(forms::TextBox& box) {
  // The handler lives in the box it captures, so the reference stays valid as long as the handler
  // can run.
  box.onGotFocus = [&box] {
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
  };
}

}  // namespace

using namespace dialog_look;

FrmPassword::FrmPassword() {
  SetCaption(kTitle);
  SetBorderStyle(forms::kBorderFixedDialog);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  SetAutoRedraw(true);
  SetFont(gdi::Font{"MS Sans Serif", 8.25, true});
  // Below the caption bar the buttons need the full designed height.
  SizeClientArea(*this, 4755, 2085);

  WhiteLabel(lblOld, "Old Password:", 120, 180, 1635, 195);
  WhiteLabel(lblNew, "New Password:", 120, 660, 1695, 195);
  WhiteLabel(lblRetype, "Retype New Password:", 120, 1140, 1995, 195);
  PasswordBox(txtOld, 2160, 120, 2415, 315);
  PasswordBox(txtNew, 2160, 600, 2415, 315);
  PasswordBox(txtRetype, 2160, 1080, 2415, 315);
  Button(cmdOK, "OK", 120, 1560, 1215, 375);
  cmdOK.SetDefault(true);
  Button(cmdCancel, "Cancel", 3360, 1560, 1215, 375);
  cmdCancel.SetCancel(true);
  int index = 0;
  for (forms::Control* c : std::initializer_list<forms::Control*>{
           &txtOld, &txtNew, &txtRetype, &cmdOK, &cmdCancel})
    c->SetTabIndex(index++);

  txtOld.onChange = [this] { EnableNew(!txtOld.Text().empty()); };
  for (forms::TextBox* box : {&txtOld, &txtNew, &txtRetype}) SelectAllOnFocus(*box);
  cmdOK.onClick = [this] { OkClick(); };
  cmdCancel.onClick = [this] { Unload(); };
}

void FrmPassword::OnLoad() {
  SetTwipsPerPixel();
  TileBackground(*this, Prog().frmBitmap->imgBackgroundTile, -1);
  CenterForm(*this);
  // The number is 0 only for empty text, so 0 here means no password is set.
  const bool passwordSet = Saver().glPassnum > 0;
  EnableOld(passwordSet);
  EnableNew(!passwordSet);
}

void FrmPassword::OnUnload(int& /*cancel*/) {
  for (forms::TextBox* box : {&txtOld, &txtNew, &txtRetype}) box->SetText("");
}

void FrmPassword::EnableOld(bool on) {
  lblOld.SetEnabled(on);
  txtOld.SetEnabled(on);
}

void FrmPassword::EnableNew(bool on) {
  lblNew.SetEnabled(on);
  txtNew.SetEnabled(on);
  lblRetype.SetEnabled(on);
  txtRetype.SetEnabled(on);
}

void FrmPassword::OkClick() {
  auto& s = Saver();
  // An empty old box gives 0, which matches a glPassnum of 0 when no password is set.
  if (s.glPassnum != CalcPassnum(txtOld.Text())) {
    forms::MsgBox(kOldWrong, kStopOk, kTitle);
    txtNew.SetText("");
    txtRetype.SetText("");
    txtOld.SetFocus();
    return;
  }
  // Texts are compared, not numbers, so two entries that share a number still count as different.
  if (txtNew.Text() != txtRetype.Text()) {
    forms::MsgBox(kNoMatch, kStopOk, kTitle);
    txtNew.SetText("");
    txtRetype.SetText("");
    txtNew.SetFocus();
    return;
  }
  s.glPassnum = CalcPassnum(txtNew.Text());
  // Writing only on a change avoids a settings write when the same password is entered again.
  if (s.glPassnum != s.glSavedPassnum) {
    s.glSavedPassnum = s.glPassnum;
    // Whoever reads the number can open the saver.
    settings::SaveSecretSetting(kSettingsApp, kSettingsSection, "Password", std::to_string(s.glPassnum));
  }
  Unload();
  // Focus goes back to the setup dialog's OK button once this dialog has closed.
  Prog().frmSetup->cmdOK.SetFocus();
}

}  // namespace kv
