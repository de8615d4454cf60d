/*
 * Turns SDL events into the runtime's InputEvent, with false for events that give none. Translate
 * sends each event by type to Key, Motion, Button or WindowClose. Mouse coordinates are made
 * screen-relative with the window's top-left from lookup_, and then go through Pointer. Pointer
 * keeps the last reported position and held buttons, which Button and repeated moves depend on.
 */
#include "platform/backend/sdl/sdl_input.h"

#include "platform/backend/sdl/sdl_keys.h"

namespace kv::backend {
namespace {

// Maps SDL's mask of held buttons to the program's bits (left 1, right 2, middle 4); for example,
// left and middle held give 5.
int ButtonsOfState(uint32_t state) {
  int bits = 0;
  if (state & SDL_BUTTON_LMASK) bits |= 1;
  if (state & SDL_BUTTON_RMASK) bits |= 2;
  if (state & SDL_BUTTON_MMASK) bits |= 4;
  return bits;
}

}  // namespace

int ButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

void InputTranslator::SetPointer(int x, int y) {
  pointerX_ = x;
  pointerY_ = y;
}

bool InputTranslator::Translate(const SDL_Event& event, InputEvent* out) {
  *out = InputEvent{};
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return Key(event.key, out);
    case SDL_TEXTINPUT:
      out->kind = InputEvent::Kind::Text;
      out->text = event.text.text;
      // Text events with an empty string produce nothing.
      return !out->text.empty();
    case SDL_MOUSEMOTION: return Motion(event.motion, out);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return Button(event.button, out);
    case SDL_WINDOWEVENT: return WindowClose(event.window, out);
    case SDL_QUIT:
      // The session asks the program to end (SIGTERM arrives this way too).
      out->kind = InputEvent::Kind::Close;
      out->window = 0;
      return true;
    default: return false;
  }
}

bool InputTranslator::Key(const SDL_KeyboardEvent& e, InputEvent* out) const {
  out->vk = VirtualKey(e.keysym);
  if (out->vk == 0) return false;
  // A held key repeats as further downs without ups, as the OS sends them.
  out->kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  return true;
}

bool InputTranslator::Motion(const SDL_MouseMotionEvent& e, InputEvent* out) {
  WindowPlace place;
  if (!lookup_(e.windowID, &place)) return false;
  // Takes the held buttons from SDL's own state, not from buttons_; for example, a window at
  // (100,50) and a motion at (10,20) give (110,70).
  return Pointer(InputEvent::Kind::MouseMove, place.x + e.x, place.y + e.y, 0, ButtonsOfState(e.state), out);
}

bool InputTranslator::Button(const SDL_MouseButtonEvent& e, InputEvent* out) {
  const int bit = ButtonBit(e.button);
  WindowPlace place;
  // Buttons other than the three, and windows the lookup no longer knows, produce nothing.
  if (bit == 0 || !lookup_(e.windowID, &place)) return false;
  // A down adds its bit to the held set and an up clears it; for example, held 3 with a right up
  // gives 1.
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  return Pointer(down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp, place.x + e.x,
                 place.y + e.y, bit, down ? (buttons_ | bit) : (buttons_ & ~bit), out);
}

bool InputTranslator::Pointer(InputEvent::Kind kind, int x, int y, int button, int buttons,
                              InputEvent* out) {
  *out = InputEvent{};
  // Updated before the move check, so a dropped move still records which buttons are held.
  buttons_ = buttons;
  if (kind == InputEvent::Kind::MouseMove) {
    // Only the screen position tells: SDL reports the pointer's entry into
    // another window with no relative motion, however far it jumped there.
    if (x == pointerX_ && y == pointerY_) return false;
  }
  pointerX_ = x;
  pointerY_ = y;
  out->kind = kind;
  out->x = x;
  out->y = y;
  out->button = button;
  out->buttons = buttons;
  return true;
}

bool InputTranslator::WindowClose(const SDL_WindowEvent& e, InputEvent* out) const {
  WindowPlace place;
  // Only close requests are kept, and only for windows the lookup still finds.
  if (e.event != SDL_WINDOWEVENT_CLOSE || !lookup_(e.windowID, &place)) return false;
  out->kind = InputEvent::Kind::Close;
  out->window = place.hwnd;
  return true;
}

}  // namespace kv::backend
