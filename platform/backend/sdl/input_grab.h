#pragma once
// Keyboard and pointer grabbed while the saver-running flag is set. SDL
// keeps a grab only on the window with the input focus and drops it when
// the focus moves (to the splash or a prompt over the saver window), so the
// grab follows the focus among the program's windows. It dies with the
// process on every way out.

#include <SDL.h>

namespace kv::backend {

class InputGrab {
 public:
  // Grabs to window (null: releases); a repeated call with the same window does nothing.
  void To(SDL_Window* window);
  SDL_Window* Window() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
};

}  // namespace kv::backend
