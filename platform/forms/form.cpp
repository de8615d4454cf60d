/*
 * Implements the life of a top-level form: it registers with the runtime, lays out its frame and
 * client area, shows and hides (including the modal wait), and unloads through the QueryUnload and
 * Unload events. It also implements FormSlotBase, which hands a new form to the runtime and raises
 * its Load. Property setters store their value and call Relayout, which recomputes the geometry
 * and resizes the client image through Container::ResizeClient. While the form is loaded its
 * caption is held in rt.locks; SetCaption, FinishUnload and the destructor release it.
 */
#include "platform/forms/form.h"

#include "platform/forms/control.h"
#include "platform/forms/form_slot.h"
#include "platform/forms/runtime_state.h"
#include "platform/forms/window_paint.h"
#include "platform/runtime/errors.h"

namespace kv::forms {

using detail::Access;
using detail::BusyGuard;
using detail::Rt;

// The form registers to get its window handle, then lays out so that the client image has a size
// before any property is set.
Form::Form() {
  hwnd_ = Rt().Register(this);
  Relayout();
}

// Detaching the slot keeps it from pointing at a destroyed form.
Form::~Form() {
  if (detail::RuntimeState* rt = detail::Current()) {
    if (loaded_) rt->locks.Drop(caption_);
    rt->Unregister(this);
    rt->KeepPixels(std::move(window_.pixels));
  }
  if (slot_ != nullptr) Access::DetachSlot(*slot_);
}

// WindowsChanged is raised only when the outer rectangle moved or changed size, but the frame is
// always marked for redrawing.
void Form::Relayout() {
  auto& rt = Rt();
  detail::FormGeometry g = detail::ComputeGeometry(*this, rt.ScreenWidth(), rt.ScreenHeight());
  if (g.outer.x != outer_.x || g.outer.y != outer_.y || g.outer.w != outer_.w ||
      g.outer.h != outer_.h) {
    rt.WindowsChanged();
  }
  outer_ = g.outer;
  border_ = g.border;
  captionHeight_ = g.caption;
  frameDirty_ = true;
  ResizeClient(g.client.w, g.client.h);
}

gdi::Rect Form::ClientRectInWindow() const {
  return {border_, border_ + captionHeight_, ImageWidth(), ImageHeight()};
}

void Form::AddDamage(const gdi::Rect& r) { damage_.Add(r); }
void Form::InvalidateWindow() { frameDirty_ = true; }
// This marks the whole frame for redrawing rather than adding damage rectangles.
void Form::Refresh() {
  ++Access::ImageVersion(*this);  // it may have been drawn on directly
  InvalidateWindow();
}

// An unchanged caption returns early, so the lock is not dropped and taken again. While the form
// is loaded, the lock moves from the old caption to the new one.
void Form::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  auto& rt = Rt();
  if (loaded_) {
    rt.locks.Drop(caption_);
    rt.locks.Hold(caption);
  }
  caption_ = caption;
  rt.WindowsChanged();
  Relayout();
}

// The values are stored as given, with no scale conversion; ComputeGeometry interprets them.
void Form::Move(float left, float top, float width, float height) {
  if (width < 0 || height < 0) rt::Raise(rt::kErrInvalidProperty);
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Relayout();
}
void Form::Move(float left, float top) { Move(left, top, width_, height_); }
void Form::SetLeft(float v) { Move(v, top_, width_, height_); }
void Form::SetTop(float v) { Move(left_, v, width_, height_); }
void Form::SetWidth(float v) { Move(left_, top_, v, height_); }
void Form::SetHeight(float v) { Move(left_, top_, width_, v); }

void Form::SetBorderStyle(int style) {
  if (style < kBorderNone || style > kBorderFixedDialog) rt::Raise(rt::kErrInvalidProperty);
  borderStyle_ = style;
  Relayout();
}
void Form::SetControlBox(bool on) {
  controlBox_ = on;
  Relayout();
}
// The Min and Max buttons change only how the frame is drawn, not its geometry, so no Relayout is
// needed.
void Form::SetMinButton(bool on) {
  minButton_ = on;
  frameDirty_ = true;
}
void Form::SetMaxButton(bool on) {
  maxButton_ = on;
  frameDirty_ = true;
}
void Form::SetWindowState(int state) {
  if (state < kWindowNormal || state > kWindowMaximized) rt::Raise(rt::kErrInvalidProperty);
  windowState_ = state;
  Relayout();
}

void Form::SetVisible(bool visible) {
  if (visible) {
    Show();
  } else {
    Hide();
  }
}

