/*
 * Raises a form to the topmost layer, keeping its place and size, when gbTopMost is set.
 */
#include "password/dialog_look.h"

#include "engine/program.h"

namespace kv::dialog_look {

void MakeTopmostInSaver(forms::Form& form) {
  if (Saver().gbTopMost == 0) return;
  os::SetWindowPos(form.hWnd(), os::HWND_TOPMOST, 0, 0, 0, 0, os::SWP_NOMOVE | os::SWP_NOSIZE);
}

}  // namespace kv::dialog_look
