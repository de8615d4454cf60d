// Routing of the backend's raw input to windows, controls and dialog keys.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/forms/command_button.h"
#include "platform/forms/runtime_state.h"
#include "platform/forms/text_box.h"
#include "platform/forms/window_paint.h"
#include "platform/runtime/code_page.h"

namespace kv::forms::detail {
namespace {

bool Contains(const gdi::Rect& r, int x, int y) {
  return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

int ShiftBit(int vk) {
  switch (vk) {
    case kVkShift: return kShiftMask;
    case kVkControl: return kCtrlMask;
    case kVkMenu: return kAltMask;
    default: return 0;
  }
}

// The topmost enabled, visible control under (x, y) (window pixels) among
// container's children, looking into picture boxes; null: the container.
Control* HitControl(Container& container, int x, int y) {
  const auto& children = container.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Control* c = *it;
    if (!c->Visible() || !c->Enabled()) continue;  // disabled ones let the mouse through
    if (!Contains(WindowRectOf(*c), x, y)) continue;
    if (Container* inner = Access::AsContainer(*c)) {
      if (Contains(Access::ClientRect(*inner), x, y)) {
        if (Control* deeper = HitControl(*inner, x, y)) return deeper;
      }
    }
    return c;
  }
  return nullptr;
}

// Target-relative position in the target's own scale.
void ToTargetScale(Form& form, Control* target, int wx, int wy, float* x, float* y) {
  if (target == nullptr) {
    gdi::Rect cr = Access::ClientRect(form);
    *x = form.FromPixels(static_cast<float>(wx - cr.x));
    *y = form.FromPixels(static_cast<float>(wy - cr.y));
    return;
  }
  gdi::Rect origin = WindowRectOf(*target);
  if (Container* inner = Access::AsContainer(*target)) origin = Access::ClientRect(*inner);
  float scale = Access::MouseScale(*target);
  *x = static_cast<float>(wx - origin.x) * scale;
  *y = static_cast<float>(wy - origin.y) * scale;
}

CommandButton* FindButton(Form& form, bool wantDefault) {
  for (Control* c : Access::AllControls(form)) {
    auto* b = dynamic_cast<CommandButton*>(c);
    if (b == nullptr || !(wantDefault ? b->Default() : b->Cancel())) continue;
    if (b->Visible() && b->Enabled() && Access::ParentChainEnabled(*b)) return b;
  }
  return nullptr;
}

}  // namespace

void RuntimeState::RouteInput(const backend::InputEvent& e) {
  using Kind = backend::InputEvent::Kind;
  switch (e.kind) {
    case Kind::KeyDown: RouteKeyDown(e.vk); break;
    case Kind::KeyUp: RouteKeyUp(e.vk); break;
    case Kind::Text: RouteText(e.text); break;
    case Kind::MouseMove:
    case Kind::MouseDown:
    case Kind::MouseUp: RouteMouse(e); break;
    case Kind::Close: RouteClose(e.window); break;
  }
}

Form* RuntimeState::KeyTarget() const {
  Form* f = modal_.empty() ? active_ : modal_.back();
  if (f == nullptr || !f->Visible() || !AcceptsInput(f)) return nullptr;
  return f;
}

void RuntimeState::RouteKeyDown(int vk) {
  shiftState |= ShiftBit(vk);
  Form* f = KeyTarget();
  // The characters this key types belong to the control that has the focus
  // now, whatever its handlers open or move meanwhile: the OS posts them to
  // the window the key went down in.
  keyText_ = {true, f != nullptr ? f->hWnd() : 0, f != nullptr ? Access::Focus(*f) : nullptr};
  if (f == nullptr) return;
  BusyGuard guard(f);
  int key = vk;
  int shift = shiftState;
  if (f->KeyPreview()) {
    Dispatch(f, [&] { f->OnKeyDown(key, shift); });
    if (key == 0 || !Access::Loaded(*f)) return;
  }
  Control* c = Access::Focus(*f);
  if (c != nullptr && !Access::CanTakeFocus(*c)) c = nullptr;
  if (c != nullptr) {
    if (c->onKeyDown) Dispatch(f, [&] { c->onKeyDown(key, shift); });
    if (key == 0 || !Access::Loaded(*f)) return;
    if (Access::Focus(*f) == c && Access::KeyDown(*c, key, shift)) return;
  } else if (!f->KeyPreview()) {
    Dispatch(f, [&] { f->OnKeyDown(key, shift); });
    if (key == 0 || !Access::Loaded(*f)) return;
  }
  DialogKey(f, key, shift);
}

void RuntimeState::DialogKey(Form* f, int key, int shift) {
  if (key == kVkTab) {
    TabFocus(f, (shift & kShiftMask) != 0);
    return;
  }
  CommandButton* button = nullptr;
  if (key == kVkReturn) {
    button = dynamic_cast<CommandButton*>(Access::Focus(*f));
    if (button == nullptr || !Access::CanTakeFocus(*button)) button = FindButton(*f, true);
  } else if (key == kVkEscape) {
    button = FindButton(*f, false);
  }
  if (button != nullptr) button->Press();
}

void RuntimeState::TabFocus(Form* f, bool backwards) {
  std::vector<Control*> order;
  for (Control* c : Access::AllControls(*f)) {
    if (Access::CanTakeFocus(*c) && c->TabStop()) order.push_back(c);
  }
  if (order.empty()) return;
  std::stable_sort(order.begin(), order.end(), [](Control* a, Control* b) {
    return a->TabIndex() != b->TabIndex() ? a->TabIndex() < b->TabIndex()
                                          : Access::Seq(*a) < Access::Seq(*b);
  });
  auto it = std::find(order.begin(), order.end(), Access::Focus(*f));
  size_t n = order.size();
  size_t next;
  if (it == order.end()) {
    next = backwards ? n - 1 : 0;
  } else {
    size_t i = static_cast<size_t>(it - order.begin());
    next = backwards ? (i + n - 1) % n : (i + 1) % n;
  }
  MoveFocus(f, order[next]);
}

void RuntimeState::RouteKeyUp(int vk) {
  shiftState &= ~ShiftBit(vk);
  keyText_ = {};
  Form* f = KeyTarget();
  if (f == nullptr) return;
  BusyGuard guard(f);
  int key = vk;
  int shift = shiftState;
  if (f->KeyPreview()) {
    Dispatch(f, [&] { f->OnKeyUp(key, shift); });
    if (key == 0 || !Access::Loaded(*f)) return;
  }
  Control* c = Access::Focus(*f);
  if (c != nullptr && !Access::CanTakeFocus(*c)) c = nullptr;
  if (c != nullptr) {
    if (c->onKeyUp) Dispatch(f, [&] { c->onKeyUp(key, shift); });
    if (key != 0 && Access::Loaded(*f) && Access::Focus(*f) == c) Access::KeyUp(*c, key, shift);
  } else if (!f->KeyPreview()) {
    Dispatch(f, [&] { f->OnKeyUp(key, shift); });
  }
}

// The text box that text arriving now goes to, or null.
TextBox* RuntimeState::TextTarget(Form** form) const {
  Form* f = nullptr;
  Control* c = nullptr;
  if (keyText_.pending) {
    f = keyText_.hwnd != 0 ? FindByHwnd(keyText_.hwnd) : nullptr;
    if (f != nullptr) {
      const auto& all = Access::AllControls(*f);
      if (std::find(all.begin(), all.end(), keyText_.focus) != all.end()) c = keyText_.focus;
    }
  } else {
    // Text of no key (an input method's): the focus of the moment.
    f = KeyTarget();
    if (f != nullptr) c = Access::Focus(*f);
  }
  if (f == nullptr || !Access::Loaded(*f) || !f->Visible()) return nullptr;
  auto* box = dynamic_cast<TextBox*>(c);
  if (box == nullptr || !Access::CanTakeFocus(*box)) return nullptr;
  *form = f;
  return box;
}

void RuntimeState::RouteText(const std::string& text) {
  Form* f = nullptr;
  if (TextTarget(&f) == nullptr) return;
  BusyGuard guard(f);
  size_t pos = 0;
  while (pos < text.size()) {
    // A character of the code page is typed as its code there, any other
    // as its code point (above 255 once the control characters are left out).
    const char32_t ch = rt::NextChar(text, pos).value_or(rt::kUnmappableCode);
    if (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F)) continue;
    const uint8_t ansi = rt::AnsiCode(ch);
    const int code = ansi != rt::kUnmappableCode ? ansi : static_cast<int>(ch);
    Form* still = nullptr;
    TextBox* box = TextTarget(&still);
    if (box == nullptr || still != f) return;
    int keyAscii = code;
    if (f->KeyPreview()) Dispatch(f, [&] { f->OnKeyPress(keyAscii); });
    if (keyAscii != 0 && box->onKeyPress) Dispatch(f, [&] { box->onKeyPress(keyAscii); });
    if (keyAscii != 0 && Access::Loaded(*f)) Access::Text(*box, keyAscii);
  }
}

