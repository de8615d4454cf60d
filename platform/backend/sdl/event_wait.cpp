#include "platform/backend/sdl/event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstring>

namespace kv::backend {
namespace {

constexpr uint32_t kWindowlessStepMs = 10;

bool OnX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

}  // namespace

CloseSignalsHeld::CloseSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGTERM);
  sigaddset(&held, SIGINT);
  pthread_sigmask(SIG_BLOCK, &held, &before_);
}

CloseSignalsHeld::~CloseSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

void CloseSignalsHeld::WaitReadable(int fd, uint32_t ms) const {
  pollfd watched{fd, POLLIN, 0};
  const timespec limit{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  ppoll(&watched, 1, &limit, &before_);
}

int EventWait::DisplayFd(SDL_Window* window) {
  if (fd_ >= 0 || window == nullptr) return fd_;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
    fd_ = ConnectionNumber(info.info.x11.display);
  return fd_;
}

bool EventWait::Next(uint32_t ms, SDL_Window* window, SDL_Event* event) {
  // Elsewhere SDL's own wait wakes without naming a window.
  if (!OnX11()) return SDL_WaitEventTimeout(event, static_cast<int>(std::max<uint32_t>(ms, 1))) != 0;
  const uint32_t start = SDL_GetTicks();
  for (;;) {
    CloseSignalsHeld held;
    // Reads what the connection holds, also events Xlib has already taken
    // off the socket while answering another request, which leave nothing
    // to wake the descriptor.
    SDL_PumpEvents();
    // Not SDL_PollEvent: once it has handed out what one of its own pumps
    // brought, it reports an empty queue until its end-of-pump mark is
    // taken, even with events queued behind the mark by the pump above,
    // and the wait would sleep on with them.
    if (SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
    const uint32_t waited = SDL_GetTicks() - start;
    if (waited >= ms) return false;
    // Everything the connection held is read: its descriptor turns
    // readable with the next event.
    if (const int fd = DisplayFd(window); fd >= 0) {
      held.WaitReadable(fd, ms - waited);
    } else {
      SDL_Delay(std::min(ms - waited, kWindowlessStepMs));
    }
  }
}

}  // namespace kv::backend
