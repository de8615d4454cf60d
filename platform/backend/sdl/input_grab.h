#pragma once
// Keyboard and pointer grabbed to the saver window while the saver-running
// flag is set. On X11 the grab is taken on the window itself with events
// still reported to the program's other windows (the splash, the password
// prompt) as usual; SDL's own grab would follow the focus and drop when a
// prompt takes it. The grab dies with the process on every way out.

#include <SDL.h>

namespace kv::backend {

class InputGrab {
 public:
  // Grabs to window (null: releases); a repeated call with the same window does nothing.
  void To(SDL_Window* window);
  bool Held() const { return window_ != nullptr; }
  SDL_Window* Window() const { return window_; }
  // Takes the grab again: SDL lets go of keyboard and pointer whenever the
  // focus moves between windows, ours included, at once or a little later.
  void Renew();
  // Renews at most every kRenewMs; cheap enough to call at every yield.
  void Keep(uint32_t nowMs);

 private:
  bool Take(SDL_Window* window);
  void Release();

  static constexpr uint32_t kRenewMs = 250;

  SDL_Window* window_ = nullptr;
  bool viaX11_ = false;
  uint32_t renewedAt_ = 0;
};

}  // namespace kv::backend
