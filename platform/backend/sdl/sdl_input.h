#pragma once
// SDL events to the raw input of the forms runtime: keys as virtual-key
// codes, mouse positions in screen pixels, close requests. Moves that do
// not move the pointer (SDL reports one when a window appears under it) are
// not the user's and are dropped.

#include <SDL.h>

#include <cstdint>
#include <functional>

#include "platform/backend/backend.h"

namespace kv::backend {

struct WindowPlace {
  int32_t hwnd = 0;
  int x = 0, y = 0;  // the window's top-left on the screen
};

class InputTranslator {
 public:
  // Finds the window of an SDL window id; false for windows no longer shown.
  using Lookup = std::function<bool(uint32_t windowId, WindowPlace* place)>;

  explicit InputTranslator(Lookup lookup) : lookup_(std::move(lookup)) {}

  // Where the pointer is before the first event, screen pixels.
  void SetPointer(int x, int y);
  // False for events that are no input of the program.
  bool Translate(const SDL_Event& event, InputEvent* out);
  // A pointer event known by its screen position (the X server's report);
  // false for a move that does not move the pointer.
  bool Pointer(InputEvent::Kind kind, int x, int y, int button, int buttons, InputEvent* out);

 private:
  bool Key(const SDL_KeyboardEvent& e, InputEvent* out) const;
  bool Motion(const SDL_MouseMotionEvent& e, InputEvent* out);
  bool Button(const SDL_MouseButtonEvent& e, InputEvent* out);
  bool WindowClose(const SDL_WindowEvent& e, InputEvent* out) const;

  Lookup lookup_;
  int pointerX_ = -1, pointerY_ = -1;
  int buttons_ = 0;
};

// SDL's button number to the program's button bit (0 for others).
int ButtonBit(uint8_t sdlButton);

}  // namespace kv::backend
