#include "password/password_flow.h"

#include "engine/procs.h"
#include "engine/program.h"
#include "password/frm_enter_pass.h"
#include "password/frm_wrong_pass.h"
#include "password/pass_result.h"

namespace kv {

int16_t AskForPassword() {
  auto& s = Saver();
  auto& p = Prog();
  s.giPassResult = PassPending;
  p.frmEnterPass->tmrtimeout.SetEnabled(true);
  p.frmEnterPass->Show(forms::kModal);
  return s.giPassResult;
}

void PutBackOnTop(forms::Form& form) {
  if (Saver().gbTopMost)
    os::SetWindowPos(form.hWnd(), os::HWND_TOPMOST, 0, 0, 0, 0, os::SWP_NOMOVE | os::SWP_NOSIZE);
}

void ResumeAfterWrongPassword(forms::Form& form) {
  auto& s = Saver();
  PutBackOnTop(form);
  UpdatePrimary();
  forms::DoEvents();
  Prog().frmWrongPass->Show(forms::kModal);
  s.gbIgnoreMouse = kTrue;
  UpdatePrimary();
  forms::DoEvents();
  HideMouse();
  // A mouse event handled during the yield may have used up the first one.
  s.gbIgnoreMouse = kTrue;
}

}  // namespace kv
