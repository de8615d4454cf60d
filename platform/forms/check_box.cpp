/*
 * Handles the check box's value, painting and input. A left press or Space key-down only sets
 * pressed_, which greys the box interior. The matching release calls Toggle, which flips the value
 * and raises onClick.
 */
#include "platform/forms/check_box.h"

#include "platform/forms/classic_look.h"
#include "platform/forms/constants.h"
#include "platform/runtime/errors.h"

namespace kv::forms {

using namespace detail;

CheckBox::CheckBox(Container& parent) : TextControl(parent, true, kColourButtonFace, kColourButtonText) {}

void CheckBox::SetValue(int value) {
  // An out-of-range value raises before anything changes, so value_ is kept.
  if (value < kUnchecked || value > kGrayed) rt::Raise(rt::kErrInvalidProperty);
  if (value == value_) return;
  value_ = value;
  Invalidate();
  Raise(onClick);
}

void CheckBox::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

void CheckBox::Toggle() {
  // Grey (2) toggles to 0, just as checked does.
  value_ = value_ == kUnchecked ? kChecked : kUnchecked;
  Invalidate();
  Raise(onClick);
}

void CheckBox::Paint(gdi::Image& canvas) {
  gdi::FillRect(canvas, {0, 0, canvas.width, canvas.height}, gdi::ColourPixel(backColor_));
  bool enabled = Enabled() && ParentChainEnabled();
  // The 13 x 13 box is centred vertically: a canvas 17 high puts it at y 2.
  gdi::Rect box{0, (canvas.height - 13) / 2, 13, 13};
  // The interior is face grey while pressed, disabled or grey-valued, and white otherwise.
  bool greyInside = !enabled || pressed_ || value_ == kGrayed;
  gdi::FillRect(canvas, {box.x + 2, box.y + 2, 9, 9}, greyInside ? kFace : kHighlight);
  SunkenBorder(canvas, box);
  if (value_ != kUnchecked) {
    // The mark is black only when the box is enabled and checked; grey or disabled boxes get
    // shadow grey.
    CheckMark(canvas, box.x + 3, box.y + 3, enabled && value_ == kChecked ? 0x000000 : kShadow);
  }
  if (caption_.empty()) {
    // Without a caption, the focus rectangle goes round the whole control, and only when it is
    // wider than 15.
    if (HasFocus() && canvas.width > 15) FocusRect(canvas, {0, 0, canvas.width, canvas.height});
    return;
  }
  gdi::TextSize size = gdi::MeasureText(Font(), caption_);
  // The caption starts 17 pixels in, past the 13-pixel box and a gap.
  int tx = 17, ty = (canvas.height - size.h) / 2;
  Text(canvas, tx, ty, Font(), caption_, gdi::ResolveColour(foreColor_), enabled,
       {tx, 0, canvas.width - tx, canvas.height});
  if (HasFocus()) FocusRect(canvas, {tx - 1, ty, std::min(size.w + 2, canvas.width - tx + 1), size.h});
}

void CheckBox::MouseDownAction(int button, int, int) {
  if (button != kLeftButton) return;
  pressed_ = true;
  Invalidate();
}

void CheckBox::MouseUpAction(int button, int, int, bool inside) {
  // A release with no press on this control is ignored; releasing outside clears the press without
  // toggling.
  if (button != kLeftButton || !pressed_) return;
  pressed_ = false;
  Invalidate();
  if (inside) Toggle();
}

bool CheckBox::KeyDownAction(int keyCode, int) {
  if (keyCode != kVkSpace) return false;
  spaceDown_ = true;
  pressed_ = true;
  Invalidate();
  return true;
}

void CheckBox::KeyUpAction(int keyCode, int) {
  if (keyCode != kVkSpace || !spaceDown_) return;
  spaceDown_ = false;
  pressed_ = false;
  // Toggles only if the Space key-down was seen while this control had focus.
  Toggle();
}

void CheckBox::FocusChanged() {
  // A focus change cancels a pending press, so a later key-up does not toggle.
  spaceDown_ = false;
  pressed_ = false;
  Invalidate();
}

}  // namespace kv::forms
