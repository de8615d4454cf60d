/*
 * Places a form in the middle of the screen, keeping its size.
 */
#include "dialogdraw/dialog_draw.h"
#include "engine/procs.h"

namespace kv {

void CenterForm(forms::Form& form) {
  SetLastProc("CenterForm");
  auto& screen = forms::Screen();
  // Each offset is half the leftover space; a form larger than the screen gets a negative one.
  form.Move((screen.Width() - form.Width()) / 2, (screen.Height() - form.Height()) / 2);
}

}  // namespace kv
