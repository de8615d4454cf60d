/*
 * Implements the one forms runtime, held in a static slot that Init fills and Shutdown clears; Rt
 * aborts if the slot is empty. The runtime keeps the top-level forms in a front-first z-order list
 * split into stacking bands. It also holds the modal stack, the active form, mouse capture, the
 * timers, a small pool of spare pixel buffers and the monitor covers. DoEvents presents, routes a
 * kept close request and polled input, runs due timers and collects unloaded owned forms between
 * steps, then presents again. Every handler runs through Dispatch. Flush composes the visible
 * forms, refreshes the covers, and sends the window list to the backend only when windows or focus
 * changed.
 */
#include "platform/forms/runtime_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/dsound/audio_device.h"
#include "platform/forms/form_slot.h"
#include "platform/forms/runtime.h"
#include "platform/forms/window_paint.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/errors.h"

namespace kv::forms {
namespace detail {
namespace {

RuntimeState*& CurrentSlot() {
  static RuntimeState* current = nullptr;
  return current;
}

}  // namespace

RuntimeState* Current() { return CurrentSlot(); }

RuntimeState& Rt() {
  RuntimeState* rt = CurrentSlot();
  if (rt == nullptr) {
    std::fprintf(stderr, "forms: used before forms::Init\n");
    std::abort();
  }
  return *rt;
}

BusyGuard::BusyGuard(Form* form) : form_(form) {
  // Collect skips any form whose busy count is nonzero, so a guard keeps a form alive across
  // handlers that unload it.
  if (form_ != nullptr) ++Access::Busy(*form_);
}

BusyGuard::~BusyGuard() {
  if (form_ != nullptr) --Access::Busy(*form_);
}

RuntimeState::RuntimeState(backend::Backend* backend) : backend_(backend) {
  locks.SetNamespace(backend_->LockNamespace());
  lastMs_ = backend_->Milliseconds();
  extendedMs_ = lastMs_;
}

RuntimeState::~RuntimeState() {
  // Forms go first: their destructors still talk to this runtime.
  auto owned = std::move(owned_);
  owned.clear();
  // Timers that remain registered lose their form, so nothing can dispatch to a destroyed form.
  for (Timer* t : timers_) Access::TimerForm(*t) = nullptr;
  locks.ReleaseAll();
}

uint64_t RuntimeState::Now() {
  uint32_t ms = backend_->Milliseconds();
  // Unsigned subtraction gives the elapsed time even across the 32-bit wrap. lastMs 0xFFFFFFF0 and
  // ms 0x10 add 0x20, which is 32 ms, to the 64-bit clock.
  extendedMs_ += static_cast<uint32_t>(ms - lastMs_);
  lastMs_ = ms;
  return extendedMs_;
}

// --- forms -------------------------------------------------------------------

int32_t RuntimeState::Register(Form* form) {
  zorder_.push_back(form);
  int32_t hwnd = nextHwnd_;
  // Handles step by 4, and covers take theirs from the same counter.
  nextHwnd_ += 4;
  return hwnd;
}

void RuntimeState::Unregister(Form* form) {
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), form), zorder_.end());
  modal_.erase(std::remove(modal_.begin(), modal_.end(), form), modal_.end());
  if (active_ == form) active_ = nullptr;
  if (captureForm == form) {
    captureForm = nullptr;
    captureControl = nullptr;
  }
  windowsChanged_ = true;
}

void RuntimeState::Adopt(std::unique_ptr<Form> form) {
  Access::Owned(*form) = true;
  owned_.push_back(std::move(form));
}

void RuntimeState::Collect() {
  std::vector<std::unique_ptr<Form>> dead;
  for (auto& f : owned_) {
    // Moving an entry out leaves a null in owned_. The nulls are erased before the dead forms are
    // destroyed, so owned_ never holds a dangling entry while the destructors run.
    if (!Access::Loaded(*f) && Access::Busy(*f) == 0) dead.push_back(std::move(f));
  }
  if (dead.empty()) return;
  owned_.erase(std::remove(owned_.begin(), owned_.end(), nullptr), owned_.end());
  dead.clear();
}

