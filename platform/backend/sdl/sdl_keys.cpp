#include "platform/backend/sdl/sdl_keys.h"

#include <array>

namespace kv::backend {
namespace {

struct ScanCode {
  SDL_Scancode scan;
  int vk;
};

// Keys whose code does not depend on the keyboard layout.
constexpr std::array kFixed{
    ScanCode{SDL_SCANCODE_BACKSPACE, 8},   ScanCode{SDL_SCANCODE_TAB, 9},
    ScanCode{SDL_SCANCODE_RETURN, 13},     ScanCode{SDL_SCANCODE_KP_ENTER, 13},
    ScanCode{SDL_SCANCODE_LSHIFT, 16},     ScanCode{SDL_SCANCODE_RSHIFT, 16},
    ScanCode{SDL_SCANCODE_LCTRL, 17},      ScanCode{SDL_SCANCODE_RCTRL, 17},
    ScanCode{SDL_SCANCODE_LALT, 18},       ScanCode{SDL_SCANCODE_RALT, 18},
    ScanCode{SDL_SCANCODE_PAUSE, 19},      ScanCode{SDL_SCANCODE_CAPSLOCK, 20},
    ScanCode{SDL_SCANCODE_ESCAPE, 27},     ScanCode{SDL_SCANCODE_SPACE, 32},
    ScanCode{SDL_SCANCODE_PAGEUP, 33},     ScanCode{SDL_SCANCODE_PAGEDOWN, 34},
    ScanCode{SDL_SCANCODE_END, 35},        ScanCode{SDL_SCANCODE_HOME, 36},
    ScanCode{SDL_SCANCODE_LEFT, 37},       ScanCode{SDL_SCANCODE_UP, 38},
    ScanCode{SDL_SCANCODE_RIGHT, 39},      ScanCode{SDL_SCANCODE_DOWN, 40},
    ScanCode{SDL_SCANCODE_PRINTSCREEN, 44}, ScanCode{SDL_SCANCODE_INSERT, 45},
    ScanCode{SDL_SCANCODE_DELETE, 46},     ScanCode{SDL_SCANCODE_LGUI, 91},
    ScanCode{SDL_SCANCODE_RGUI, 92},       ScanCode{SDL_SCANCODE_APPLICATION, 93},
    ScanCode{SDL_SCANCODE_KP_MULTIPLY, 106}, ScanCode{SDL_SCANCODE_KP_PLUS, 107},
    ScanCode{SDL_SCANCODE_KP_MINUS, 109},  ScanCode{SDL_SCANCODE_KP_DIVIDE, 111},
    ScanCode{SDL_SCANCODE_NUMLOCKCLEAR, 144}, ScanCode{SDL_SCANCODE_SCROLLLOCK, 145},
};

// Keypad digits and point: with NumLock on / off.
struct KeypadKey {
  SDL_Scancode scan;
  int withNum;
  int withoutNum;
};
constexpr std::array kKeypad{
    KeypadKey{SDL_SCANCODE_KP_0, 96, 45},  KeypadKey{SDL_SCANCODE_KP_1, 97, 35},
    KeypadKey{SDL_SCANCODE_KP_2, 98, 40},  KeypadKey{SDL_SCANCODE_KP_3, 99, 34},
    KeypadKey{SDL_SCANCODE_KP_4, 100, 37}, KeypadKey{SDL_SCANCODE_KP_5, 101, 12},
    KeypadKey{SDL_SCANCODE_KP_6, 102, 39}, KeypadKey{SDL_SCANCODE_KP_7, 103, 36},
    KeypadKey{SDL_SCANCODE_KP_8, 104, 38}, KeypadKey{SDL_SCANCODE_KP_9, 105, 33},
    KeypadKey{SDL_SCANCODE_KP_PERIOD, 110, 46},
};

struct SymCode {
  SDL_Keycode sym;
  int vk;
};
// Punctuation, by the character the layout puts on the key.
constexpr std::array kPunctuation{
    SymCode{SDLK_SEMICOLON, 186}, SymCode{SDLK_EQUALS, 187}, SymCode{SDLK_COMMA, 188},
    SymCode{SDLK_MINUS, 189},     SymCode{SDLK_PERIOD, 190}, SymCode{SDLK_SLASH, 191},
    SymCode{SDLK_BACKQUOTE, 192}, SymCode{SDLK_LEFTBRACKET, 219},
    SymCode{SDLK_BACKSLASH, 220}, SymCode{SDLK_RIGHTBRACKET, 221}, SymCode{SDLK_QUOTE, 222},
};

}  // namespace

int VirtualKey(const SDL_Keysym& key) {
  for (const ScanCode& k : kFixed) {
    if (k.scan == key.scancode) return k.vk;
  }
  for (const KeypadKey& k : kKeypad) {
    if (k.scan == key.scancode) return (key.mod & KMOD_NUM) ? k.withNum : k.withoutNum;
  }
  if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
    return 112 + (key.scancode - SDL_SCANCODE_F1);
  if (key.scancode >= SDL_SCANCODE_F13 && key.scancode <= SDL_SCANCODE_F24)
    return 124 + (key.scancode - SDL_SCANCODE_F13);
  // Letters and digits follow the layout, as the OS's key codes do.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 'A' + (key.sym - SDLK_a);
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return '0' + (key.sym - SDLK_0);
  for (const SymCode& k : kPunctuation) {
    if (k.sym == key.sym) return k.vk;
  }
  return 0;
}

}  // namespace kv::backend
