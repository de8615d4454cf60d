#pragma once
// Where a form's controls are on the headless screen, and input events to
// send there.

#include <stdexcept>

#include "platform/backend/headless/headless_backend.h"
#include "platform/forms/forms.h"

namespace kv::test {

struct Point {
  int x = 0, y = 0;
};

// The top-left of the form's client area on the screen.
inline Point ClientOrigin(backend::HeadlessBackend& backend, forms::Form& form) {
  for (const auto& w : backend.Windows()) {
    if (w.hwnd != form.hWnd()) continue;
    const int clientW = form.PersistentImage().width, clientH = form.PersistentImage().height;
    const int border = (w.width - clientW) / 2;
    const int caption = w.height - clientH - 2 * border;
    return {w.x + border, w.y + border + caption};
  }
  throw std::runtime_error("the form is not shown");
}

// The control's top-left corner in its form's client pixels.
inline Point InForm(const forms::Control& c) {
  Point p{static_cast<int>(c.Parent().ToPixels(c.Left())),
          static_cast<int>(c.Parent().ToPixels(c.Top()))};
  if (auto* box = dynamic_cast<const forms::PictureBox*>(&c.Parent())) {
    const Point outer = InForm(*box);
    const int border = box->BorderStyle() == 1 ? 2 : 0;
    p.x += outer.x + border;
    p.y += outer.y + border;
  }
  return p;
}

// The screen point (dx, dy) pixels from the control's top-left corner.
inline Point OnScreen(backend::HeadlessBackend& backend, forms::Control& c, int dx, int dy) {
  const Point origin = ClientOrigin(backend, c.ParentForm());
  const Point in = InForm(c);
  return {origin.x + in.x + dx, origin.y + in.y + dy};
}

inline backend::InputEvent Mouse(backend::InputEvent::Kind kind, Point p, int button, int buttons) {
  backend::InputEvent e;
  e.kind = kind;
  e.x = p.x;
  e.y = p.y;
  e.button = button;
  e.buttons = buttons;
  return e;
}

inline backend::InputEvent Key(backend::InputEvent::Kind kind, int vk) {
  backend::InputEvent e;
  e.kind = kind;
  e.vk = vk;
  return e;
}

// Press and release of one key, or a left click, at ms.
inline void ScheduleKey(backend::HeadlessBackend& backend, uint64_t ms, int vk) {
  backend.Schedule(ms, Key(backend::InputEvent::Kind::KeyDown, vk));
  backend.Schedule(ms + 1, Key(backend::InputEvent::Kind::KeyUp, vk));
}

inline void ScheduleClick(backend::HeadlessBackend& backend, uint64_t ms, Point p,
                          int button = forms::kLeftButton) {
  using Kind = backend::InputEvent::Kind;
  backend.Schedule(ms, Mouse(Kind::MouseMove, p, 0, 0));
  backend.Schedule(ms + 1, Mouse(Kind::MouseDown, p, button, button));
  backend.Schedule(ms + 2, Mouse(Kind::MouseUp, p, button, 0));
}

}  // namespace kv::test