std::vector<gdi::Pixel> RuntimeState::TakePixels(size_t count) {
  // Best fit: with spare capacities 100, 400 and 250 and a request for 200, the buffer of 250 is
  // taken.
  auto fits = spare_.end();  // the smallest that is large enough
  for (auto it = spare_.begin(); it != spare_.end(); ++it) {
    if (it->capacity() < count) continue;
    if (fits == spare_.end() || it->capacity() < fits->capacity()) fits = it;
  }
  if (fits == spare_.end()) return std::vector<gdi::Pixel>(count);
  std::vector<gdi::Pixel> pixels = std::move(*fits);
  spare_.erase(fits);
  // resize keeps the old contents, so a caller such as SpareImage must fill the image itself.
  pixels.resize(count);
  return pixels;
}

void RuntimeState::KeepPixels(std::vector<gdi::Pixel>&& pixels) {
  constexpr size_t kKept = 4;
  if (pixels.capacity() == 0) return;
  // At most four buffers are kept; when a fifth arrives, the oldest is dropped.
  if (spare_.size() == kKept) spare_.erase(spare_.begin());  // the oldest goes
  spare_.push_back(std::move(pixels));
}

gdi::Image SpareImage(int w, int h, gdi::Pixel fill) {
  gdi::Image image;
  image.width = w;
  image.height = h;
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  RuntimeState* rt = Current();
  image.pixels = rt ? rt->TakePixels(count) : std::vector<gdi::Pixel>(count);
  gdi::FillRect(image, {0, 0, w, h}, fill);
  return image;
}

Form* RuntimeState::FindByHwnd(int32_t hwnd) const {
  // Handle 0 never matches a form.
  if (hwnd == 0) return nullptr;
  for (Form* f : zorder_) {
    if (f->hWnd() == hwnd) return f;
  }
  return nullptr;
}

Form* RuntimeState::FindByCaption(const std::string& caption) const {
  for (Form* f : zorder_) {
    // The first match in z-order wins, so the frontmost form is returned when captions repeat.
    if (f->Caption() == caption) return f;
  }
  return nullptr;
}

namespace {

// The bands of the stacking order, front first: a message box stays above
// every other window of the program, a topmost window above the rest.
int Band(Form& f) {
  if (Access::MessageBoxFlag(f)) return 2;
  return f.Topmost() ? 1 : 0;
}

}  // namespace

void RuntimeState::BringToFront(Form* form) {
  auto it = std::find(zorder_.begin(), zorder_.end(), form);
  if (it == zorder_.end()) return;
  zorder_.erase(it);
  auto pos = zorder_.begin();
  const int band = Band(*form);
  while (pos != zorder_.end() && Band(**pos) > band) ++pos;
  zorder_.insert(pos, form);
  windowsChanged_ = true;
}

void RuntimeState::PopModal(Form* form) {
  auto it = std::find(modal_.rbegin(), modal_.rend(), form);
  // Only the last occurrence is removed; base() of the next reverse iterator points at that
  // element.
  if (it != modal_.rend()) modal_.erase(std::next(it).base());
}

bool RuntimeState::AcceptsInput(const Form* form) const {
  if (form == nullptr || !Access::Loaded(const_cast<Form&>(*form)) || !form->Enabled()) return false;
  // While any modal loop runs, only the innermost modal form takes input.
  return modal_.empty() || modal_.back() == form;
}

Form* RuntimeState::FullscreenForm() const {
  for (Form* f : zorder_) {
    // A borderless, maximized, visible form counts as full-screen; the frontmost one wins.
    if (f->Visible() && f->BorderStyle() == kBorderNone && f->WindowState() == kWindowMaximized)
      return f;
  }
  return nullptr;
}

void RuntimeState::FormHidden(Form* form) {
  windowsChanged_ = true;
  if (captureForm == form) {
    captureForm = nullptr;
    captureControl = nullptr;
  }
  if (active_ != form) return;
  // The next window down takes over; while a modal loop of this form is
  // still on the stack, its end gives the activation back to the owner.
  Form* next = nullptr;
  for (Form* f : zorder_) {
    if (f == form || !f->Visible() || !Access::Loaded(*f)) continue;
    // When the hidden form is itself the innermost modal form, any visible form may take over.
    bool allowed = modal_.empty() || modal_.back() == f || modal_.back() == form;
    if (allowed) {
      next = f;
      break;
    }
  }
  Activate(next);
}

