#pragma once
// The look the password dialogs share.

#include <cstdint>

#include "password/calc_passnum.h"
#include "platform/forms/forms.h"

namespace kv::dialog_look {

inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kLightGrey = 0xE0E0E0;  // RGB 224, 224, 224

inline void WhiteLabel(forms::Label& label, const char* caption, float left, float top,
                       float width, float height) {
  label.Move(left, top, width, height);
  label.SetCaption(caption);
  label.SetForeColor(kWhite);
  label.SetBackStyle(0);
}

inline void PasswordBox(forms::TextBox& box, float left, float top, float width, float height) {
  box.Move(left, top, width, height);
  box.SetPasswordChar("*");
  box.SetMaxLength(kv::kMaxPasswordLength);
  box.SetBackColor(kLightGrey);
}

inline void Button(forms::CommandButton& button, const char* caption, float left, float top,
                   float width, float height) {
  button.Move(left, top, width, height);
  button.SetCaption(caption);
}

// Sizes the window so that its client area (below any caption bar, inside
// the frame) is width x height twips: the designed area of the dialog.
inline void SizeClientArea(forms::Form& form, float width, float height) {
  form.Move(form.Left(), form.Top(), width, height);
  form.Move(form.Left(), form.Top(), 2 * width - form.ScaleWidth(), 2 * height - form.ScaleHeight());
}

// Makes the window topmost when the saver's windows are.
void MakeTopmostInSaver(forms::Form& form);

}  // namespace kv::dialog_look
