#pragma once
// The forms runtime's top-level windows as real, borderless SDL windows of
// the same size and place (the runtime draws frames and captions itself).
// Each window's pixels go through its software surface; Present copies the
// rectangles the runtime reported changed, as they are, and updates just
// those. The full-screen window's image moves into its surface instead,
// when the surface has the image's layout: what is drawn on the image is
// then already in the surface, and Present only updates the rectangles.
// The image gets its pixels back (a copy) before the surface can go: the
// window resizes, goes or gets another image. On X the full-screen window
// is shown from memory shared with the server (ShmPresenter), and the
// present does not wait for the server; when that window goes, the image
// stays in the memory, without a copy. Without a window manager
// nothing keeps the stacking order, so the stack raises its windows itself,
// bottom first, whenever the set or the focus changes.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/sdl_input.h"
#include "platform/backend/sdl/shm_present.h"

namespace kv::backend {

class WindowStack {
 public:
  WindowStack() = default;
  WindowStack(const WindowStack&) = delete;
  WindowStack& operator=(const WindowStack&) = delete;
  ~WindowStack();

  // Where the program's 0, 0 lies in SDL's coordinates (the primary
  // monitor's top-left); set before the first window.
  void SetOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
  }
  // Creates, moves, resizes and destroys windows to match; topmost first.
  void Set(const std::vector<WindowView>& topFirst, int32_t focus, int screenW, int screenH);
  // A rectangle of a window's image changed (image pixels).
  void Changed(int32_t hwnd, int x, int y, int w, int h);
  // Shows every change since the last call.
  void Present();
  // The window's contents were lost (expose, new surface): shown whole again.
  void Exposed(uint32_t windowId);

  // The icon of every window, those shown and those to come.
  void SetIcon(const gdi::Image& icon);

  bool Place(uint32_t windowId, WindowPlace* place) const;
  SDL_Window* Fullscreen() const;
  SDL_Window* WindowOf(int32_t hwnd) const;
  SDL_Window* Focused() const;
  // One of the windows shown, or null.
  SDL_Window* Any() const { return windows_.empty() ? nullptr : windows_.back().window; }

 private:
  struct Shown {
    int32_t hwnd = 0;
    SDL_Window* window = nullptr;
    uint32_t id = 0;
    const gdi::Image* image = nullptr;
    std::string caption;
    int x = 0, y = 0, w = 0, h = 0;
    bool topmost = false;
    bool fullscreen = false;
    bool whole = true;  // repaint everything, unconditionally
    std::vector<SDL_Rect> dirty;
    gdi::Image* lendable = nullptr;
    // The surface memory lent to the image, while the image may live there.
    std::weak_ptr<gdi::PixelLoan> loan;
    SDL_Surface* lentFrom = nullptr;
    int lentW = 0, lentH = 0;
    // The full-screen window's shared memory on X, of sharedW x sharedH;
    // unshared once it could not be had: SDL's window surface then.
    std::unique_ptr<ShmPresenter> shared;
    int sharedW = 0, sharedH = 0;
    bool unshared = false;
  };

  Shown* Find(int32_t hwnd);
  bool Create(const WindowView& view, int screenW, int screenH, Shown* out);
  void Update(const WindowView& view, Shown* shown);
  void Restack();
  void PresentOne(Shown* shown);
  // The surface the window's pixels go to, or null.
  SDL_Surface* SurfaceOf(Shown* shown);
  // The image gives its pixels back and the window's shared memory goes.
  static void Unshare(Shown* shown);
  // Moves the image into surface when it has the image's layout.
  bool Lend(Shown* shown, SDL_Surface* surface);
  // The image takes its pixels back from the surface, if it still lives there.
  static void TakeBack(Shown* shown);

  std::vector<Shown> windows_;  // topmost first
  std::vector<SDL_Rect> shown_;  // PresentOne's, kept for its capacity
  gdi::Image icon_;
  SDL_Surface* iconSurface_ = nullptr;  // over icon_'s pixels
  int32_t focus_ = 0;
  bool createFailed_ = false;
  int originX_ = 0, originY_ = 0;
};

// Copies rect of image (clipped to both, and narrowed to that) onto the
// surface; false when nothing of it lies inside both.
bool CopyRect(const gdi::Image& image, SDL_Surface* surface, SDL_Rect* rect);

}  // namespace kv::backend
