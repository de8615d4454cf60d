/*
 * Keeps a shown copy of each window that follows the live image only through rectangles reported
 * to Changed or through a whole refresh, both applied at Present. The screen is composed from
 * those copies. SetWindows carries each window's state over by hwnd. A full-screen image may have
 * its pixels lent into the model's surface, held weakly and given back by TakeBack.
 */
#include "platform/backend/headless/present_model.h"

#include <algorithm>

#include "platform/backend/headless/compose.h"

namespace kv::backend {

PresentModel::~PresentModel() {
  for (Shown& s : windows_) TakeBack(&s);
}

void PresentModel::TakeBack(Shown* s) {
  if (std::shared_ptr<gdi::PixelLoan> loan = s->loan.lock()) loan->Return();
  s->loan.reset();
  std::vector<gdi::Pixel>().swap(s->surface);
}

void PresentModel::Lend(Shown* s) const {
  gdi::Image* image = s->view.lendable;
  // Lending needs the switch on, a full-screen window, and lendable being the very image shown; a
  // pixel count that disagrees with width times height also skips it.
  if (!lending_ || !s->view.fullscreen || image == nullptr || image != s->view.image) return;
  const size_t count = static_cast<size_t>(image->width) * image->height;
  if (image->PixelCount() != count) return;
  s->surface.resize(count);
  auto loan = std::make_shared<gdi::PixelLoan>(s->surface.data(), count);
  image->Borrow(loan);
  // The loan is remembered only if the image really moved into it, so Present sees an unlockable
  // loan and tries again at the next whole refresh.
  if (image->LivesIn(*loan)) s->loan = loan;
}

void PresentModel::SetWindows(const std::vector<WindowView>& topFirst) {
  std::vector<Shown> next;
  for (const WindowView& view : topFirst) {
    auto old = std::find_if(windows_.begin(), windows_.end(),
                            [&](const Shown& s) { return s.view.hwnd == view.hwnd; });
    Shown s;
    if (old != windows_.end()) s = std::move(*old);
    // The size check on the copy catches an image resized in place under the same pointer, which
    // must then be shown whole again.
    const bool sameImage = old != windows_.end() && s.view.image == view.image &&
                           s.view.lendable == view.lendable && view.image != nullptr &&
                           s.copy.width == view.image->width && s.copy.height == view.image->height;
    if (!sameImage) {
      TakeBack(&s);
      s.whole = true;
    }
    s.view = view;
    next.push_back(std::move(s));
  }
  // Moved-from entries hold an empty loan, so only windows that left the list give pixels back
  // here.
  for (Shown& gone : windows_) TakeBack(&gone);  // those not moved over
  windows_ = std::move(next);
  layoutChanged_ = true;
}

void PresentModel::Changed(int32_t hwnd, int x, int y, int w, int h) {
  for (Shown& s : windows_) {
    // A window awaiting a whole copy ignores rectangles, since that copy covers them.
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
      const std::shared_ptr<gdi::PixelLoan> loan = s.loan.lock();
      if (!loan || !image->LivesIn(*loan)) {
        TakeBack(&s);
        Lend(&s);
      }
      s.copy = *image;
      s.whole = false;
      s.dirty.Clear();
      changed = true;
      continue;
    }
    changed = changed || !s.dirty.Empty();
    for (const gdi::Rect& d : s.dirty.Rects()) {
      // Rectangles are clipped to both the image and the copy: {-5, 10, 20, 4} on a 100x50 copy
      // copies columns 0..14 of rows 10..13.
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
