/*
 * Turns a form's properties into pixel geometry and composes its window image from the frame, the
 * caption bar, the client image and the visible controls. ComposeWindow consumes the form's damage
 * list, redraws the frame only when it is flagged dirty, then copies the client image into each
 * changed rectangle and paints the controls there through PaintChildren, which recurses into
 * nested containers. A frameless form with no visible controls switches to passthrough: its window
 * image is dropped and ViewOf gives the backend the client image instead.
 */
#include "platform/forms/window_paint.h"

#include <cmath>

#include "platform/forms/runtime_state.h"

namespace kv::forms::detail {
namespace {

// std::lround rounds halves away from zero, so a half-pixel position rounds outward.
int Px(float twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

int BorderWidth(int style) {
  switch (style) {
    case kBorderNone: return 0;
    case kBorderSizable: return 4;
    // Every style other than none and sizable gets the 3-pixel border.
    default: return 3;
  }
}

bool HasVisibleControls(const Form& form) {
  for (const Control* c : form.Children()) {
    if (c->Visible()) return true;
  }
  return false;
}

}  // namespace

FormGeometry ComputeGeometry(const Form& form, int screenW, int screenH) {
  FormGeometry g;
  // A maximized form fills the screen and ignores its own Left, Top, Width and Height.
  if (form.WindowState() == kWindowMaximized) {
    g.outer = {0, 0, screenW, screenH};
  } else {
    g.outer = {Px(form.Left()), Px(form.Top()), Px(form.Width()), Px(form.Height())};
  }
  // Negative sizes clamp to zero so that the client arithmetic below never starts from a negative
  // size.
  g.outer.w = std::max(g.outer.w, 0);
  g.outer.h = std::max(g.outer.h, 0);
  g.border = BorderWidth(form.BorderStyle());
  // A caption bar needs a border and either caption text or a control box.
  bool bar = form.BorderStyle() != kBorderNone && (!form.Caption().empty() || form.ControlBox());
  g.caption = bar ? kCaptionHeight : 0;
  // Example: a 200x100 window with a sizable border and a caption gets the client rectangle {4,
  // 22, 192, 74}.
  g.client = {g.border, g.border + g.caption, std::max(0, g.outer.w - 2 * g.border),
              std::max(0, g.outer.h - 2 * g.border - g.caption)};
  return g;
}

gdi::Rect WindowRectOf(const Control& control) {
  gdi::Rect r = Access::RectInParent(control);
  gdi::Rect origin = Access::ClientRect(control.Parent());
  r.x += origin.x;
  r.y += origin.y;
  return r;
}

void PaintChildren(Container& container, gdi::Image& window, int ox, int oy,
                   const gdi::Rect& clip) {
  for (Control* child : container.Children()) {
    if (!child->Visible()) continue;
    gdi::Rect rc = Access::RectInParent(*child);
    rc.x += ox;
    rc.y += oy;
    gdi::Rect vis = Intersect(rc, clip);
    // A zero-sized control would need an empty canvas, and a fully clipped one changes nothing.
    if (Empty(vis) || rc.w <= 0 || rc.h <= 0) continue;
    // The control draws on a canvas of its own size holding what lies
    // beneath; only the visible part goes back, which clips every kind alike.
    gdi::Image canvas(rc.w, rc.h, kFace);
    Copy(canvas, 0, 0, window, rc);
    Access::Paint(*child, canvas);
    // Example: rc {10,10,50,20} and clip starting at x=30 give vis {30,10,30,20}, copied from
    // canvas offset (20,0).
    Copy(window, vis.x, vis.y, canvas, {vis.x - rc.x, vis.y - rc.y, vis.w, vis.h});
    if (Container* inner = Access::AsContainer(*child)) {
      gdi::Rect cr = Access::ClientRect(*inner);
      // Grandchildren are clipped to both this child's visible part and its client area, so they
      // never draw outside either one.
      PaintChildren(*inner, window, cr.x, cr.y, Intersect(vis, cr));
    }
  }
}

std::vector<gdi::Rect> ComposeWindow(Form& form, bool active) {
  gdi::DirtyRects& damage = Access::Damage(form);
  const gdi::Rect& outer = Access::Outer(form);
  bool& frameDirty = Access::FrameDirty(form);
  bool passthrough = Access::Border(form) == 0 && Access::CaptionHeight(form) == 0 &&
                     !HasVisibleControls(form);
  gdi::Image& window = Access::Window(form);
  // A switch in either direction marks the frame dirty, which forces a full recomposition below.
  if (passthrough != Access::Passthrough(form)) {
    Access::Passthrough(form) = passthrough;
    frameDirty = true;
  }
  const gdi::Rect bounds{0, 0, outer.w, outer.h};
  std::vector<gdi::Rect> changed;
  // A dirty frame replaces the damage list with the whole window, since every pixel must be
  // redrawn.
  for (const gdi::Rect& d : frameDirty ? std::vector<gdi::Rect>{bounds} : damage.Rects()) {
    const gdi::Rect r = Intersect(d, bounds);
    if (!Empty(r)) changed.push_back(r);
  }
  damage.Clear();
  // With a dirty frame this happens only when the window has zero area.
  if (changed.empty()) {
    frameDirty = false;
    return {};
  }
  if (passthrough) {
    window = gdi::Image();  // the client image is shown; no copy kept
    frameDirty = false;
    return changed;
  }
  // A size change needs a fresh image, so the frame is redrawn and the whole window is reported as
  // changed.
  if (window.width != outer.w || window.height != outer.h) {
    window = SpareImage(outer.w, outer.h, kFace);
    frameDirty = true;
    changed.assign(1, bounds);
  }
  if (frameDirty) {
    WindowFrame(window, Access::Border(form));
    int b = Access::Border(form);
    if (Access::CaptionHeight(form) > 0) {
      // Example: with a border of 4 and a width of 200, the bar covers {4, 4, 192, 18}.
      CaptionBar(window, {b, b, outer.w - 2 * b, Access::CaptionHeight(form)}, form.Caption(),
                 active, form.ControlBox(), form.MinButton(), form.MaxButton());
    }
    frameDirty = false;
  }
  const gdi::Rect client = Access::ClientRect(form);
  for (const gdi::Rect& r : changed) {
    const gdi::Rect inside = Intersect(r, client);
    if (Empty(inside)) continue;
    // The client image is copied first and the controls are painted over it, so the controls stay
    // on top.
    Copy(window, inside.x, inside.y, Access::Image(form),
         {inside.x - client.x, inside.y - client.y, inside.w, inside.h});
    PaintChildren(form, window, client.x, client.y, inside);
  }
  return changed;
}

backend::WindowView ViewOf(Form& form) {
  backend::WindowView v;
  v.hwnd = form.hWnd();
  v.caption = form.Caption();
  const gdi::Rect& outer = Access::Outer(form);
  v.x = outer.x;
  v.y = outer.y;
  // In passthrough the window image is empty, so the backend is shown the client image instead.
  gdi::Image* image = Access::Passthrough(form) ? &Access::Image(form) : &Access::Window(form);
  v.image = image;
  v.lendable = image;
  v.topmost = form.Topmost();
  v.fullscreen = form.BorderStyle() == kBorderNone && form.WindowState() == kWindowMaximized;
  return v;
}

}  // namespace kv::forms::detail