void RuntimeState::Activate(Form* form) {
  if (form == active_) return;
  Form* old = active_;
  active_ = form;
  windowsChanged_ = true;
  if (old != nullptr) {
    Access::FrameDirty(*old) = true;
    Control* c = Access::Focus(*old);
    if (c != nullptr) {
      Access::FocusChanged(*c);
      // The old form's control loses focus before the new form's Activate handler runs.
      Dispatch(old, c->onLostFocus);
    }
  }
  if (form == nullptr) return;
  BusyGuard guard(form);
  Access::FrameDirty(*form) = true;
  Dispatch(form, [form] { form->OnActivate(); });
  // The Activate handler may have activated another form or unloaded this one; focus is not given
  // out in that case.
  if (active_ != form || !Access::Loaded(*form)) return;
  Control*& focus = Access::Focus(*form);
  if (focus == nullptr || !Access::CanTakeFocus(*focus)) {
    focus = nullptr;
    std::vector<Control*> order;
    for (Control* c : Access::AllControls(*form)) {
      if (Access::CanTakeFocus(*c)) order.push_back(c);
    }
    // Focus goes to the lowest TabIndex; ties are broken by Seq.
    auto before = [](Control* a, Control* b) {
      return a->TabIndex() != b->TabIndex() ? a->TabIndex() < b->TabIndex()
                                            : Access::Seq(*a) < Access::Seq(*b);
    };
    if (!order.empty()) focus = *std::min_element(order.begin(), order.end(), before);
  }
  if (focus != nullptr) {
    Control* c = focus;
    Access::FocusChanged(*c);
    Dispatch(form, c->onGotFocus);
  } else {
    Dispatch(form, [form] { form->OnGotFocus(); });
  }
}

void RuntimeState::MoveFocus(Form* form, Control* to) {
  Control*& focus = Access::Focus(*form);
  Control* old = focus;
  if (old == to) return;
  focus = to;
  if (old != nullptr) Access::FocusChanged(*old);
  if (to != nullptr) Access::FocusChanged(*to);
  if (form != active_) return;
  BusyGuard guard(form);
  if (old != nullptr) Dispatch(form, old->onLostFocus);
  // The LostFocus handler may have moved the focus elsewhere. GotFocus is only raised if the
  // target still holds it.
  if (to != nullptr && Access::Focus(*form) == to) Dispatch(form, to->onGotFocus);
}

// --- events ------------------------------------------------------------------

void RuntimeState::Dispatch(Form* form, const std::function<void()>& handler) {
  if (!handler) return;
  BusyGuard guard(form);
  try {
    // Only RuntimeError is caught here; anything else, rt::ProgramEnd included, propagates through
    // every loop.
    rt::EventBarrier barrier;
    handler();
  } catch (const rt::RuntimeError& error) {
    rt::ReportUnhandled(error);
  }
}

void RuntimeState::DoEvents() {
  Present();
  // A close request kept from an earlier pass is routed once CloseTarget(0) finds a window for it.
  if (closeKept_ && CloseTarget(0) != nullptr) {
    closeKept_ = false;
    RouteClose(0);
    Collect();
  }
  backend::InputEvent event;
  while (backend_->PollInput(&event)) {
    RouteInput(event);
    // Collecting after each event frees forms unloaded by a handler before the next event is
    // routed.
    Collect();
  }
  RunDueTimers();
  Collect();
  Present();
}

bool RuntimeState::PumpWait(const std::function<bool()>& done) {
  DoEvents();
  // The window closed during the yield: control goes back at once, not
  // after the idle wait for the next input or timer.
  if (done()) return true;
  // The wait ends on input or at the next timer's due time, and lasts at most 1000 ms when no
  // timer is running.
  backend_->WaitForInput(MsUntilNextTimer());
  return done();
}