Form* RuntimeState::WindowAt(int x, int y, bool* overCover) const {
  *overCover = false;
  const Form* fullscreen = FullscreenForm();
  for (Form* f : zorder_) {
    if (!f->Visible()) continue;
    if (Contains(Access::Outer(*f), x, y)) return f;
    // The covers lie just below the full-screen window.
    if (f == fullscreen && covers_.Contains(x, y)) {
      *overCover = true;
      return f;
    }
  }
  return nullptr;
}

void RuntimeState::RouteMouse(const backend::InputEvent& e) {
  using Kind = backend::InputEvent::Kind;
  Form* f = captureForm;
  Control* target = captureControl;
  bool captured = f != nullptr;
  bool overCover = false;
  if (!captured) {
    f = WindowAt(e.x, e.y, &overCover);
    if (f == nullptr || !AcceptsInput(f)) return;
  }
  BusyGuard guard(f);
  const gdi::Rect& outer = Access::Outer(*f);
  int wx = e.x - outer.x, wy = e.y - outer.y;
  // Over a cover the full-screen window itself takes it, at that place
  // beyond its client area.
  if (!captured && !overCover) {
    if (!Contains(Access::ClientRect(*f), wx, wy)) {
      // The frame and caption bar: a press only activates the window.
      if (e.kind == Kind::MouseDown && active_ != f) {
        BringToFront(f);
        Activate(f);
      }
      return;
    }
    target = HitControl(*f, wx, wy);
  }
  float x = 0, y = 0;
  ToTargetScale(*f, target, wx, wy, &x, &y);
  // A control without a handler of its own for the event passes it on to
  // its form, in the form's scale: the form's handler then sees the pointer
  // over the control as over itself.
  float fx = x, fy = y;
  if (target != nullptr) ToTargetScale(*f, nullptr, wx, wy, &fx, &fy);
  int shift = shiftState;
  gdi::Rect tr = target != nullptr ? WindowRectOf(*target) : gdi::Rect{};
  int px = wx - tr.x, py = wy - tr.y;
  bool inside = target != nullptr && Contains(tr, wx, wy);

  if (e.kind == Kind::MouseDown) {
    if (!captured) {
      captureForm = f;
      captureControl = target;
    }
    if (active_ != f) {
      BringToFront(f);
      Activate(f);
    }
    if (target != nullptr && Access::CanTakeFocus(*target)) MoveFocus(f, target);
    if (target != nullptr && target->onMouseDown) {
      Dispatch(f, [&] { target->onMouseDown(e.button, shift, x, y); });
    } else {
      Dispatch(f, [&] { f->OnMouseDown(e.button, shift, fx, fy); });
    }
    if (target != nullptr && Access::Loaded(*f) && captureControl == target)
      Access::MouseDown(*target, e.button, px, py);
  } else if (e.kind == Kind::MouseMove) {
    if (target != nullptr && target->onMouseMove) {
      Dispatch(f, [&] { target->onMouseMove(e.buttons, shift, x, y); });
    } else {
      Dispatch(f, [&] { f->OnMouseMove(e.buttons, shift, fx, fy); });
    }
    if (target != nullptr && Access::Loaded(*f)) Access::MouseMove(*target, e.buttons, px, py);
  } else {
    if (target != nullptr) {
      if (target->onMouseUp) {
        Dispatch(f, [&] { target->onMouseUp(e.button, shift, x, y); });
      } else {
        Dispatch(f, [&] { f->OnMouseUp(e.button, shift, fx, fy); });
      }
      if (e.buttons == 0 && captureForm == f) {
        captureForm = nullptr;
        captureControl = nullptr;
      }
      if (Access::Loaded(*f)) Access::MouseUp(*target, e.button, px, py, inside);
    } else {
      Dispatch(f, [&] { f->OnMouseUp(e.button, shift, x, y); });
    }
    if (e.buttons == 0 && captureForm == f) {
      captureForm = nullptr;
      captureControl = nullptr;
    }
  }
}

