#pragma once
// What a real display shows, as the window backend keeps it: a copy of each
// window's image that changes only where the runtime reported a change, at
// Present, and is shown whole when a window appears, resizes or gets a new
// image. A rectangle the runtime forgets to report stays stale here as it
// would on the display, where the live images would hide it. As on the real
// backend, the full-screen window's image moves into memory of the model's
// (its window surface), and gets its pixels back when the window goes.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/gdi/dirty_rects.h"
#include "platform/gdi/image.h"

namespace kv::backend {

class PresentModel {
 public:
  PresentModel() = default;
  PresentModel(const PresentModel&) = delete;
  PresentModel& operator=(const PresentModel&) = delete;
  ~PresentModel();
  // Off: every image keeps its own pixels, and each present copies them.
  void SetLending(bool on) { lending_ = on; }

  void SetWindows(const std::vector<WindowView>& topFirst);
  void Changed(int32_t hwnd, int x, int y, int w, int h);
  // Shows what changed; false when nothing did.
  bool Present();
  // The screen composed of the shown copies.
  gdi::Image Screen(int width, int height) const;
  void ScreenInto(gdi::Image& screen, int width, int height) const;

 private:
  struct Shown {
    WindowView view;
    gdi::Image copy;
    bool whole = true;
    gdi::DirtyRects dirty;
    std::vector<gdi::Pixel> surface;  // lent to the image
    std::weak_ptr<gdi::PixelLoan> loan;
  };
  void Lend(Shown* shown) const;
  static void TakeBack(Shown* shown);
  std::vector<Shown> windows_;  // topmost first
  bool layoutChanged_ = true;   // windows came, went, moved or restacked
  bool lending_ = true;
};

}  // namespace kv::backend
