#include "platform/backend/sdl/input_grab.h"

#include <SDL_syswm.h>

#include <cstdio>

#ifdef KV_SDL_X11_GRAB
#include <X11/Xlib.h>
#endif

namespace kv::backend {
namespace {

#ifdef KV_SDL_X11_GRAB
bool X11Of(SDL_Window* window, Display** display, ::Window* xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *xwindow = info.info.x11.window;
  return true;
}

bool X11Grab(SDL_Window* window) {
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (!X11Of(window, &display, &xwindow)) return false;
  constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  // Owner events: input over the program's own windows still goes to them.
  const int keys = XGrabKeyboard(display, xwindow, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  const int pointer = XGrabPointer(display, xwindow, True, kPointerEvents, GrabModeAsync,
                                   GrabModeAsync, None, None, CurrentTime);
  XFlush(display);
  if (keys != GrabSuccess || pointer != GrabSuccess)
    std::fprintf(stderr, "backend: input grab refused (keyboard %d, pointer %d)\n", keys, pointer);
  return true;
}

void X11Release(SDL_Window* window) {
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (!X11Of(window, &display, &xwindow)) return;
  XUngrabKeyboard(display, CurrentTime);
  XUngrabPointer(display, CurrentTime);
  XFlush(display);
}
#endif

}  // namespace

void InputGrab::To(SDL_Window* window) {
  if (window == window_) return;
  if (window_ != nullptr) Release();
  if (window != nullptr && Take(window)) window_ = window;
}

void InputGrab::Renew() {
#ifdef KV_SDL_X11_GRAB
  if (window_ != nullptr && viaX11_) X11Grab(window_);
#endif
  renewedAt_ = SDL_GetTicks();
}

void InputGrab::Keep(uint32_t nowMs) {
  if (window_ != nullptr && nowMs - renewedAt_ >= kRenewMs) Renew();
}

bool InputGrab::Take(SDL_Window* window) {
  // A grab needs the window to have the input focus first.
  SDL_SetWindowInputFocus(window);
#ifdef KV_SDL_X11_GRAB
  viaX11_ = X11Grab(window);
  if (viaX11_) return true;
#endif
  SDL_SetWindowKeyboardGrab(window, SDL_TRUE);
  SDL_SetWindowMouseGrab(window, SDL_TRUE);
  return true;
}

void InputGrab::Release() {
#ifdef KV_SDL_X11_GRAB
  if (viaX11_) X11Release(window_);
#endif
  if (!viaX11_) {
    SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
    SDL_SetWindowMouseGrab(window_, SDL_FALSE);
  }
  window_ = nullptr;
  viaX11_ = false;
}

}  // namespace kv::backend