// An unloaded form is ignored. Kept drawings run after visible_ is set and before the form is
// brought to the front and flushed, so they are on the first frame shown. A modal Show pushes the
// form and pumps events until it is hidden or unloaded. The Pop guard pops the form if an
// exception leaves the loop. Afterwards the previously active form is reactivated only when it is
// still loaded, visible and accepting input.
void Form::Show(int modal) {
  auto& rt = Rt();
  if (!loaded_) return;
  if (modal != 0 && visible_) rt::Raise(400);  // already shown: cannot become modal
  BusyGuard guard(this);
  Form* owner = rt.Active();
  BusyGuard ownerGuard(owner);
  if (!visible_) frameDirty_ = true;
  visible_ = true;
  DrawKeptDrawings();
  rt.BringToFront(this);
  if (modal == 0) {
    if (rt.AcceptsInput(this)) rt.Activate(this);
    rt.Flush();
    return;
  }
  rt.PushModal(this);
  struct Pop {
    Form* f;
    ~Pop() {
      if (auto* r = detail::Current()) r->PopModal(f);
    }
  } pop{this};
  rt.Activate(this);
  rt.Flush();
  if (beforeModalLoop_) beforeModalLoop_();
  // closed is tested before each pump and also given to PumpWait as its wait condition.
  auto closed = [this] { return !loaded_ || !visible_; };
  while (!closed() && !rt.PumpWait(closed)) {
  }
  rt.PopModal(this);
  if (owner != nullptr && owner != this && Access::Loaded(*owner) && owner->Visible() &&
      rt.AcceptsInput(owner)) {
    rt.Activate(owner);
  }
  rt.Flush();
}

// Only one drawing is kept for each container: a later one replaces the earlier one.
void Form::KeepUntilShown(const Container* drawnOn, std::function<void()> draw) {
  for (auto& [on, kept] : keptDrawings_) {
    if (on == drawnOn) {
      kept = std::move(draw);
      return;
    }
  }
  keptDrawings_.emplace_back(drawnOn, std::move(draw));
}

// The list is moved out before anything runs, and clear makes the moved-from vector certainly
// empty, so draws that keep new drawings do not touch the vector being walked.
void Form::DrawKeptDrawings() {
  auto drawings = std::move(keptDrawings_);
  keptDrawings_.clear();
  for (auto& [on, draw] : drawings) Rt().Dispatch(this, draw);
}

// Hiding leaves the form loaded; only the runtime is told and the screen flushed.
void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  auto& rt = Rt();
  rt.FormHidden(this);
  rt.Flush();
}

void Form::SetFocus() {
  auto& rt = Rt();
  if (!visible_ || !rt.AcceptsInput(this)) return;
  rt.BringToFront(this);
  rt.Activate(this);
}

void Form::Unload() { UnloadWith(kUnloadFormCode); }

// A call that arrives while the form is not loaded or is already unloading, for example from its
// own handlers, is ignored. A nonzero cancel from QueryUnload skips Unload, and a nonzero cancel
// from either handler keeps the form loaded. When a handler has already unloaded the form, nothing
// more is done.
void Form::UnloadWith(int unloadMode) {
  if (!loaded_ || unloading_) return;
  auto& rt = Rt();
  BusyGuard guard(this);
  unloading_ = true;
  int cancel = 0;
  rt.Dispatch(this, [&] { OnQueryUnload(cancel, unloadMode); });
  if (cancel == 0 && loaded_) rt.Dispatch(this, [&] { OnUnload(cancel); });
  unloading_ = false;
  if (cancel != 0 || !loaded_) return;
  FinishUnload();
}

// Timers are stopped and the runtime is told the form is hidden before its caption lock, focus,
// registration and slot are released. The form object itself is not destroyed here.
void Form::FinishUnload() {
  auto& rt = Rt();
  bool wasVisible = visible_;
  visible_ = false;
  rt.StopTimersOf(this);
  if (wasVisible) rt.FormHidden(this);
  rt.locks.Drop(caption_);
  loaded_ = false;
  focus_ = nullptr;
  rt.Unregister(this);
  hwnd_ = 0;
  if (slot_ != nullptr) {
    Access::DetachSlot(*slot_);
    slot_ = nullptr;
  }
  rt.Flush();
}

// --- FormSlotBase ------------------------------------------------------------

namespace detail {

// Clears the form's back-pointer so that the form does not refer to a destroyed slot.
FormSlotBase::~FormSlotBase() {
  if (form_ != nullptr) Access::Slot(*form_) = nullptr;
}

void FormSlotBase::Unload() {
  if (form_ != nullptr) form_->Unload();
}

// Ownership passes to the runtime, and the slot keeps only a raw pointer. Both links are made
// before OnLoad runs, so the Load handler already sees the form in its slot.
void FormSlotBase::Adopt(std::unique_ptr<Form> form) {
  Form* raw = form.get();
  auto& rt = Rt();
  rt.Adopt(std::move(form));
  form_ = raw;
  Access::Slot(*raw) = this;
  rt.Dispatch(raw, [raw] { raw->OnLoad(); });
  if (form_ == nullptr) rt::Raise(364);  // unloaded by its own Load
}

}  // namespace detail
}  // namespace kv::forms
