/*
 * Handles the push button: mouse tracking, Space presses, Default and Cancel flags, and painting.
 * ClearOthers keeps the two flags unique across the parent form's controls. Every button on the
 * form is repainted when the default or the focus changes, since the black frame depends on which
 * button has focus.
 */
#include "platform/forms/command_button.h"

#include "platform/forms/classic_look.h"
#include "platform/forms/constants.h"
#include "platform/forms/runtime_state.h"

namespace kv::forms {

using namespace detail;

CommandButton::CommandButton(Container& parent)
    : TextControl(parent, true, kColourButtonFace, kColourButtonText) {}

void CommandButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

// One Default and one Cancel button per form.
static void ClearOthers(CommandButton& self, bool isDefault) {
  // Others are cleared through their setters with false, so ClearOthers runs only for the button
  // being set.
  for (Control* c : Access::AllControls(self.ParentForm())) {
    auto* b = dynamic_cast<CommandButton*>(c);
    if (b == nullptr || b == &self) continue;
    if (isDefault && b->Default()) b->SetDefault(false);
    if (!isDefault && b->Cancel()) b->SetCancel(false);
  }
}

void CommandButton::SetDefault(bool on) {
  if (on) ClearOthers(*this, true);
  default_ = on;
  // All buttons repaint, because the frame may move from one to another.
  for (Control* c : Access::AllControls(ParentForm())) {
    if (dynamic_cast<CommandButton*>(c) != nullptr) Access::Invalidate(*c);
  }
}

void CommandButton::SetCancel(bool on) {
  if (on) ClearOthers(*this, false);
  cancel_ = on;
}

void CommandButton::Press() { Raise(onClick); }

void CommandButton::Paint(gdi::Image& canvas) {
  gdi::Rect r{0, 0, canvas.width, canvas.height};
  gdi::FillRect(canvas, r, gdi::ColourPixel(backColor_));
  // The button Enter would press wears the black frame.
  Control* focus = Access::Focus(ParentForm());
  // When focus is on a button that can take it, that button gets the frame instead of the Default
  // one.
  bool focusOnButton = focus != nullptr && dynamic_cast<CommandButton*>(focus) != nullptr &&
                       Access::CanTakeFocus(*focus);
  // A framed button's raised box shrinks by one pixel on each side.
  bool framed = HasFocus() || (default_ && !focusOnButton);
  if (framed) {
    Edge(canvas, r, kDarkShadow, kDarkShadow);
    r = {1, 1, r.w - 2, r.h - 2};
  }
  RaisedBox(canvas, r, pressed_);
  bool enabled = Enabled() && ParentChainEnabled();
  gdi::TextSize size = gdi::MeasureText(Font(), caption_);
  int shift = pressed_ ? 1 : 0;
  // The text is centred, and moves one pixel down-right while pressed.
  int tx = (canvas.width - size.w) / 2 + shift, ty = (canvas.height - size.h) / 2 + shift;
  Text(canvas, tx, ty, Font(), caption_, gdi::ResolveColour(foreColor_), enabled,
       {r.x + 2, r.y + 2, r.w - 4, r.h - 4});
  if (HasFocus()) FocusRect(canvas, {r.x + 3, r.y + 3, r.w - 6, r.h - 6});
}

void CommandButton::MouseDownAction(int button, int, int) {
  if (button != kLeftButton) return;
  tracking_ = true;
  pressed_ = true;
  Invalidate();
}

void CommandButton::MouseMoveAction(int buttons, int x, int y) {
  // Follows the mouse only while the left button is down and the press began on this button.
  if (!tracking_ || (buttons & kLeftButton) == 0) return;
  bool inside = x >= 0 && y >= 0 && x < PixelWidth() && y < PixelHeight();
  // Dragging off pops the button out and dragging back presses it again; it repaints only on a
  // change.
  if (inside != pressed_) {
    pressed_ = inside;
    Invalidate();
  }
}

void CommandButton::MouseUpAction(int button, int, int, bool inside) {
  if (button != kLeftButton || !tracking_) return;
  tracking_ = false;
  pressed_ = false;
  Invalidate();
  // Tracking ends either way, but a click happens only when the release is inside.
  if (inside) Press();
}

bool CommandButton::KeyDownAction(int keyCode, int) {
  if (keyCode != kVkSpace) return false;
  spaceDown_ = true;
  pressed_ = true;
  Invalidate();
  return true;
}

void CommandButton::KeyUpAction(int keyCode, int) {
  if (keyCode != kVkSpace || !spaceDown_) return;
  spaceDown_ = false;
  pressed_ = false;
  Invalidate();
  Press();
}

void CommandButton::FocusChanged() {
  spaceDown_ = false;
  // A mouse press in progress keeps its pushed look across a focus change.
  if (!tracking_) pressed_ = false;
  for (Control* c : Access::AllControls(ParentForm())) {
    if (dynamic_cast<CommandButton*>(c) != nullptr) Access::Invalidate(*c);
  }
}

}  // namespace kv::forms
