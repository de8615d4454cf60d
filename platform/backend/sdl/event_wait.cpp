#include "platform/backend/sdl/event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kv::backend {
namespace {

constexpr uint32_t kWindowlessStepMs = 10;

bool OnX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

}  // namespace

void PumpEvents() {
  SDL_PumpEvents();
  // SDL's poll pumps only once it has handed out the end mark of its own
  // last pump; left ahead of what this pump brought, the mark would make the
  // next poll report an empty queue, and a quit queued behind it would wait
  // a whole yield.
  SDL_FlushEvent(SDL_POLLSENTINEL);
}

CloseSignalsHeld::CloseSignalsHeld() {
  sigset_t close;
  sigemptyset(&close);
  sigaddset(&close, SIGTERM);
  sigaddset(&close, SIGINT);
  pthread_sigmask(SIG_BLOCK, &close, &before_);
  pthread_sigmask(SIG_SETMASK, nullptr, &held_);
}

CloseSignalsHeld::~CloseSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

void CloseSignalsHeld::WaitReadable(int fd, uint32_t ms) const {
  pollfd watched{fd, POLLIN, 0};
  const timespec limit{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  if (ppoll(&watched, 1, &limit, &before_) < 0 && errno == EINTR) mayHaveCome_ = true;
}

CloseSignalsHeld::LetIn::LetIn(const CloseSignalsHeld& held) : held_(held) {
  pthread_sigmask(SIG_SETMASK, &held_.before_, nullptr);
}

CloseSignalsHeld::LetIn::~LetIn() {
  pthread_sigmask(SIG_SETMASK, &held_.held_, nullptr);
  held_.mayHaveCome_ = true;
}

void CloseSignalsHeld::Pump() const {
  mayHaveCome_ = false;
  PumpEvents();
}

void CloseSignalsHeld::PumpIfOneCame() const {
  if (mayHaveCome_) Pump();
}

int EventWait::DisplayFd(SDL_Window* window) {
  if (fd_ >= 0 || window == nullptr) return fd_;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
    fd_ = ConnectionNumber(info.info.x11.display);
  return fd_;
}

bool EventWait::Next(const CloseSignalsHeld& signals, uint32_t ms, SDL_Window* window,
                     SDL_Event* event) {
  // Elsewhere SDL's own wait wakes without naming a window.
  if (!OnX11()) {
    const CloseSignalsHeld::LetIn open(signals);
    return SDL_WaitEventTimeout(event, static_cast<int>(std::max<uint32_t>(ms, 1))) != 0;
  }
  const uint32_t start = SDL_GetTicks();
  for (;;) {
    // Reads what the connection holds, also events Xlib has already taken
    // off the socket while answering another request, which leave nothing
    // to wake the descriptor.
    signals.Pump();
    // Not SDL_PollEvent: it pumps again, and once it has handed out what
    // one of its own pumps brought it reports an empty queue until its
    // end-of-pump mark is taken.
    if (SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
    const uint32_t waited = SDL_GetTicks() - start;
    if (waited >= ms) return false;
    // Everything the connection held is read: its descriptor turns
    // readable with the next event.
    const int fd = DisplayFd(window);
    signals.WaitReadable(fd, fd >= 0 ? ms - waited : std::min(ms - waited, kWindowlessStepMs));
  }
}

}  // namespace kv::backend
