#include "platform/backend/headless/present_model.h"

#include <algorithm>

#include "platform/backend/headless/compose.h"

namespace kv::backend {

void PresentModel::SetWindows(const std::vector<WindowView>& topFirst) {
  std::vector<Shown> next;
  for (const WindowView& view : topFirst) {
    auto old = std::find_if(windows_.begin(), windows_.end(),
                            [&](const Shown& s) { return s.view.hwnd == view.hwnd; });
    Shown s;
    if (old != windows_.end()) s = std::move(*old);
    const bool sameImage = old != windows_.end() && s.view.image == view.image &&
                           view.image != nullptr && s.copy.width == view.image->width &&
                           s.copy.height == view.image->height;
    if (!sameImage) s.whole = true;
    s.view = view;
    next.push_back(std::move(s));
  }
  windows_ = std::move(next);
  layoutChanged_ = true;
}

void PresentModel::Changed(int32_t hwnd, int x, int y, int w, int h) {
  for (Shown& s : windows_) {
    if (s.view.hwnd == hwnd && !s.whole) s.dirty.Add({x, y, w, h});
  }
}

bool PresentModel::Present() {
  bool changed = layoutChanged_;
  layoutChanged_ = false;
  for (Shown& s : windows_) {
    const gdi::Image* image = s.view.image;
    if (image == nullptr) continue;
    if (s.whole) {
      s.copy = *image;
      s.whole = false;
      s.dirty.Clear();
      changed = true;
      continue;
    }
    changed = changed || !s.dirty.Empty();
    for (const gdi::Rect& d : s.dirty.Rects()) {
      const int x0 = std::max(d.x, 0), y0 = std::max(d.y, 0);
      const int x1 = std::min({d.x + d.w, image->width, s.copy.width});
      const int y1 = std::min({d.y + d.h, image->height, s.copy.height});
      if (x0 >= x1) continue;
      for (int y = y0; y < y1; ++y) std::copy(image->Row(y) + x0, image->Row(y) + x1, s.copy.Row(y) + x0);
    }
    s.dirty.Clear();
  }
  return changed;
}

gdi::Image PresentModel::Screen(int width, int height) const {
  gdi::Image screen;
  ScreenInto(screen, width, height);
  return screen;
}

void PresentModel::ScreenInto(gdi::Image& screen, int width, int height) const {
  std::vector<WindowView> views;
  for (const Shown& s : windows_) {
    WindowView v = s.view;
    v.image = &s.copy;
    views.push_back(v);
  }
  ComposeScreenInto(screen, width, height, views);
}

}  // namespace kv::backend
