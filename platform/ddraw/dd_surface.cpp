#include <sys/mman.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/ddraw/blit.h"
#include "platform/ddraw/ddraw.h"
#include "platform/runtime/errors.h"

namespace kv::dd {
namespace {
bool gCopyChangesOnly = true;
}

void SetCopyChangesOnly(bool on) { gCopyChangesOnly = on; }

struct DDSurface::View {
  detail::DstPlane plane;
  ScreenTarget* target = nullptr;  // set for the primary's window
  int32_t hwnd = 0;
  gdi::Image* window = nullptr;    // the primary's window image
};

namespace {
// Pixels to read need no wait for the display, nor do they make an image
// that lives in the same memory take a copy of its own.
gdi::Pixel* PixelsOf(gdi::Image& image, bool write) {
  return write ? image.Data() : const_cast<gdi::Pixel*>(std::as_const(image).Data());
}

// A surface of the screen's size is shown whole and then lives in its
// window's memory. Until then, pages nothing drew on cost no memory: fresh
// mapped pages are black without being made.
gdi::Image BlackImage(int width, int height) {
  ScreenTarget* target = GetScreenTarget();
  if (target == nullptr || width != target->ScreenWidth() || height != target->ScreenHeight())
    return gdi::Image(width, height, 0);
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  const size_t bytes = count * sizeof(gdi::Pixel);
  void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return gdi::Image(width, height, 0);
  std::shared_ptr<void> keep(memory, [bytes](void* at) { ::munmap(at, bytes); });
  return gdi::Image::LivingIn(
      width, height,
      std::make_shared<gdi::PixelLoan>(static_cast<gdi::Pixel*>(memory), count, std::move(keep)));
}
}  // namespace

DDSurface::DDSurface(Key, bool primary, int width, int height)
    : primary_(primary), width_(width), height_(height) {
  if (!primary_) {
    image_ = BlackImage(width, height);
    ink_.assign(static_cast<size_t>(std::max(0, height)), {});
  }
  Written(0, 0, width_, height_);
}

void DDSurface::Inked(int x0, int y0, int x1, int y1) {
  if (primary_) return;
  for (int y = std::max(0, y0); y < std::min(y1, height_); ++y) {
    detail::RowInk& r = ink_[static_cast<size_t>(y)];
    r = r.Joined({x0, x1});
  }
}

void DDSurface::Written(int x, int y, int w, int h) {
  if (!primary_) written_.Add({x, y, w, h});
}

void DDClipper::SetHWnd(int32_t flags, int32_t hwnd) {
  if (flags != 0) rt::Raise(DDERR_INVALIDPARAMS);
  hwnd_ = hwnd;
}

void DDSurface::SetColorKey(int32_t flags, const DDColorKey& key) {
  if ((flags & DDCKEY_SRCBLT) == 0) rt::Raise(DDERR_INVALIDPARAMS);
  hasSrcKey_ = true;
  srcKey_ = key;
}

int32_t DDSurface::Window() const {
  if (clipper_ && clipper_->HWnd() != 0) return clipper_->HWnd();
  return hwnd_;
}

// Off-screen: its own image. Primary: the window's client image, placed at
// the window's position on the screen and clipped to the screen. A plane's
// identity is its memory: a surface may live in its window's.
DDSurface::View DDSurface::Access(bool write) {
  View view;
  if (!primary_) {
    gdi::Pixel* data = PixelsOf(image_, write);
    view.plane = {data, width_, 0, 0, {0, 0, width_, height_}, data};
    return view;
  }
  ScreenTarget* target = GetScreenTarget();
  const int32_t hwnd = Window();
  if (target == nullptr || hwnd == 0) return view;
  int wx = 0, wy = 0;
  gdi::Image* image = target->WindowImage(hwnd, &wx, &wy);
  if (image == nullptr || image->width <= 0 || image->height <= 0) return view;
  const detail::Rect clip{std::max(0, wx), std::max(0, wy), std::min(width_, wx + image->width),
                          std::min(height_, wy + image->height)};
  gdi::Pixel* data = PixelsOf(*image, write);
  view.plane = {data, image->width, wx, wy, clip, data};
  view.target = target;
  view.hwnd = hwnd;
  view.window = image;
  return view;
}

void DDSurface::CheckUsable() {
  if (lost_) rt::Raise(DDERR_SURFACELOST);
  if (busyCount_ != 0) {
    if (busyCount_ > 0) --busyCount_;
    rt::Raise(faultCode_);
  }
}

void DDSurface::Changed(const View& view, int x, int y, int w, int h) {
  if (view.target != nullptr && w > 0 && h > 0)
    view.target->WindowChanged(view.hwnd, x - view.plane.originX, y - view.plane.originY, w, h);
}

int32_t DDSurface::CopyFrom(int x, int y, int w, int h, DDSurface& src, int srcX, int srcY,
                            int srcW, int srcH, bool keyed) {
  CheckUsable();
  if (&src != this) src.CheckUsable();
  // The copy to the screen finds out itself whether it writes at all.
  const bool toScreen = primary_ && !src.primary_ && !keyed && w == srcW && h == srcH;
  const View to = Access(!toScreen);
  if (to.target != nullptr && toScreen) {
    CopyToScreen(to, x, y, w, h, src, srcX, srcY);
    return DD_OK;
  }
  const View from = src.Access(/*write=*/false);
  detail::ColourKey key;
  if (keyed) {
    key.on = true;
    key.low = src.hasSrcKey_ ? static_cast<gdi::Pixel>(src.srcKey_.ColorSpaceLowValue) : 0;
    key.high = src.hasSrcKey_ ? static_cast<gdi::Pixel>(src.srcKey_.ColorSpaceHighValue) : 0;
  }
  const detail::SrcPlane in{from.plane.data, from.plane.stride, from.plane.originX,
                            from.plane.originY, from.plane.clip, from.plane.identity};
  // Rows a sprite redraws as they were need not go to the screen again. A
  // copy over half the surface or more (a backdrop) is a change throughout,
  // not worth comparing; a move within the surface is not: most of what
  // moves lands on what it was (the black around the logo as the wipe
  // pushes it up).
  std::vector<detail::Rect>* bands = nullptr;
  // Switched to whole copies, a move is the plain copy it always was, so that
  // whole copies stay a reference that shares none of this bookkeeping.
  const bool move =
      gCopyChangesOnly && &src == this && !primary_ && !keyed && w == srcW && h == srcH;
  if (gCopyChangesOnly && !primary_ &&
      (move || 2 * int64_t{w} * h < int64_t{width_} * height_)) {
    thread_local std::vector<detail::Rect> storage;
    storage.clear();
    bands = &storage;
  }
  // A move keeps the surface's ink itself; it moves with the pixels.
  const detail::Rect r =
      move ? detail::MoveWithin(to.plane, ink_, x, y, w, h, srcX, srcY, bands)
           : detail::Blit(to.plane, x, y, w, h, in, srcX, srcY, srcW, srcH, key, bands);
  if (!r.Empty()) {
    Changed(to, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    if (bands == nullptr) Written(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    if (!move) Inked(r.x0, r.y0, r.x1, r.y1);
  }
  if (bands != nullptr)
    for (const detail::Rect& b : *bands) Written(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
  return DD_OK;
}

// Outside the rectangles written to src since its last copy, the window
// image already holds what this copy would put there, when that copy was
// the same one and nothing else touched the image since. A copy of the
// whole of src onto the whole window leaves src living in the window's
// memory, where the display reads it: later such copies copy nothing, and
// only tell the window what changed.
void DDSurface::CopyToScreen(const View& to, int x, int y, int w, int h, DDSurface& src,
                             int srcX, int srcY) {
  detail::DstPlane p = to.plane;
  gdi::Image& window = *to.window;
  const ScreenCopy now{true,      p.identity, p.data,    p.stride,  p.originX, p.originY,
                       p.clip.x0, p.clip.y0,  p.clip.x1, p.clip.y1, to.hwnd,   x,
                       y,         w,          h,         srcX,      srcY};
  const bool onlyChanges = gCopyChangesOnly && src.shown_ == now &&
                           to.target->WindowVersion(to.hwnd) == src.shownVersion_;
  const bool whole = gCopyChangesOnly && x == 0 && y == 0 && srcX == 0 && srcY == 0 &&
                     w == src.width_ && h == src.height_ && p.originX == 0 && p.originY == 0 &&
                     window.width == w && window.height == h &&
                     p.clip.x0 == 0 && p.clip.y0 == 0 && p.clip.x1 == w && p.clip.y1 == h;
  const bool joined = whole && src.image_.SharesWith(window);
  // A write goes through the window image: it waits for the display's
  // reading, and a surface living there takes a copy of its own first.
  if (!joined) p.data = window.Data();
  const gdi::Pixel* from = std::as_const(src.image_).Data();
  const detail::SrcPlane in{from, src.width_, 0, 0, {0, 0, src.width_, src.height_}, from};
  auto copy = [&](int sx, int sy, int sw, int sh) {
    const int64_t dx = int64_t{x} + (sx - srcX), dy = int64_t{y} + (sy - srcY);
    detail::Rect r;
    if (joined) {
      r = detail::Rect{static_cast<int>(std::max<int64_t>(dx, p.clip.x0)),
                       static_cast<int>(std::max<int64_t>(dy, p.clip.y0)),
                       static_cast<int>(std::min<int64_t>(dx + sw, p.clip.x1)),
                       static_cast<int>(std::min<int64_t>(dy + sh, p.clip.y1))};
    } else {
      r = detail::Blit(p, dx, dy, sw, sh, in, sx, sy, sw, sh, {});
    }
    if (!r.Empty()) Changed(to, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  };
  if (whole && !joined && !onlyChanges && src.image_.CanJoin(window)) {
    // The pages of src go back to the system as they are copied: it lives
    // in the window's memory from now on, and is never held twice.
    gdi::detail::MoveGivingBack(const_cast<gdi::Pixel*>(from), window.PixelCount(), p.data);
    src.image_.Join(window);
    Changed(to, 0, 0, w, h);
  } else if (onlyChanges) {
    for (const gdi::Rect& d : src.written_.Rects()) {
      const int x0 = std::max(d.x, srcX), y0 = std::max(d.y, srcY);
      const int x1 = static_cast<int>(std::min<int64_t>(int64_t{d.x} + d.w, int64_t{srcX} + w));
      const int y1 = static_cast<int>(std::min<int64_t>(int64_t{d.y} + d.h, int64_t{srcY} + h));
      if (x0 < x1 && y0 < y1) copy(x0, y0, x1 - x0, y1 - y0);
    }
  } else {
    copy(srcX, srcY, w, h);
  }
  if (whole && !joined) src.image_.Join(window);
  src.written_.Clear();
  src.shown_ = now;
  src.shownVersion_ = to.target->WindowVersion(to.hwnd);
}

int32_t DDSurface::BltFast(int x, int y, const std::shared_ptr<DDSurface>& src, int srcX,
                           int srcY, int srcW, int srcH, int32_t flags) {
  if (!src) rt::Raise(DDERR_INVALIDPARAMS);
  return CopyFrom(x, y, srcW, srcH, *src, srcX, srcY, srcW, srcH,
                  (flags & DDBLTFAST_SRCCOLORKEY) != 0);
}

int32_t DDSurface::Blt(int x, int y, int w, int h, const std::shared_ptr<DDSurface>& src,
                       int srcX, int srcY, int srcW, int srcH, int32_t flags, const DDBltFx*) {
  if (!src) rt::Raise(DDERR_INVALIDPARAMS);
  return CopyFrom(x, y, w, h, *src, srcX, srcY, srcW, srcH, (flags & DDBLT_KEYSRC) != 0);
}

void DDSurface::DrawPicture(const gdi::Picture& picture) {
  if (!picture) rt::Raise(DDERR_INVALIDPARAMS);
  CheckUsable();
  const View to = Access();
  if (!to.plane.Valid()) return;
  // Off-screen, only what may not be black needs blacking, and only that
  // and the picture can change.
  detail::Rect changed = to.plane.clip;
  if (primary_ || !gCopyChangesOnly) {
    detail::Fill(to.plane, 0);
    std::fill(ink_.begin(), ink_.end(), detail::RowInk{});
  } else {
    changed = {};
    for (int y = 0; y < height_; ++y) {
      const detail::RowInk r = ink_[static_cast<size_t>(y)];
      if (r.Empty()) continue;
      std::fill(image_.Row(y) + r.x0, image_.Row(y) + r.x1, 0);
      changed = changed.Joined({r.x0, y, r.x1, y + 1});
      ink_[static_cast<size_t>(y)] = {};
    }
  }
  const gdi::Image& image = *picture;
  if (image.width > 0 && image.height > 0 &&
      image.pixels.size() >= static_cast<size_t>(image.width) * image.height) {
    const detail::SrcPlane in{image.pixels.data(), image.width, 0, 0,
                              {0, 0, image.width, image.height}, &image};
    const int x = (width_ - image.width) / 2;
    const int y = (height_ - image.height) / 2;
    const detail::Rect r = detail::Blit(to.plane, x, y, image.width, image.height, in, 0, 0,
                                        image.width, image.height, {});
    if (!r.Empty()) {
      Inked(r.x0, r.y0, r.x1, r.y1);
      changed = changed.Joined(r);
    }
  }
  if (changed.Empty()) return;
  Changed(to, changed.x0, changed.y0, changed.x1 - changed.x0, changed.y1 - changed.y0);
  Written(changed.x0, changed.y0, changed.x1 - changed.x0, changed.y1 - changed.y0);
}

void DDSurface::Restore() {
  if (!lost_) return;
  lost_ = false;
  busyCount_ = 0;
  if (!primary_) {
    std::fill_n(image_.Data(), image_.PixelCount(), 0);
    std::fill(ink_.begin(), ink_.end(), detail::RowInk{});
  }
  Written(0, 0, width_, height_);
}

}  // namespace kv::dd