// --- timers --------------------------------------------------------------------

void RuntimeState::RemoveTimer(Timer* timer) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

void RuntimeState::StopTimersOf(Form* form) {
  for (Timer* t : timers_) {
    if (Access::TimerForm(*t) == form) t->SetEnabled(false);
  }
}

void RuntimeState::RunDueTimers() {
  uint64_t now = Now();
  struct Due {
    Timer* timer;
    uint64_t serial;
    uint64_t due;
  };
  std::vector<Due> due;
  for (Timer* t : timers_) {
    // A timer whose handler is still running, for example through a nested DoEvents, is not fired
    // again.
    if (t->Enabled() && t->Interval() > 0 && !Access::Firing(*t) && Access::Due(*t) <= now)
      due.push_back({t, Access::Serial(*t), Access::Due(*t)});
  }
  // The earliest due timer fires first; ties keep their registration order.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.due < b.due; });
  for (const Due& d : due) {
    // An earlier handler may have stopped, restarted or destroyed this one.
    bool alive = std::find(timers_.begin(), timers_.end(), d.timer) != timers_.end() &&
                 Access::Serial(*d.timer) == d.serial;
    if (!alive) continue;
    Timer* t = d.timer;
    if (!t->Enabled() || t->Interval() == 0 || Access::Firing(*t) || Access::Due(*t) > now) continue;
    Form* form = Access::TimerForm(*t);
    if (form == nullptr || !Access::Loaded(*form)) continue;
    // The next due time counts from now, not from the missed due time, so late ticks are never run
    // to catch up.
    Access::Due(*t) = Now() + t->Interval();
    BusyGuard guard(form);  // keeps the timer (a member of the form) alive
    Access::Firing(*t) = true;
    // Firing is cleared even when rt::ProgramEnd unwinds through Dispatch.
    struct Reset {
      Timer* t;
      ~Reset() { Access::Firing(*t) = false; }
    } reset{t};
    Dispatch(form, t->onTimer);
  }
}

uint32_t RuntimeState::MsUntilNextTimer() {
  uint64_t now = Now();
  uint64_t best = 1000;
  for (Timer* t : timers_) {
    if (!t->Enabled() || t->Interval() == 0 || Access::Firing(*t)) continue;
    uint64_t due = Access::Due(*t);
    best = std::min(best, due > now ? due - now : 0);
  }
  // A timer already due yields 1 rather than 0. With no running timers, the wait is 1000.
  return static_cast<uint32_t>(std::max<uint64_t>(best, 1));
}

// --- screen --------------------------------------------------------------------

void RuntimeState::Flush() {
  struct Change {
    int32_t hwnd;
    gdi::Rect rect;
  };
  std::vector<Change> changes;
  for (Form* f : zorder_) {
    if (!f->Visible()) continue;
    bool wasPassthrough = Access::Passthrough(*f);
    for (const gdi::Rect& r : ComposeWindow(*f, f == active_)) changes.push_back({f->hWnd(), r});
    // A change in passthrough alters the window list, so the list is sent again.
    if (Access::Passthrough(*f) != wasPassthrough) windowsChanged_ = true;
  }
  int32_t focus = active_ != nullptr ? active_->hWnd() : 0;
  if (UpdateCovers()) windowsChanged_ = true;
  // The window list is only rebuilt when windows changed or the active form moved.
  if (windowsChanged_ || focus != lastFocusSent_) {
    std::vector<backend::WindowView> views;
    const Form* fullscreen = FullscreenForm();
    for (Form* f : zorder_) {
      if (!f->Visible()) continue;
      views.push_back(ViewOf(*f));
      // The covers follow their full-screen form directly, so they stack just below it and share
      // its topmost flag.
      if (f == fullscreen) covers_.AppendViews(f->Topmost(), &views);
    }
    backend_->SetWindows(views, focus);
    windowsChanged_ = false;
    lastFocusSent_ = focus;
  }
  // Damaged rectangles are reported after SetWindows, so they refer to the current window list.
  for (const Change& c : changes) {
    backend_->WindowChanged(c.hwnd, c.rect.x, c.rect.y, c.rect.w, c.rect.h);
  }
}

