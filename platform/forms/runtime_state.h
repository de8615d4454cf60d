#pragma once
// Internal: the state of the one forms runtime and the private access the
// runtime's own units share. Not for the program.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/ddraw/screen_target.h"
#include "platform/forms/caption_locks.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/form_slot.h"
#include "platform/forms/monitor_covers.h"
#include "platform/forms/timer.h"

namespace kv::forms {
class TextBox;
}

namespace kv::forms::detail {

// Keeps a form alive (not destroyed by collection) while code uses it.
class BusyGuard {
 public:
  explicit BusyGuard(Form* form);
  ~BusyGuard();
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  Form* form_;
};

class RuntimeState : public dd::ScreenTarget {
 public:
  explicit RuntimeState(backend::Backend* backend);
  ~RuntimeState() override;

  backend::Backend& Backend() { return *backend_; }

  // --- clock: the backend's 32-bit clock extended to 64 bits ---
  uint64_t Now();

  // --- forms ---
  int32_t Register(Form* form);    // returns its hwnd
  void Unregister(Form* form);     // the window is gone
  void Adopt(std::unique_ptr<Form> form);
  void Collect();                  // destroys unloaded forms that are not busy
  Form* FindByHwnd(int32_t hwnd) const;
  Form* FindByCaption(const std::string& caption) const;
  const std::vector<Form*>& ZOrder() const { return zorder_; }
  void BringToFront(Form* form);
  void WindowsChanged() { windowsChanged_ = true; }
  void FormHidden(Form* form);
  void Activate(Form* form);
  Form* Active() const { return active_; }
  Form* ModalTop() const { return modal_.empty() ? nullptr : modal_.back(); }
  void PushModal(Form* form) { modal_.push_back(form); }
  void PopModal(Form* form);
  // The form that takes input now: the modal top, or any form when none.
  bool AcceptsInput(const Form* form) const;
  Form* FullscreenForm() const;
  // Focus inside a form (events when the form is active).
  void MoveFocus(Form* form, Control* to);

  // --- events ---
  void Dispatch(Form* form, const std::function<void()>& handler);
  void DoEvents();
  // One pass of a modal loop: yield, then, unless done() holds by then, wait
  // for input or the next timer. Returns done().
  bool PumpWait(const std::function<bool()>& done);
  void RouteInput(const backend::InputEvent& event);

  // --- timers ---
  void AddTimer(Timer* timer) { timers_.push_back(timer); }
  void RemoveTimer(Timer* timer);
  void StopTimersOf(Form* form);
  void RunDueTimers();
  uint32_t MsUntilNextTimer();

  // --- screen ---
  void Flush();    // compose damaged windows, tell the backend what changed
  void Present();  // Flush, then backend Present

  // dd::ScreenTarget
  int ScreenWidth() override;
  int ScreenHeight() override;
  gdi::Image* WindowImage(int32_t hwnd, int* screenX, int* screenY) override;
  void WindowChanged(int32_t hwnd, int x, int y, int w, int h) override;
  uint64_t WindowVersion(int32_t hwnd) override;

  // --- memory of client images ---
  // Pixels for an image of count pixels, their values unspecified: the
  // memory of an image that went away when there is one large enough, so a
  // dialog shown again and again does not ask for a fresh block each time.
  std::vector<gdi::Pixel> TakePixels(size_t count);
  void KeepPixels(std::vector<gdi::Pixel>&& pixels);

  // --- pointer, saver flag, capture, shift ---
  int cursorCount = 0;
  bool saverRunning = false;
  int mousePointer = 0;
  int shiftState = 0;
  Form* captureForm = nullptr;
  Control* captureControl = nullptr;  // null: the form itself
  CaptionLocks locks;
  uint64_t timerSerial = 0;

 private:
  void RouteKeyDown(int vk);
  void RouteKeyUp(int vk);
  void RouteText(const std::string& text);
  void RouteMouse(const backend::InputEvent& event);
  void RouteClose(int32_t hwnd);
  void CloseEveryWindow();
  Form* CloseTarget(int32_t hwnd) const;
  Form* KeyTarget() const;
  TextBox* TextTarget(Form** form) const;
  // The window under a screen pixel; *overCover when it is a cover of the
  // full-screen window's, which takes the input there.
  Form* WindowAt(int x, int y, bool* overCover) const;
  // Follows the monitors; true when the covers changed.
  bool UpdateCovers();
  void DialogKey(Form* form, int keyCode, int shift);
  void TabFocus(Form* form, bool backwards);

