#include "password/password_flow.h"

#include "engine/procs.h"
#include "engine/program.h"
#include "password/frm_enter_pass.h"
#include "password/frm_wrong_pass.h"
#include "password/pass_result.h"

namespace kv {

namespace {

// Marks the prompt or the notice as open for as long as it lives.
class PasswordOpenScope {
 public:
  PasswordOpenScope() : was_(Saver().gbPasswordOpen) { Saver().gbPasswordOpen = kTrue; }
  ~PasswordOpenScope() { Saver().gbPasswordOpen = was_; }
  PasswordOpenScope(const PasswordOpenScope&) = delete;
  PasswordOpenScope& operator=(const PasswordOpenScope&) = delete;

 private:
  int16_t was_;
};

// The saver window was asked to close while we waited: end now.
void QuitIfCloseRequested() {
  if (Saver().gbUnloadRequested) QuitSaver(0);
}

}  // namespace

bool PasswordOpen() { return Saver().gbPasswordOpen != 0; }

int16_t AskForPassword() {
  auto& s = Saver();
  auto& p = Prog();
  PasswordOpenScope open;
  s.giPassResult = PassPending;
  p.frmEnterPass->tmrtimeout.SetEnabled(true);
  p.frmEnterPass->Show(forms::kModal);
  QuitIfCloseRequested();
  return s.giPassResult;
}

void PutBackOnTop(forms::Form& form) {
  if (Saver().gbTopMost)
    os::SetWindowPos(form.hWnd(), os::HWND_TOPMOST, 0, 0, 0, 0, os::SWP_NOMOVE | os::SWP_NOSIZE);
}

void ResumeAfterWrongPassword(forms::Form& form) {
  auto& s = Saver();
  PasswordOpenScope open;
  PutBackOnTop(form);
  UpdatePrimary();
  forms::DoEvents();
  QuitIfCloseRequested();
  Prog().frmWrongPass->Show(forms::kModal);
  QuitIfCloseRequested();
  s.gbIgnoreMouse = kTrue;
  UpdatePrimary();
  forms::DoEvents();
  QuitIfCloseRequested();
  HideMouse();
  // A mouse event handled during the yield may have used up the first one.
  s.gbIgnoreMouse = kTrue;
}

}  // namespace kv
