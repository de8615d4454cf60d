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

// SDL's pump, whose events the next poll hands out.
void PumpEvents();

// SIGTERM and SIGINT held back on the program's thread for the object's
// life (the backend's, from before SDL starts). They reach the program as
// SDL's quit event: SDL's handler only notes them, a pump turns the note
// into the event. Held, they get in only inside the waits below, which they
// cut short; so a look at the queue followed by a wait never misses one that
// comes in between, and no pause changes the mask twice to make sure.
class CloseSignalsHeld {
 public:
  CloseSignalsHeld();
  ~CloseSignalsHeld();
  CloseSignalsHeld(const CloseSignalsHeld&) = delete;
  CloseSignalsHeld& operator=(const CloseSignalsHeld&) = delete;

  // Sleeps until fd is readable, a signal comes or ms pass; with a negative
  // fd only the signal or the time ends it.
  void WaitReadable(int fd, uint32_t ms) const;

  // The signals get in for the scope's life: for a wait of SDL's own.
  class LetIn {
   public:
    explicit LetIn(const CloseSignalsHeld& held);
    ~LetIn();
    LetIn(const LetIn&) = delete;
    LetIn& operator=(const LetIn&) = delete;

   private:
    const CloseSignalsHeld& held_;
  };

  // SDL's pump. Where a signal may have got in since the last one, the
  // pump that turns it into the quit event; otherwise nothing.
  void Pump() const;
  void PumpIfOneCame() const;

 private:
  sigset_t before_;
  sigset_t held_;
  mutable bool mayHaveCome_ = false;
};

class EventWait {
 public:
  // The next event within ms milliseconds into *event; false when none came.
  // window is any window of the program (the display connection is found
  // through it), or null when none is shown.
  bool Next(const CloseSignalsHeld& signals, uint32_t ms, SDL_Window* window, SDL_Event* event);

 private:
  // The X connection's descriptor, -1 while unknown.
  int DisplayFd(SDL_Window* window);

  int fd_ = -1;
};

}  // namespace kv::backend