Form* RuntimeState::CloseTarget(int32_t hwnd) const {
  if (Form* f = FindByHwnd(hwnd)) return f;
  if (Form* f = FullscreenForm()) return f;
  return active_ != nullptr && active_->Visible() ? active_ : nullptr;
}

void RuntimeState::RouteClose(int32_t hwnd) {
  // The session's request, with no saver window to take it: the program is
  // to end, not only its top window.
  if (hwnd == 0 && FullscreenForm() == nullptr) {
    CloseEveryWindow();
    return;
  }
  Form* f = CloseTarget(hwnd);
  if (f == nullptr) {
    // Nothing shown yet (the settings are still being read): the session's
    // request is not lost, it waits for the first window.
    if (hwnd == 0) closeKept_ = true;
    return;
  }
  BusyGuard guard(f);
  Access::UnloadWith(*f, kUnloadControlMenu);
}

// Every window shown is closed, the top one first, so each modal loop
// finds its window gone as control returns to it.
void RuntimeState::CloseEveryWindow() {
  std::vector<Form*> shown;
  for (Form* f : zorder_) {
    if (f->Visible()) shown.push_back(f);
  }
  if (shown.empty()) {
    closeKept_ = true;
    return;
  }
  std::vector<std::unique_ptr<BusyGuard>> guards;
  for (Form* f : shown) guards.push_back(std::make_unique<BusyGuard>(f));
  for (Form* f : shown) {
    if (Access::Loaded(*f)) Access::UnloadWith(*f, kUnloadAppWindows);
  }
}

}  // namespace kv::forms::detail