bool RuntimeState::UpdateCovers() {
  Form* fullscreen = FullscreenForm();
  if (fullscreen == nullptr) {
    coversFor_.reset();
    // With no full-screen form the covers are cleared; Update reports a change only if there were
    // covers before.
    return covers_.Update({}, &nextHwnd_);
  }
  backend_->Monitors(&monitorsNow_);
  const gdi::Rect& outer = Access::Outer(*fullscreen);
  // The covers are recomputed only when the monitors or the full-screen window's outer rectangle
  // changed.
  const bool same = coversFor_ && monitorsNow_ == monitors_ && outer.x == coversFor_->x &&
                    outer.y == coversFor_->y && outer.w == coversFor_->w && outer.h == coversFor_->h;
  if (same) return false;
  monitors_ = monitorsNow_;
  coversFor_ = outer;
  return covers_.Update(UncoveredParts(monitors_, outer), &nextHwnd_);
}

void RuntimeState::Present() {
  Flush();
  backend_->Present();
}

int RuntimeState::ScreenWidth() { return backend_->ScreenWidth(); }
int RuntimeState::ScreenHeight() { return backend_->ScreenHeight(); }

gdi::Image* RuntimeState::WindowImage(int32_t hwnd, int* screenX, int* screenY) {
  Form* f = FindByHwnd(hwnd);
  if (f == nullptr) return nullptr;
  gdi::Rect client = Access::ClientRect(*f);
  const gdi::Rect& outer = Access::Outer(*f);
  // Screen position of the client area: the outer origin plus the client offset.
  if (screenX != nullptr) *screenX = outer.x + client.x;
  if (screenY != nullptr) *screenY = outer.y + client.y;
  return &Access::Image(*f);
}

void RuntimeState::WindowChanged(int32_t hwnd, int x, int y, int w, int h) {
  Form* f = FindByHwnd(hwnd);
  if (f != nullptr) Access::InvalidateClient(*f, {x, y, w, h});
}

uint64_t RuntimeState::WindowVersion(int32_t hwnd) {
  Form* f = FindByHwnd(hwnd);
  return f != nullptr ? Access::ImageVersion(*f) : 0;
}

}  // namespace detail

// --- public functions ------------------------------------------------------------

void Init(backend::Backend* backend) {
  // Calling Init again replaces the running runtime, shutting it down first.
  if (detail::Current() != nullptr) Shutdown();
  detail::CurrentSlot() = new detail::RuntimeState(backend);
  dd::SetScreenTarget(detail::Current());
  ds::SetAudioDevice(backend->Audio());
  backend->SetCursorVisible(true);
}

void Shutdown() {
  detail::RuntimeState* rt = detail::Current();
  if (rt == nullptr) return;
  // The screen target and audio device are uninstalled before the runtime is deleted.
  dd::SetScreenTarget(nullptr);
  ds::SetAudioDevice(nullptr);
  delete rt;
  detail::CurrentSlot() = nullptr;
}

bool IsInitialized() { return detail::Current() != nullptr; }

void DoEvents() { detail::Rt().DoEvents(); }

Form* ActiveForm() { return detail::Rt().Active(); }

uint32_t Milliseconds() { return detail::Rt().Backend().Milliseconds(); }

void SetApplicationIcon(const gdi::Image& icon) { detail::Rt().Backend().SetIcon(icon); }

float ScreenObject::Width() const {
  // Pixels are converted to twips at 15 per pixel.
  return static_cast<float>(detail::Rt().ScreenWidth() * kTwipsPerPixel);
}
float ScreenObject::Height() const {
  return static_cast<float>(detail::Rt().ScreenHeight() * kTwipsPerPixel);
}
int ScreenObject::MousePointer() const { return detail::Rt().mousePointer; }
void ScreenObject::SetMousePointer(int pointer) { detail::Rt().mousePointer = pointer; }

ScreenObject& Screen() {
  static ScreenObject screen;
  return screen;
}

}  // namespace kv::forms
