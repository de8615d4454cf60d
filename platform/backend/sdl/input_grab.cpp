#include "platform/backend/sdl/input_grab.h"

#include <SDL_syswm.h>

#include <cstring>

#include "platform/backend/sdl/event_wait.h"

namespace kv::backend {
namespace {

constexpr uint32_t kFocusWaitMs = 250;
constexpr unsigned int kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

bool OnX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// The pointer entering or leaving a window only because a grab began or
// ended: the pointer did not move.
Bool GrabCrossing(Display*, XEvent* event, XPointer) {
  return (event->type == EnterNotify || event->type == LeaveNotify) &&
         (event->xcrossing.mode == NotifyGrab || event->xcrossing.mode == NotifyUngrab);
}

// SDL answers every crossing into one of its windows by letting go of both
// grabs, also the crossing a grab itself makes; taking the grab again would
// make another, without end. Those crossings tell the program nothing, so
// they go before SDL reads them.
void DropGrabCrossings(Display* display) {
  XEvent event;
  while (XCheckIfEvent(display, &event, GrabCrossing, nullptr)) {
  }
}

int ButtonBitOfX(unsigned int button) {
  switch (button) {
    case Button1: return 1;
    case Button3: return 2;
    case Button2: return 4;
    default: return 0;
  }
}

int ButtonsOfX(unsigned int state) {
  return ((state & Button1Mask) ? 1 : 0) | ((state & Button3Mask) ? 2 : 0) | ((state & Button2Mask) ? 4 : 0);
}

ServerPointer PointerOf(const XEvent& x) {
  ServerPointer p;
  if (x.type == MotionNotify) {
    p.pointer = true;
    p.x = x.xmotion.x_root;
    p.y = x.xmotion.y_root;
    p.buttons = ButtonsOfX(x.xmotion.state);
  } else if (x.type == ButtonPress || x.type == ButtonRelease) {
    p.button = ButtonBitOfX(x.xbutton.button);
    p.pointer = p.button != 0;  // wheels and the like are no buttons of the program
    p.kind = x.type == ButtonPress ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
    p.x = x.xbutton.x_root;
    p.y = x.xbutton.y_root;
    // The state is the one before the event.
    const int before = ButtonsOfX(x.xbutton.state);
    p.buttons = x.type == ButtonPress ? before | p.button : before & ~p.button;
  }
  return p;
}

}  // namespace

bool InputGrab::TakeServerEvent(ServerPointer* out) {
  if (server_.empty()) return false;
  *out = server_.front();
  server_.pop_front();
  return true;
}

InputGrab::InputGrab() : x11_(OnX11()) {
  if (x11_) SDL_AddEventWatch(&InputGrab::Watch, this);
}

InputGrab::~InputGrab() {
  Hold(nullptr, nullptr);
  if (x11_) SDL_DelEventWatch(&InputGrab::Watch, this);
}

// Called for every event SDL queues, before SDL itself handles the X event
// it came from: notes the ones SDL answers by letting go of grabs.
int InputGrab::Watch(void* self, SDL_Event* event) {
  auto* grab = static_cast<InputGrab*>(self);
  if (event->type != SDL_SYSWMEVENT) return 0;
  const bool x11 = event->syswm.msg != nullptr && event->syswm.msg->subsystem == SDL_SYSWM_X11;
  // The message goes with the SDL_SYSWMEVENT pushed now: keep what it says.
  grab->server_.push_back(x11 ? PointerOf(event->syswm.msg->msg.x11.event) : ServerPointer{});
  if (grab->screen_ == nullptr || !x11) return 0;
  // SDL has handled the X event before this one in full: if that made it
  // let go, the grab is taken again now, not only once SDL has read every
  // event queued behind it.
  if (grab->stale_) grab->TakeX11();
  const XEvent& x = event->syswm.msg->msg.x11.event;
  switch (x.type) {
    case FocusIn:
    case FocusOut:
      // SDL ignores the focus events a grab makes.
      if (x.xfocus.mode != NotifyGrab && x.xfocus.mode != NotifyUngrab) grab->stale_ = true;
      break;
    case PropertyNotify:
      if (x.xproperty.atom == grab->wmState_) grab->stale_ = true;
      break;
    case EnterNotify:
    case LeaveNotify:
    case MapNotify:
    case UnmapNotify:
    case ButtonPress:
    case ButtonRelease: grab->stale_ = true; break;
    default: break;
  }
  return 0;
}

void InputGrab::Hold(SDL_Window* screen, SDL_Window* focus) {
  if (!x11_) {
    SDL_Window* target = screen == nullptr ? nullptr : focus != nullptr ? focus : screen;
    // SDL dropped it when the focus moved; a fresh grab on the same window is needed then.
    if (target != nullptr && !(SDL_GetWindowFlags(target) & SDL_WINDOW_KEYBOARD_GRABBED)) SdlTo(nullptr);
    SdlTo(target);
    screen_ = screen;
    return;
  }
  if (screen != screen_) ReleaseX11();
  if (screen == nullptr) return;
  if (screen_ == nullptr) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(screen, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    display_ = info.info.x11.display;
    screenXid_ = info.info.x11.window;
    wmState_ = XInternAtom(display_, "_NET_WM_STATE", False);
    screen_ = screen;
    // The X events, to see which ones SDL answers by letting go.
    wmEventsBefore_ = SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // SDL's own grab on a button press would move the pointer grab to the
    // focused window, and its end would let go of ours.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  }
  // Windows came or went: SDL lets go when its focused window is destroyed.
  stale_ = true;
  Renew();
}

void InputGrab::Renew() {
  if (!x11_ || screen_ == nullptr) return;
  DropGrabCrossings(display_);
  if (stale_) TakeX11();
}

void InputGrab::TakeX11() {
  Display* display = display_;
  // Keys go on to the focused window (the program's: owner events), but to
  // this client only. The pointer's events all come to the full-screen
  // window, whose pixels are the screen's, and no crossings with them.
  const int pointer = XGrabPointer(display, screenXid_, False, kPointerEvents, GrabModeAsync, GrabModeAsync,
                                   None, None, CurrentTime);
  const int keys = XGrabKeyboard(display, screenXid_, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  // The crossings this grab made are read with its replies.
  DropGrabCrossings(display);
  stale_ = pointer != GrabSuccess || keys != GrabSuccess;
}

void InputGrab::ReleaseX11() {
  if (screen_ == nullptr) return;
  XUngrabPointer(display_, CurrentTime);
  XUngrabKeyboard(display_, CurrentTime);
  XFlush(display_);
  SDL_EventState(SDL_SYSWMEVENT, wmEventsBefore_);
  // Switched off, SDL drops the ones still queued.
  if (wmEventsBefore_ != SDL_ENABLE) server_.clear();
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
  screen_ = nullptr;
  display_ = nullptr;
  screenXid_ = 0;
  stale_ = false;
}

void InputGrab::SdlTo(SDL_Window* window) {
  if (window == sdlWindow_) return;
  if (sdlWindow_ != nullptr) {
    SDL_SetWindowKeyboardGrab(sdlWindow_, SDL_FALSE);
    SDL_SetWindowMouseGrab(sdlWindow_, SDL_FALSE);
  }
  sdlWindow_ = window;
  if (sdlWindow_ == nullptr) return;
  // A grab needs the window to have the input focus first, and SDL knows
  // of the focus only once the server's answer is read; the program may
  // sleep before it reads events again.
  SDL_SetWindowInputFocus(sdlWindow_);
  const uint32_t start = SDL_GetTicks();
  while (!(SDL_GetWindowFlags(sdlWindow_) & SDL_WINDOW_INPUT_FOCUS) && SDL_GetTicks() - start < kFocusWaitMs) {
    PumpEvents();
    SDL_Delay(1);
  }
  SDL_SetWindowKeyboardGrab(sdlWindow_, SDL_TRUE);
  SDL_SetWindowMouseGrab(sdlWindow_, SDL_TRUE);
}

}  // namespace kv::backend
