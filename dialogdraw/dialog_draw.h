#pragma once
// Drawing routines the dialogs use while they load.

#include "platform/forms/forms.h"

namespace kv {

// Puts the form in the middle of the screen (twips, halves kept).
void CenterForm(forms::Form& form);

}  // namespace kv
