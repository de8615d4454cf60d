#include "platform/backend/sdl/input_grab.h"

namespace kv::backend {
namespace {
constexpr uint32_t kFocusWaitMs = 250;
}  // namespace

void InputGrab::To(SDL_Window* window) {
  if (window == window_) return;
  if (window_ != nullptr) {
    SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
    SDL_SetWindowMouseGrab(window_, SDL_FALSE);
  }
  window_ = window;
  if (window_ == nullptr) return;
  // A grab needs the window to have the input focus first, and SDL knows
  // of the focus only once the server's answer is read; the program may
  // sleep before it reads events again.
  SDL_SetWindowInputFocus(window_);
  const uint32_t start = SDL_GetTicks();
  while (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) && SDL_GetTicks() - start < kFocusWaitMs) {
    SDL_PumpEvents();
    SDL_Delay(1);
  }
  SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
  SDL_SetWindowMouseGrab(window_, SDL_TRUE);
}

}  // namespace kv::backend
