#pragma once
// A window's pixels in memory the X server shares (MIT-SHM), shown without
// SDL's window surface. SDL's update waits for the server's answer after
// every put, a round trip each frame. Here a put is sent and not waited
// for: the memory's next writer waits instead (Settle), and by then the
// server has long read it, which the events and replies that came in since
// tell without asking.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace kv::backend {

class ShmPresenter {
 public:
  // Null when the window is not on X, or its server shares no memory with
  // this client or shows no 32-bit 0x00RRGGBB pixels.
  static std::unique_ptr<ShmPresenter> Create(SDL_Window* window, int width, int height);
  ~ShmPresenter();
  ShmPresenter(const ShmPresenter&) = delete;
  ShmPresenter& operator=(const ShmPresenter&) = delete;

  // The shared pixels as a surface of the window's size (0x00RRGGBB rows).
  SDL_Surface* Surface() const { return surface_; }
  // Keeps the pixels' memory for whoever holds it, past this presenter.
  std::shared_ptr<const void> Memory() const;
  // Sends the rectangles of the surface to the window.
  void Put(const std::vector<SDL_Rect>& rects);
  // Returns once the server has read everything put so far.
  void Settle();
  // For gdi::PixelLoan::Reading.
  static void SettleLender(void* presenter) { static_cast<ShmPresenter*>(presenter)->Settle(); }

  struct X;

 private:
  explicit ShmPresenter(std::unique_ptr<X> x);

  std::unique_ptr<X> x_;
  SDL_Surface* surface_ = nullptr;
  bool reading_ = false;
  unsigned long lastPut_ = 0;  // the last put's request number
};

}  // namespace kv::backend