  backend::Backend* backend_;
  uint32_t lastMs_ = 0;
  uint64_t extendedMs_ = 0;
  int32_t nextHwnd_ = 0x1000;
  std::vector<Form*> zorder_;  // loaded forms, front first: message boxes, topmost ones, the rest
  std::vector<std::unique_ptr<Form>> owned_;
  std::vector<Form*> modal_;
  std::vector<Timer*> timers_;
  Form* active_ = nullptr;
  bool windowsChanged_ = true;
  int32_t lastFocusSent_ = -1;
  std::vector<backend::Monitor> monitors_, monitorsNow_;
  std::optional<gdi::Rect> coversFor_;  // the full-screen window the covers were made around
  MonitorCovers covers_;
  // Where the characters of the key that went down last go, until its release.
  struct KeyText {
    bool pending = false;
    int32_t hwnd = 0;
    Control* focus = nullptr;
  } keyText_;
  // The session asked the program to close before any window could take
  // the request; the first yield with a window on the screen delivers it.
  bool closeKept_ = false;
  std::vector<std::vector<gdi::Pixel>> spare_;  // kept image memory, a few blocks at most
};

// The runtime in force; Rt() aborts with a message when there is none.
RuntimeState* Current();
RuntimeState& Rt();

// An image of w x h filled with fill, in memory an image that went left
// behind when there is some: a fresh block costs page faults every time.
gdi::Image SpareImage(int w, int h, gdi::Pixel fill);

// Private members of the public classes, for the runtime's units.
struct Access {
  static bool& Loaded(Form& f) { return f.loaded_; }
  static bool& Unloading(Form& f) { return f.unloading_; }
  static int& Busy(Form& f) { return f.busy_; }
  static bool& Owned(Form& f) { return f.owned_; }
  static bool& VisibleFlag(Form& f) { return f.visible_; }
  static bool& TopmostFlag(Form& f) { return f.topmost_; }
  static bool& MessageBoxFlag(Form& f) { return f.messageBox_; }
  static int32_t& Hwnd(Form& f) { return f.hwnd_; }
  static Control*& Focus(Form& f) { return f.focus_; }
  static FormSlotBase*& Slot(Form& f) { return f.slot_; }
  static std::vector<Control*>& AllControls(Form& f) { return f.allControls_; }
  static int NextSeq(Form& f) { return f.nextSeq_++; }
  static gdi::Rect& Outer(Form& f) { return f.outer_; }
  static int& Border(Form& f) { return f.border_; }
  static int& CaptionHeight(Form& f) { return f.captionHeight_; }
  static gdi::Image& Window(Form& f) { return f.window_; }
  static gdi::DirtyRects& Damage(Form& f) { return f.damage_; }
  static bool& Passthrough(Form& f) { return f.passthrough_; }
  // The client image, for the runtime's own reading and the control
  // library's copies (which report what they change).
  static gdi::Image& Image(Container& c) { return c.WholeImage(); }
  static uint64_t& ImageVersion(Container& c) { return c.imageVersion_; }
  static bool& FrameDirty(Form& f) { return f.frameDirty_; }
  static std::function<void()>& BeforeModalLoop(Form& f) { return f.beforeModalLoop_; }
  static void AddDamage(Form& f, const gdi::Rect& r) { f.AddDamage(r); }
  static void KeepUntilShown(Form& f, const Container* on, std::function<void()> draw) {
    f.KeepUntilShown(on, std::move(draw));
  }
  static void Relayout(Form& f) { f.Relayout(); }
  static void UnloadWith(Form& f, int mode) { f.UnloadWith(mode); }
  static void TextMetricsChanged(Control& c) { c.TextMetricsChanged(); }
  static void InvalidateClient(Container& c, const gdi::Rect& r) { c.InvalidateClient(r); }

  static bool CanTakeFocus(const Control& c);
  static int Seq(const Control& c) { return c.creationSeq_; }
  static void Paint(Control& c, gdi::Image& canvas) { c.Paint(canvas); }
  static Container* AsContainer(Control& c) { return c.AsContainer(); }
  static gdi::Rect RectInParent(const Control& c) { return c.RectInParentPixels(); }
  static gdi::Rect ClientRect(const Container& c) { return c.ClientRectInWindow(); }
  static float MouseScale(const Control& c) { return c.MouseScale(); }
  static void MouseDown(Control& c, int b, int x, int y) { c.MouseDownAction(b, x, y); }
  static void MouseMove(Control& c, int b, int x, int y) { c.MouseMoveAction(b, x, y); }
  static void MouseUp(Control& c, int b, int x, int y, bool in) { c.MouseUpAction(b, x, y, in); }
  static bool KeyDown(Control& c, int k, int s) { return c.KeyDownAction(k, s); }
  static void KeyUp(Control& c, int k, int s) { c.KeyUpAction(k, s); }
  static void Text(Control& c, int ch) { c.TextAction(ch); }
  static void FocusChanged(Control& c) { c.FocusChanged(); }
  static bool ParentChainEnabled(const Control& c) { return c.ParentChainEnabled(); }
  static void Invalidate(Control& c) { c.Invalidate(); }

  static uint64_t& Due(Timer& t) { return t.due_; }
  static bool& Firing(Timer& t) { return t.firing_; }
  static uint64_t& Serial(Timer& t) { return t.serial_; }
  static Form*& TimerForm(Timer& t) { return t.form_; }

  static void DetachSlot(FormSlotBase& s) { s.Detach(); }
  static void SetSlot(FormSlotBase& s, Form* f) { s.form_ = f; }
};

}  // namespace kv::forms::detail
