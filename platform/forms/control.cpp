/*
 * Implements what every control shares: its registration with its container and form, its
 * geometry, its visibility and focus rules, and the default hooks that kinds override. Geometry is
 * stored in twips as doubles whatever the container's ScaleMode. Getters convert twips to pixels
 * and then to the container's scale, and Move converts back, so each single-property setter ends
 * up in Move. Move invalidates the old area, stores the new values, calls Resized and
 * TextMetricsChanged, then invalidates the new area. The focused control is remembered per form
 * through Access::Focus and moved by the runtime; hiding or disabling the focused control passes
 * the focus on.
 */
#include "platform/forms/control.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/container.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime_state.h"
#include "platform/runtime/errors.h"

namespace kv::forms {

using detail::Access;
using detail::Rt;

namespace {
// Rounds twips to the nearest pixel: 22 twips is 1.47 and gives 1, 23 twips is 1.53 and gives 2.
int Px(double twips) { return static_cast<int>(std::nearbyint(twips / kTwipsPerPixel)); }
}  // namespace

// Being pushed last puts the control at the front of its container's z-order. Its sequence number
// comes from the form's counter and also becomes its first TabIndex, so construction order is the
// default tab order.
Control::Control(Container& parent, bool focusable)
    : parent_(&parent), focusable_(focusable), tabStop_(focusable) {
  parent.children_.push_back(this);
  Form& form = parent.OwnerForm();
  Access::AllControls(form).push_back(this);
  creationSeq_ = Access::NextSeq(form);
  tabIndex_ = creationSeq_;
}

// Invalidates first, while the control still knows its area. It then removes itself from both
// lists and clears the form's focus and the runtime's mouse capture when they point here, so
// neither keeps a pointer to a destroyed control.
Control::~Control() {
  Invalidate();
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  Form& form = parent_->OwnerForm();
  auto& all = Access::AllControls(form);
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  if (Access::Focus(form) == this) Access::Focus(form) = nullptr;
  if (detail::RuntimeState* rt = detail::Current()) {
    if (rt->captureControl == this) {
      rt->captureControl = nullptr;
      rt->captureForm = nullptr;
    }
  }
}

Form& Control::ParentForm() const { return parent_->OwnerForm(); }

// The division here is in double and is not rounded, unlike Px: 22 twips reads as 1.467 pixels,
// which is about 22 again in twips scale.
float Control::Left() const { return parent_->FromPixels(static_cast<float>(left_ / kTwipsPerPixel)); }
float Control::Top() const { return parent_->FromPixels(static_cast<float>(top_ / kTwipsPerPixel)); }
float Control::Width() const { return parent_->FromPixels(static_cast<float>(width_ / kTwipsPerPixel)); }
float Control::Height() const {
  return parent_->FromPixels(static_cast<float>(height_ / kTwipsPerPixel));
}

// A width or height of zero is accepted. In pixel scale, Move(10, 20, 100, 30) stores 150, 300,
// 1500 and 450 twips.
void Control::Move(float left, float top, float width, float height) {
  if (width < 0 || height < 0) rt::Raise(rt::kErrInvalidProperty);
  Invalidate();
  left_ = parent_->ToPixels(left) * kTwipsPerPixel;
  top_ = parent_->ToPixels(top) * kTwipsPerPixel;
  width_ = parent_->ToPixels(width) * kTwipsPerPixel;
  height_ = parent_->ToPixels(height) * kTwipsPerPixel;
  Resized();
  TextMetricsChanged();
  Invalidate();
}

// Each of these rereads the other values through the getters and passes them back through Move,
// which is exact up to float precision because the getters do not round.
void Control::Move(float left, float top) { Move(left, top, Width(), Height()); }
void Control::SetLeft(float v) { Move(v, Top(), Width(), Height()); }
void Control::SetTop(float v) { Move(Left(), v, Width(), Height()); }
void Control::SetWidth(float v) { Move(Left(), Top(), v, Height()); }
void Control::SetHeight(float v) { Move(Left(), Top(), Width(), v); }

int Control::PixelWidth() const { return Px(width_); }
int Control::PixelHeight() const { return Px(height_); }

// An unchanged pixel size returns without repainting or calling Resized. Unlike Move, this skips
// TextMetricsChanged.
void Control::SetPixelSize(int w, int h) {
  if (w == PixelWidth() && h == PixelHeight()) return;
  Invalidate();
  width_ = static_cast<double>(w) * kTwipsPerPixel;
  height_ = static_cast<double>(h) * kTwipsPerPixel;
  Resized();
  Invalidate();
}

// The width comes from the rounded edges, not from rounding width_: with left 22 and width 22
// twips, x is 1 and the right edge Px(44) is 3, so the width is 2 although Px(22) alone is 1.
gdi::Rect Control::RectInParentPixels() const {
  int x = Px(left_), y = Px(top_);
  return {x, y, Px(left_ + width_) - x, Px(top_ + height_) - y};
}

void Control::InvalidateRect(const gdi::Rect& r) { parent_->InvalidateClient(r); }
void Control::Invalidate() { InvalidateRect(RectInParentPixels()); }
void Control::Refresh() { Invalidate(); }

// A control that loses the means to hold the focus hands it on, as the
// keyboard would otherwise have nowhere to go.
static void GiveUpFocus(Control& c) {
  // This acts only when the control holds its form's focus and can no longer take it, and only
  // when a runtime is current; MoveFocus is then called with no target control.
  Form& form = c.ParentForm();
  if (Access::Focus(form) != &c || Access::CanTakeFocus(c)) return;
  if (detail::Current() != nullptr) Rt().MoveFocus(&form, nullptr);
}

// Setting the same value does nothing; the focus is handed on only when the control is hidden.
void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Invalidate();
  if (!visible) GiveUpFocus(*this);
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Invalidate();
  if (!enabled) GiveUpFocus(*this);
}

