#pragma once
// Message boxes: a top-level window captioned with the title (so that a
// caption lookup finds it while it is open), the text (a carriage return
// "\r" starts a new line; long lines wrap), an OK button, and a red stop icon
// for the critical style. Style bits: 16 critical icon, 4096 system-modal
// (topmost); other button and icon codes show OK alone. The backend hears
// MessageBoxOpened when it opens. It runs a modal loop until OK (Enter, Esc,
// Space, a click on OK, or a close request); timers keep firing meanwhile.

#include <string>

namespace kv::forms {

// Returns 1 (OK).
int MsgBox(const std::string& text, int style = 0, const std::string& title = "");

}  // namespace kv::forms
