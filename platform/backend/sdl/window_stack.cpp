/*
 * Keeps one SDL window per shown runtime window in windows_, topmost first, and gets their pixels
 * onto the screen. Set rebuilds that list from the runtime's views: Update reuses entries matched
 * by hwnd, Create makes new ones, and Set then restacks before destroying what is left. Changed
 * adds rectangles to a window's dirty list and Exposed sets its whole flag. Present passes every
 * window to PresentOne, which gets a surface from SurfaceOf, tries Lend on a whole repaint, copies
 * with CopyRect otherwise, and hands the rectangles to SDL or to the shared memory. TakeBack must
 * run before any surface holding the image's pixels goes.
 */
#include "platform/backend/sdl/window_stack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kv::backend {
namespace {

// Caps each window's dirty list: once it holds this many, a new rectangle that no entry contains
// or covers collapses the list into one bounding box.
constexpr size_t kMaxDirtyRects = 16;

// Narrows r in place to 0..w-1 by 0..h-1 and says whether anything is left; for example {-5, 10,
// 20, 20} in a 100x100 area becomes {0, 10, 15, 20}.
bool Clip(SDL_Rect* r, int w, int h) {
  const int x0 = std::max(r->x, 0), y0 = std::max(r->y, 0);
  const int x1 = std::min(r->x + r->w, w), y1 = std::min(r->y + r->h, h);
  if (x1 <= x0 || y1 <= y0) return false;
  *r = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// Shared edges count as inside, so two equal rectangles contain each other.
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// A covered rectangle is dropped. One that covers an entry replaces only the first such entry, and
// other covered entries stay. These checks run before the cap, so a contained rectangle never
// forces a merge.
void AddDirty(std::vector<SDL_Rect>* dirty, const SDL_Rect& r) {
  for (SDL_Rect& d : *dirty) {
    if (Contains(d, r)) return;
    if (Contains(r, d)) {
      d = r;
      return;
    }
  }
  if (dirty->size() < kMaxDirtyRects) {
    dirty->push_back(r);
    return;
  }
  // Too many pieces: one rectangle around them all costs less than the bookkeeping.
  SDL_Rect all = r;
  for (const SDL_Rect& d : *dirty) SDL_UnionRect(&all, &d, &all);
  dirty->assign(1, all);
}

// Both are packed 32-bit formats with red, green and blue in the same bits as the image's
// 0x00RRGGBB pixels, so rows copy unchanged.
bool SameLayout(SDL_Surface* surface) {
  return surface->format->format == SDL_PIXELFORMAT_RGB888 ||
         surface->format->format == SDL_PIXELFORMAT_ARGB8888;
}

const uint8_t* SourceRow(const gdi::Image& image, int x, int y) {
  return reinterpret_cast<const uint8_t*>(image.Row(y) + x);
}

// Byte address of pixel x in row y at four bytes a pixel; it is only used once SameLayout holds.
uint8_t* TargetRow(SDL_Surface* surface, int x, int y) {
  return static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
         static_cast<size_t>(x) * 4;
}

}  // namespace

bool CopyRect(const gdi::Image& image, SDL_Surface* surface, SDL_Rect* rect) {
  // Clipping to the smaller of the two sizes keeps both the image read and the surface write
  // within their edges.
  if (!Clip(rect, std::min(image.width, surface->w), std::min(image.height, surface->h))) return false;
  // A surface that needs locking but cannot be locked reports nothing shown.
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  if (!SameLayout(surface)) {
    // Some other pixel layout: convert the whole rectangle.
    uint8_t* to = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(rect->y) * surface->pitch +
                  static_cast<size_t>(rect->x) * surface->format->BytesPerPixel;
    // The image is described to SDL as RGB888 with a pitch of width*4, so its rows must be
    // contiguous four-byte pixels.
    SDL_ConvertPixels(rect->w, rect->h, SDL_PIXELFORMAT_RGB888, SourceRow(image, rect->x, rect->y),
                      image.width * 4, surface->format->format, to, surface->pitch);
  } else {
    // Each row is a separate memcpy, since the surface pitch may differ from the image's row
    // length.
    const size_t bytes = static_cast<size_t>(rect->w) * 4;
    for (int y = rect->y; y < rect->y + rect->h; ++y)
      std::memcpy(TargetRow(surface, rect->x, y), SourceRow(image, rect->x, y), bytes);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

WindowStack::~WindowStack() {
  // Shared memory and loans go before each window. The icon surface is freed last, since it only
  // points into icon_.
  for (Shown& s : windows_) {
    Unshare(&s);
    SDL_DestroyWindow(s.window);
  }
  if (iconSurface_ != nullptr) SDL_FreeSurface(iconSurface_);
}

void WindowStack::SetIcon(const gdi::Image& icon) {
  if (iconSurface_ != nullptr) SDL_FreeSurface(iconSurface_);
  iconSurface_ = nullptr;
  // The icon surface is built over icon_'s own pixels, not the argument's, which is why the old
  // surface is freed before icon_ is reassigned.
  icon_ = icon;
  if (icon_.width <= 0 || icon_.height <= 0) return;
  // The image's pixels are 0x00RRGGBB: opaque once the top byte is ignored.
  iconSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(icon_.Row(0), icon_.width, icon_.height, 32,
                                                    icon_.width * 4, SDL_PIXELFORMAT_RGB888);
  // If SDL cannot make the surface, the windows keep the icon they already had.
  if (iconSurface_ == nullptr) return;
  for (Shown& s : windows_) SDL_SetWindowIcon(s.window, iconSurface_);
}

WindowStack::Shown* WindowStack::Find(int32_t hwnd) {
  for (Shown& s : windows_) {
    if (s.hwnd == hwnd) return &s;
  }
  return nullptr;
}

bool WindowStack::Create(const WindowView& view, int screenW, int screenH, Shown* out) {
  out->hwnd = view.hwnd;
  out->image = view.image;
  out->lendable = view.lendable;
  out->caption = view.caption;
  out->topmost = view.topmost;
  out->fullscreen = view.fullscreen;
  // A full-screen window sits at the origin with the screen's size, whatever the view says; any
  // other window takes its image's size.
  out->x = view.fullscreen ? 0 : view.x;
  out->y = view.fullscreen ? 0 : view.y;
  out->w = view.fullscreen ? screenW : view.image->width;
  out->h = view.fullscreen ? screenH : view.image->height;
  uint32_t flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN;
  if (view.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  if (!view.fullscreen) flags |= SDL_WINDOW_SKIP_TASKBAR;
  out->window = SDL_CreateWindow(view.caption.c_str(), out->x + originX_, out->y + originY_, out->w,
                                 out->h, flags);
  if (out->window == nullptr) {
    // Only the first failure is printed. The view is left out of the stack, and Set tries to
    // create it again on its next call.
    if (!createFailed_) std::fprintf(stderr, "backend: cannot create a window: %s\n", SDL_GetError());
    createFailed_ = true;
    return false;
  }
  out->id = SDL_GetWindowID(out->window);
  if (iconSurface_ != nullptr) SDL_SetWindowIcon(out->window, iconSurface_);
  out->whole = true;
  return true;
}

void WindowStack::Update(const WindowView& view, Shown* s) {
  // Full-screen windows are never moved or resized here, so they keep the place and size Create
  // gave them.
  if (!view.fullscreen && (view.x != s->x || view.y != s->y)) {
    s->x = view.x;
    s->y = view.y;
    SDL_SetWindowPosition(s->window, s->x + originX_, s->y + originY_);
  }
  if (!view.fullscreen && (view.image->width != s->w || view.image->height != s->h)) {
    s->w = view.image->width;
    s->h = view.image->height;
    TakeBack(s);  // a new size is a new surface
    SDL_SetWindowSize(s->window, s->w, s->h);
    s->whole = true;
  }
  // With another image or lendable pointer, any loan belongs to the old image, so it is returned
  // before the pointers change below.
  if (view.image != s->image || view.lendable != s->lendable) {
    TakeBack(s);
    s->whole = true;
  }
  s->image = view.image;
  s->lendable = view.lendable;
  if (view.caption != s->caption) {
    s->caption = view.caption;
    SDL_SetWindowTitle(s->window, s->caption.c_str());
  }
  if (view.topmost != s->topmost) {
    s->topmost = view.topmost;
    SDL_SetWindowAlwaysOnTop(s->window, s->topmost ? SDL_TRUE : SDL_FALSE);
  }
}

void WindowStack::Set(const std::vector<WindowView>& topFirst, int32_t focus, int screenW,
                      int screenH) {
  std::vector<Shown> next;
  for (const WindowView& view : topFirst) {
    // A view without a drawable image is dropped, so a window already shown for it is destroyed
    // below.
    if (view.image == nullptr || view.image->width <= 0 || view.image->height <= 0) continue;
    if (Shown* old = Find(view.hwnd)) {
      Update(view, old);
      next.push_back(std::move(*old));
      // Moving a Shown copies the raw window pointer. It is nulled here, or the cleanup loop would
      // destroy the window just kept.
      old->window = nullptr;
    } else {
      Shown created;
      if (Create(view, screenW, screenH, &created)) next.push_back(std::move(created));
    }
  }
  // Anything not carried over waits in gone, with its shared memory and loans, until after the
  // restack.
  std::vector<Shown> gone = std::move(windows_);
  windows_ = std::move(next);
  focus_ = focus;
  Restack();
  // Only once the focus is elsewhere: a focused window that goes leaves the
  // display's focus with no window, and keys pressed meanwhile are lost.
  for (Shown& g : gone) {
    if (g.window == nullptr) continue;
    Unshare(&g);
    SDL_DestroyWindow(g.window);
  }
}

void WindowStack::Restack() {
  // Raising from the back of the list forward leaves the first entry, the topmost, above all the
  // others.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) SDL_RaiseWindow(it->window);
  if (SDL_Window* w = Focused()) SDL_SetWindowInputFocus(w);
}

void WindowStack::Changed(int32_t hwnd, int x, int y, int w, int h) {
  Shown* s = Find(hwnd);
  // An unknown hwnd or an empty rectangle is ignored, and so is any piece for a window already due
  // a whole repaint. Coordinates are only clipped in PresentOne.
  if (s == nullptr || s->whole || w <= 0 || h <= 0) return;
  AddDirty(&s->dirty, SDL_Rect{x, y, w, h});
}

void WindowStack::Exposed(uint32_t windowId) {
  for (Shown& s : windows_) {
    // Matches SDL's window id, not the runtime's hwnd.
    if (s.id == windowId) s.whole = true;
  }
}

void WindowStack::Present() {
  for (Shown& s : windows_) PresentOne(&s);
}

void WindowStack::TakeBack(Shown* s) {
  // The loan is weak: if it has already been released, lock fails and there is nothing to return.
  if (std::shared_ptr<gdi::PixelLoan> loan = s->loan.lock()) loan->Return();
  s->loan.reset();
  s->lentFrom = nullptr;
}

void WindowStack::Unshare(Shown* s) {
  TakeBack(s);
  s->shared.reset();
}

bool WindowStack::Lend(Shown* s, SDL_Surface* surface) {
  // Only the full-screen window: it keeps its size and its image for as
  // long as it is up, and it is the one whose copies cost.
  gdi::Image* image = s->lendable;
  // These checks make the surface an exact copy of the image's pixel array: same size, four bytes
  // a pixel, no row padding, no locking, and no pixels beyond width*height.
  if (!s->fullscreen || image == nullptr || image != s->image || !SameLayout(surface) ||
      SDL_MUSTLOCK(surface) || surface->w != image->width || surface->h != image->height ||
      surface->pitch != surface->w * 4 || image->PixelCount() != static_cast<size_t>(image->width) * image->height)
    return false;
  // Shared memory stays the image's when the window goes: no copy then.
  auto loan = std::make_shared<gdi::PixelLoan>(static_cast<gdi::Pixel*>(surface->pixels), image->PixelCount(),
                                               s->shared ? s->shared->Memory() : nullptr);
  image->Borrow(loan);
  // The image may not move into the loan; the caller then copies rectangles as usual.
  if (!image->LivesIn(*loan)) return false;
  s->loan = loan;
  s->lentFrom = surface;
  // The size is remembered so that SurfaceOf notices a resize before SDL replaces this surface.
  s->lentW = surface->w;
  s->lentH = surface->h;
  return true;
}

SDL_Surface* WindowStack::SurfaceOf(Shown* s) {
  int w = 0, h = 0;
  SDL_GetWindowSize(s->window, &w, &h);
  // A resized window gets a new surface from the calls below, and the old
  // one's memory goes: the image must have its pixels back first.
  if (s->lentFrom != nullptr && (w != s->lentW || h != s->lentH)) TakeBack(s);
  // Shared memory is tried once per window. A failed Create sets unshared, and every later call
  // goes straight to SDL's window surface.
  if (s->fullscreen && !s->unshared) {
    // A size change drops the old shared memory, returning any loan, and makes a new buffer of the
    // current size.
    if (s->shared && (w != s->sharedW || h != s->sharedH)) Unshare(s);
    if (!s->shared) {
      s->shared = ShmPresenter::Create(s->window, w, h);
      s->unshared = !s->shared;
      s->sharedW = w;
      s->sharedH = h;
    }
    if (s->shared) return s->shared->Surface();
  }
  return SDL_GetWindowSurface(s->window);
}

void WindowStack::PresentOne(Shown* s) {
  // With nothing to show, the surface is not even fetched.
  if (!s->whole && s->dirty.empty()) return;
  SDL_Surface* surface = SurfaceOf(s);
  if (surface == nullptr) return;
  // The surface can change without a size change, so a loan into the old surface is returned here.
  if (s->lentFrom != nullptr && s->lentFrom != surface) TakeBack(s);
  std::shared_ptr<gdi::PixelLoan> loan = s->loan.lock();
  // When lent, the image's pixels already are the surface's, so rectangles are only clipped, never
  // copied.
  bool lent = loan && s->image->LivesIn(*loan);
  // The server may still be reading what the last present put there.
  if (s->shared && !lent) s->shared->Settle();
  if (s->whole) {
    // A whole repaint replaces the dirty list with the image's full rectangle, for example {0, 0,
    // 800, 600} for an 800x600 image.
    s->dirty.assign(1, SDL_Rect{0, 0, s->image->width, s->image->height});
    if (!lent) lent = Lend(s, surface);  // moving the image in copies it whole
  }
  std::vector<SDL_Rect>& shown = shown_;
  shown.clear();
  for (SDL_Rect r : s->dirty) {
    const bool inside = lent ? Clip(&r, surface->w, surface->h) : CopyRect(*s->image, surface, &r);
    if (inside) shown.push_back(r);
  }
  s->dirty.clear();
  s->whole = false;
  // Every rectangle lay outside the surface, so no update is sent.
  if (shown.empty()) return;
  if (!s->shared) {
    SDL_UpdateWindowSurfaceRects(s->window, shown.data(), static_cast<int>(shown.size()));
    return;
  }
  s->shared->Put(shown);
  // What is drawn next waits until the server has read this.
  loan = s->loan.lock();
  if (lent && loan) loan->Reading(&ShmPresenter::SettleLender, s->shared.get());
}

bool WindowStack::Place(uint32_t windowId, WindowPlace* place) const {
  for (const Shown& s : windows_) {
    if (s.id != windowId) continue;
    place->hwnd = s.hwnd;
    // A window manager may have placed it elsewhere than asked.
    SDL_GetWindowPosition(s.window, &place->x, &place->y);
    // Subtracting the origin turns SDL's desktop coordinates back into the program's coordinates.
    place->x -= originX_;
    place->y -= originY_;
    return true;
  }
  return false;
}

SDL_Window* WindowStack::Fullscreen() const {
  // If several windows are full-screen, the first one in stacking order is returned.
  for (const Shown& s : windows_) {
    if (s.fullscreen) return s.window;
  }
  return nullptr;
}

// Null when focus_ names no window in the current stack.
SDL_Window* WindowStack::Focused() const { return WindowOf(focus_); }

SDL_Window* WindowStack::WindowOf(int32_t hwnd) const {
  for (const Shown& s : windows_) {
    if (s.hwnd == hwnd) return s.window;
  }
  return nullptr;
}

}  // namespace kv::backend