void Control::SetTabIndex(int index) {
  if (index < 0) rt::Raise(rt::kErrInvalidProperty);
  tabIndex_ = index;
}

// A control remembered as its form's focus reports false while that form is not the active window.
bool Control::HasFocus() const {
  Form& form = ParentForm();
  return Access::Focus(form) == this && detail::Current() != nullptr && Rt().Active() == &form;
}

// A control that cannot take the focus returns silently. When its form is shown but inactive, the
// control is recorded as the form's focus before the form is activated, so activation lands on it;
// in every other case MoveFocus does the work.
void Control::SetFocus() {
  if (!Access::CanTakeFocus(*this)) return;
  Form& form = ParentForm();
  auto& rt = Rt();
  if (form.Visible() && rt.Active() != &form && rt.AcceptsInput(&form)) {
    Access::Focus(form) = this;
    rt.BringToFront(&form);
    rt.Activate(&form);
    return;
  }
  rt.MoveFocus(&form, this);
}

// Removing the control first keeps it from appearing twice. Position 0 puts it at the end of the
// list (the front); any other value puts it at the start (the back).
void Control::ZOrder(int position) {
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  if (position == 0) {
    siblings.push_back(this);
  } else {
    siblings.insert(siblings.begin(), this);
  }
  Invalidate();
}

// The default hooks do nothing. KeyDownAction returns false to report the key unused, and
// FocusChanged only repaints.
void Control::MouseDownAction(int, int, int) {}
void Control::MouseMoveAction(int, int, int) {}
void Control::MouseUpAction(int, int, int, bool) {}
bool Control::KeyDownAction(int, int) { return false; }
void Control::KeyUpAction(int, int) {}
void Control::TextAction(int) {}
void Control::FocusChanged() { Invalidate(); }
// This is the size of one pixel in the container's scale: 15 in twips, 1 in pixels.
float Control::MouseScale() const { return parent_->FromPixels(1.0f); }

void Control::Raise(const std::function<void()>& handler) {
  if (!handler) return;
  Rt().Dispatch(&ParentForm(), handler);
}

const gdi::Font& Control::EffectiveFont() const { return font_ ? *font_ : parent_->Font(); }

// Walks up through containers that are themselves controls, such as a PictureBox. It returns true
// at the first container that is not a control, and false as soon as any control on the way is
// disabled or hidden.
bool Control::ParentChainEnabled() const {
  for (Container* c = parent_;;) {
    auto* asControl = dynamic_cast<Control*>(c);
    if (asControl == nullptr) return true;
    if (!asControl->enabled_ || !asControl->visible_) return false;
    c = asControl->parent_;
  }
}

bool detail::Access::CanTakeFocus(const Control& c) {
  return c.focusable_ && c.visible_ && c.enabled_ && c.ParentChainEnabled();
}

// --- TextControl ---------------------------------------------------------------

TextControl::TextControl(Container& parent, bool focusable, uint32_t backColor,
                         uint32_t foreColor)
    : Control(parent, focusable), foreColor_(foreColor), backColor_(backColor) {}

void TextControl::SetFont(const gdi::Font& font) {
  font_ = font;
  TextMetricsChanged();
  Invalidate();
}
// Starts from Font(), which is the container's font when none is set, so changing the size stores
// a full copy and later font changes of the container no longer reach this control.
void TextControl::SetFontSize(double points) {
  gdi::Font f = Font();
  f.points = points;
  SetFont(f);
}
void TextControl::SetFontBold(bool bold) {
  gdi::Font f = Font();
  f.bold = bold;
  SetFont(f);
}
// Colours only repaint; the control's size and text metrics are left alone.
void TextControl::SetForeColor(uint32_t colour) {
  foreColor_ = colour;
  Invalidate();
}
void TextControl::SetBackColor(uint32_t colour) {
  backColor_ = colour;
  Invalidate();
}

}  // namespace kv::forms
