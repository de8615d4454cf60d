#pragma once
// Keyboard and pointer grabbed while the saver-running flag is set, so that
// no other program gets input, while the pointer still moves over the whole
// screen and every window of the program sees the moves over it.
//
// On X the grab is the backend's own, on SDL's display connection: SDL's
// grab would confine the pointer to one window, and SDL lets go of any
// grab of its connection whenever the pointer enters one of its windows or
// the input focus moves among them. So the pointer is grabbed for the
// full-screen window with no crossing events (moves and buttons arrive there
// in screen pixels; the runtime finds the window under them itself), the
// keyboard for the same window with keys still reported to the focused one,
// and after every look at SDL's events the grab is taken again if SDL may
// have let go of it. Other video drivers keep SDL's grab on the focused
// window. The grab dies with the process on every way out.

#include <SDL.h>

#include <cstdint>
#include <deque>

#include "platform/backend/backend.h"

struct _XDisplay;

namespace kv::backend {

// A pointer event as the X server reported it, in root-window pixels.
struct ServerPointer {
  bool pointer = false;  // false: the X event was no pointer event
  InputEvent::Kind kind = InputEvent::Kind::MouseMove;
  int x = 0, y = 0;
  int button = 0;   // MouseDown/MouseUp: the program's button bit
  int buttons = 0;  // held after the event
};

class InputGrab {
 public:
  InputGrab();
  ~InputGrab();
  InputGrab(const InputGrab&) = delete;
  InputGrab& operator=(const InputGrab&) = delete;

  // Grabs while screen, the program's full-screen window, is shown; focus
  // is the window with the input focus. A null screen lets go.
  void Hold(SDL_Window* screen, SDL_Window* focus);
  // After every look at SDL's events: takes the grab again where SDL may
  // have let go of it.
  void Renew();
  // Wanted but not held (another client holds it, or the window is not yet
  // viewable): the caller renews it again soon.
  bool Missing() const { return screen_ != nullptr && stale_; }
  // The window the grab belongs to, which must not go before it is let go.
  SDL_Window* Window() const { return x11_ ? screen_ : sdlWindow_; }

  // While the X grab is held every pointer event comes to the full-screen
  // window, also those over the program's other windows; SDL drops the
  // moves outside that window's size and gives clicks there the place of
  // the last move inside, so the pointer's events come from the server's
  // reports instead, where they hold the root position.
  bool PointerFromServer() const { return x11_ && screen_ != nullptr; }
  // The X event behind the next SDL_SYSWMEVENT read, in SDL's order.
  bool TakeServerEvent(ServerPointer* out);

 private:
  static int Watch(void* self, SDL_Event* event);
  void TakeX11();
  void ReleaseX11();
  void SdlTo(SDL_Window* window);

  bool x11_ = false;
  _XDisplay* display_ = nullptr;
  unsigned long screenXid_ = 0;
  unsigned long wmState_ = 0;  // the atom of a window manager's state property
  SDL_Window* screen_ = nullptr;
  SDL_Window* sdlWindow_ = nullptr;  // other drivers: the window SDL grabs for
  bool stale_ = false;  // SDL may have let go since the grab was last taken
  uint8_t wmEventsBefore_ = SDL_DISABLE;
  std::deque<ServerPointer> server_;  // one for each SDL_SYSWMEVENT queued
};

}  // namespace kv::backend
