#pragma once
// Waiting for the next SDL event without SDL_WaitEventTimeout. While SDL
// waits by itself, every event it queues makes it post a wake-up message,
// over a second connection to the X server, to the window it created last:
// here a password prompt or notice, which the program destroys as soon as a
// key closes it. The server may carry out that destroy, sent on the main
// connection, before the message, which then names no window; the BadWindow
// error that follows ends the process in Xlib's default error handler. So on
// X the wait watches the display connection itself, as SDL does inside its
// own wait, and reads events only by polling.

#include <SDL.h>
#include <signal.h>

#include <cstdint>

namespace kv::backend {

// SIGTERM and SIGINT held back for the object's life. They reach the
// program as SDL's quit event (SDL's handler only notes them, the next poll
// turns the note into the event); held while SDL starts or while the queue
// is looked at, they can only arrive inside WaitReadable, which they then
// cut short.
class CloseSignalsHeld {
 public:
  CloseSignalsHeld();
  ~CloseSignalsHeld();
  CloseSignalsHeld(const CloseSignalsHeld&) = delete;
  CloseSignalsHeld& operator=(const CloseSignalsHeld&) = delete;

  // Sleeps until fd is readable, a signal comes or ms pass; with a negative
  // fd only the signal or the time ends it.
  void WaitReadable(int fd, uint32_t ms) const;

 private:
  sigset_t before_;
};

class EventWait {
 public:
  // The next event within ms milliseconds into *event; false when none came.
  // window is any window of the program (the display connection is found
  // through it), or null when none is shown.
  bool Next(uint32_t ms, SDL_Window* window, SDL_Event* event);

 private:
  // The X connection's descriptor, -1 while unknown.
  int DisplayFd(SDL_Window* window);

  int fd_ = -1;
};

}  // namespace kv::backend
