#pragma once
// The password steps that both ways of ending the saver share (the saver
// window's and the splash screen's).

#include <cstdint>

#include "platform/forms/forms.h"

namespace kv {

// True while the prompt or the notice is open: an ending asked for then
// returns at once, so prompts never nest.
bool PasswordOpen();
// Shows the prompt modally with its time-out running; returns giPassResult.
// A close request meanwhile ends the program (QuitSaver).
int16_t AskForPassword();
// Puts form back on top while the saver runs topmost.
void PutBackOnTop(forms::Form& form);
// After a wrong password: form back on top, the notice, and the next mouse
// event ignored. A close request meanwhile ends the program.
void ResumeAfterWrongPassword(forms::Form& form);

}  // namespace kv
