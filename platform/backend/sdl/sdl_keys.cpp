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

// Media, browser and launch keys, and the rarer keys of the OS's own set.
constexpr std::array kSpecial{
    ScanCode{SDL_SCANCODE_AC_BACK, 0xA6},      ScanCode{SDL_SCANCODE_AC_FORWARD, 0xA7},
    ScanCode{SDL_SCANCODE_AC_REFRESH, 0xA8},   ScanCode{SDL_SCANCODE_AC_STOP, 0xA9},
    ScanCode{SDL_SCANCODE_STOP, 0xA9},         ScanCode{SDL_SCANCODE_AC_SEARCH, 0xAA},
    ScanCode{SDL_SCANCODE_FIND, 0xAA},         ScanCode{SDL_SCANCODE_AC_BOOKMARKS, 0xAB},
    ScanCode{SDL_SCANCODE_AC_HOME, 0xAC},      ScanCode{SDL_SCANCODE_WWW, 0xAC},
    ScanCode{SDL_SCANCODE_MUTE, 0xAD},         ScanCode{SDL_SCANCODE_AUDIOMUTE, 0xAD},
    ScanCode{SDL_SCANCODE_VOLUMEDOWN, 0xAE},   ScanCode{SDL_SCANCODE_VOLUMEUP, 0xAF},
    ScanCode{SDL_SCANCODE_AUDIONEXT, 0xB0},    ScanCode{SDL_SCANCODE_AUDIOPREV, 0xB1},
    ScanCode{SDL_SCANCODE_AUDIOSTOP, 0xB2},    ScanCode{SDL_SCANCODE_AUDIOPLAY, 0xB3},
    ScanCode{SDL_SCANCODE_MAIL, 0xB4},         ScanCode{SDL_SCANCODE_MEDIASELECT, 0xB5},
    ScanCode{SDL_SCANCODE_COMPUTER, 0xB6},     ScanCode{SDL_SCANCODE_APP1, 0xB6},
    ScanCode{SDL_SCANCODE_CALCULATOR, 0xB7},   ScanCode{SDL_SCANCODE_APP2, 0xB7},
    ScanCode{SDL_SCANCODE_SLEEP, 0x5F},        ScanCode{SDL_SCANCODE_CANCEL, 3},
    ScanCode{SDL_SCANCODE_CLEAR, 12},          ScanCode{SDL_SCANCODE_SELECT, 0x29},
    ScanCode{SDL_SCANCODE_EXECUTE, 0x2B},      ScanCode{SDL_SCANCODE_HELP, 0x2F},
    ScanCode{SDL_SCANCODE_MENU, 93},           ScanCode{SDL_SCANCODE_MODE, 18},
    ScanCode{SDL_SCANCODE_KP_COMMA, 0x6C},     ScanCode{SDL_SCANCODE_KP_EQUALS, 0x92},
    ScanCode{SDL_SCANCODE_NONUSBACKSLASH, 0xE2}, ScanCode{SDL_SCANCODE_INTERNATIONAL1, 0xC1},
    ScanCode{SDL_SCANCODE_INTERNATIONAL2, 0x15}, ScanCode{SDL_SCANCODE_INTERNATIONAL3, 220},
    ScanCode{SDL_SCANCODE_INTERNATIONAL4, 0x1C}, ScanCode{SDL_SCANCODE_INTERNATIONAL5, 0x1D},
    ScanCode{SDL_SCANCODE_LANG1, 0x15},        ScanCode{SDL_SCANCODE_LANG2, 0x19},
    ScanCode{SDL_SCANCODE_SEPARATOR, 0x6C},    ScanCode{SDL_SCANCODE_CRSEL, 0xF7},
    ScanCode{SDL_SCANCODE_EXSEL, 0xF8},
};

// Punctuation keys by their place on the keyboard (a US keyboard's characters).
constexpr std::array kPunctuationPlaces{
    ScanCode{SDL_SCANCODE_SEMICOLON, 186},    ScanCode{SDL_SCANCODE_EQUALS, 187},
    ScanCode{SDL_SCANCODE_COMMA, 188},        ScanCode{SDL_SCANCODE_MINUS, 189},
    ScanCode{SDL_SCANCODE_PERIOD, 190},       ScanCode{SDL_SCANCODE_SLASH, 191},
    ScanCode{SDL_SCANCODE_GRAVE, 192},        ScanCode{SDL_SCANCODE_LEFTBRACKET, 219},
    ScanCode{SDL_SCANCODE_BACKSLASH, 220},    ScanCode{SDL_SCANCODE_NONUSHASH, 220},
    ScanCode{SDL_SCANCODE_RIGHTBRACKET, 221}, ScanCode{SDL_SCANCODE_APOSTROPHE, 222},
};

// A key outside the OS's set gets a code of its own above the set's byte
// range, by its place on the keyboard: no two such keys share one, and none
// is taken for a key of the set.
constexpr int kPlaceCodeBase = 0x100;
// What the OS gives a key it cannot tell apart from others.
constexpr int kUnknownKey = 0xFF;

template <class Table>
int Find(const Table& table, SDL_Scancode scan) {
  for (const ScanCode& k : table) {
    if (k.scan == scan) return k.vk;
  }
  return 0;
}

}  // namespace

int VirtualKey(const SDL_Keysym& key) {
  if (int vk = Find(kFixed, key.scancode)) return vk;
  for (const KeypadKey& k : kKeypad) {
    if (k.scan == key.scancode) return (key.mod & KMOD_NUM) ? k.withNum : k.withoutNum;
  }
  if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
    return 112 + (key.scancode - SDL_SCANCODE_F1);
  if (key.scancode >= SDL_SCANCODE_F13 && key.scancode <= SDL_SCANCODE_F24)
    return 124 + (key.scancode - SDL_SCANCODE_F13);
  // Letters, digits and punctuation follow the layout, as the OS's key codes do.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 'A' + (key.sym - SDLK_a);
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return '0' + (key.sym - SDLK_0);
  for (const SymCode& k : kPunctuation) {
    if (k.sym == key.sym) return k.vk;
  }
  if (int vk = Find(kSpecial, key.scancode)) return vk;
  // A key that only its layout's name tells (a remapped key code).
  if ((key.sym & SDLK_SCANCODE_MASK) != 0) {
    if (int vk = Find(kSpecial, static_cast<SDL_Scancode>(key.sym & ~SDLK_SCANCODE_MASK))) return vk;
  }
  // A layout without Latin letters (Cyrillic, Greek) or with other characters
  // on these keys (accented letters, dead keys): the key's place decides.
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    return 'A' + (key.scancode - SDL_SCANCODE_A);
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
    return '1' + (key.scancode - SDL_SCANCODE_1);
  if (key.scancode == SDL_SCANCODE_0) return '0';
  if (int vk = Find(kPunctuationPlaces, key.scancode)) return vk;
  if (key.scancode > SDL_SCANCODE_UNKNOWN && key.scancode < SDL_NUM_SCANCODES)
    return kPlaceCodeBase + key.scancode;
  if ((key.sym & SDLK_SCANCODE_MASK) != 0 && (key.sym & ~SDLK_SCANCODE_MASK) < SDL_NUM_SCANCODES)
    return kPlaceCodeBase + (key.sym & ~SDLK_SCANCODE_MASK);
  return kUnknownKey;
}

}  // namespace kv::backend
