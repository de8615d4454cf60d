// SDL's events as the program's raw input, without a display: key codes,
// pointer positions on the screen, buttons, close requests.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "platform/backend/sdl/sdl_input.h"
#include "platform/backend/sdl/sdl_keys.h"

namespace kv::backend {
namespace {

struct KeyCase {
  SDL_Scancode scan;
  SDL_Keycode sym;
  uint16_t mod;
  int vk;
};

TEST(SdlKeys, VirtualKeyCodes) {
  const std::vector<KeyCase> cases{
      // The saver's own keys, with NumLock on and off.
      {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NUM, 109},
      {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NONE, 109},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NUM, 107},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, 107},
      {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_NUM, 106},
      {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_NONE, 106},
      // The main keyboard's minus is not the keypad's.
      {SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_NONE, 189},
      // Keypad digits follow NumLock.
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, 104},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, 38},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, 46},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, 13},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 13},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 27},
      {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_SHIFT, 9},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, 8},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, 46},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, 37},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, 40},
      {SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, 36},
      {SDL_SCANCODE_END, SDLK_END, KMOD_NONE, 35},
      {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_NONE, 16},
      {SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_NONE, 17},
      {SDL_SCANCODE_RALT, SDLK_RALT, KMOD_NONE, 18},
      {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, 112},
      {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, 123},
      // Letters and digits by the layout's character: a French keyboard's A key is Q's place.
      {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 65},
      {SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, 65},
      {SDL_SCANCODE_Z, SDLK_z, KMOD_SHIFT, 90},
      {SDL_SCANCODE_0, SDLK_0, KMOD_NONE, 48},
      {SDL_SCANCODE_9, SDLK_9, KMOD_NONE, 57},
      // Keys whose layout gives no Latin letter or digit: by their place.
      {SDL_SCANCODE_A, 0x444, KMOD_NONE, 65},           // Cyrillic ef
      {SDL_SCANCODE_Z, 0x3B6, KMOD_NONE, 90},           // Greek zeta
      {SDL_SCANCODE_2, 0xE9, KMOD_NONE, 50},            // e acute on a French keyboard
      {SDL_SCANCODE_SEMICOLON, 0xF6, KMOD_NONE, 186},   // o umlaut on a German one
      {SDL_SCANCODE_LEFTBRACKET, 0x445, KMOD_NONE, 219},
      {SDL_SCANCODE_GRAVE, SDLK_UNKNOWN, KMOD_NONE, 192},  // a dead key
      // Media, browser and launch keys by their own codes, also when only the name tells.
      {SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, KMOD_NONE, 0xAF},
      {SDL_SCANCODE_VOLUMEDOWN, SDLK_VOLUMEDOWN, KMOD_NONE, 0xAE},
      {SDL_SCANCODE_MUTE, SDLK_MUTE, KMOD_NONE, 0xAD},
      {SDL_SCANCODE_AUDIOMUTE, SDLK_AUDIOMUTE, KMOD_NONE, 0xAD},
      {SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY, KMOD_NONE, 0xB3},
      {SDL_SCANCODE_AUDIONEXT, SDLK_AUDIONEXT, KMOD_NONE, 0xB0},
      {SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, KMOD_NONE, 0xA6},
      {SDL_SCANCODE_AC_HOME, SDLK_AC_HOME, KMOD_NONE, 0xAC},
      {SDL_SCANCODE_MAIL, SDLK_MAIL, KMOD_NONE, 0xB4},
      {SDL_SCANCODE_CALCULATOR, SDLK_CALCULATOR, KMOD_NONE, 0xB7},
      {SDL_SCANCODE_UNKNOWN, SDLK_VOLUMEUP, KMOD_NONE, 0xAF},
      {SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, KMOD_NONE, 0xE2},
      {SDL_SCANCODE_SEPARATOR, SDLK_SEPARATOR, KMOD_NONE, 0x6C},
      {SDL_SCANCODE_CRSEL, SDLK_CRSEL, KMOD_NONE, 0xF7},
      // A key SDL cannot place: the code the OS gives a key it cannot tell.
      {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, 0xFF},
  };
  for (const KeyCase& c : cases) {
    SDL_Keysym key{};
    key.scancode = c.scan;
    key.sym = c.sym;
    key.mod = c.mod;
    EXPECT_EQ(VirtualKey(key), c.vk) << SDL_GetScancodeName(c.scan) << " mod " << c.mod;
  }
}

int CodeOf(SDL_Scancode scan, SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.scancode = scan;
  key.sym = sym;
  key.mod = mod;
  return VirtualKey(key);
}

// Keys outside the OS's set (brightness, eject, power, the keypad's
// parentheses, undo ...) each get a code of their own: never one a key of the
// set has, the same whatever the layout names on the key, and found also
// when only the key's name tells which it is.
TEST(SdlKeys, KeysWithoutACodeGetOnesOfTheirOwn) {
  std::map<int, SDL_Scancode> owner;
  for (int s = 1; s < SDL_NUM_SCANCODES; ++s) {
    const auto scan = static_cast<SDL_Scancode>(s);
    const int vk = CodeOf(scan, SDL_SCANCODE_TO_KEYCODE(scan));
    ASSERT_NE(vk, 0) << SDL_GetScancodeName(scan);
    if (vk > 0xFF) {
      const auto [it, fresh] = owner.emplace(vk, scan);
      EXPECT_TRUE(fresh) << SDL_GetScancodeName(scan) << " and " << SDL_GetScancodeName(it->second)
                         << " share " << vk;
    }
  }
  const std::vector<SDL_Scancode> unlisted{SDL_SCANCODE_BRIGHTNESSUP, SDL_SCANCODE_BRIGHTNESSDOWN,
                                           SDL_SCANCODE_EJECT,        SDL_SCANCODE_POWER,
                                           SDL_SCANCODE_KP_LEFTPAREN, SDL_SCANCODE_UNDO,
                                           SDL_SCANCODE_KBDILLUMUP,   SDL_SCANCODE_AUDIOREWIND};
  std::set<int> codes;
  for (SDL_Scancode scan : unlisted) {
    const int vk = CodeOf(scan, SDL_SCANCODE_TO_KEYCODE(scan));
    codes.insert(vk);
    EXPECT_GT(vk, 0xFF) << SDL_GetScancodeName(scan) << ": a code of the OS's own set";
    EXPECT_EQ(CodeOf(scan, SDLK_UNKNOWN, KMOD_NUM | KMOD_SHIFT), vk) << SDL_GetScancodeName(scan);
    EXPECT_EQ(CodeOf(SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_TO_KEYCODE(scan)), vk)
        << SDL_GetScancodeName(scan) << " by its name only";
  }
  EXPECT_EQ(codes.size(), unlisted.size()) << "two keys share a code";
}

// Two windows: hwnd 7 at (100, 50) and hwnd 9 at the screen's origin.
class Translator : public testing::Test {
 protected:
  Translator()
      : input_([](uint32_t id, WindowPlace* place) {
          if (id == 1) *place = {7, 100, 50};
          else if (id == 2) *place = {9, 0, 0};
          else return false;
          return true;
        }) {
    input_.SetPointer(500, 400);
  }
  static SDL_Event Motion(uint32_t window, int x, int y, int xrel, int yrel, uint32_t state = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    e.motion.state = state;
    return e;
  }
  static SDL_Event Button(Uint32 type, uint32_t window, uint8_t button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Scancode scan, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scan;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  InputTranslator input_;
  InputEvent out_;
};

TEST_F(Translator, MovesAreScreenPixelsAndStillOnesAreDropped) {
  // SDL reports a window appearing under a still pointer as a move: not the user's.
  EXPECT_FALSE(input_.Translate(Motion(2, 500, 400, 0, 0), &out_));
  EXPECT_FALSE(input_.Translate(Motion(1, 400, 350, 3, 0), &out_)) << "no change of screen position";
  ASSERT_TRUE(input_.Translate(Motion(1, 3, 4, -2, 1, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK), &out_));
  EXPECT_EQ(out_.kind, InputEvent::Kind::MouseMove);
  EXPECT_EQ(out_.x, 103);
  EXPECT_EQ(out_.y, 54);
  EXPECT_EQ(out_.buttons, 3);
  // SDL gives a pointer that jumps into another window no relative motion.
  ASSERT_TRUE(input_.Translate(Motion(2, 600, 450, 0, 0), &out_)) << "a jump into another window";
  EXPECT_EQ(out_.x, 600);
  EXPECT_EQ(out_.y, 450);
  EXPECT_FALSE(input_.Translate(Motion(5, 1, 1, 1, 1), &out_)) << "a window that is gone";
}

TEST_F(Translator, ButtonsCarryTheirBitAndTheHeldState) {
  ASSERT_TRUE(input_.Translate(Button(SDL_MOUSEBUTTONDOWN, 2, SDL_BUTTON_RIGHT, 20, 30), &out_));
  EXPECT_EQ(out_.kind, InputEvent::Kind::MouseDown);
  EXPECT_EQ(out_.button, 2);
  EXPECT_EQ(out_.buttons, 2);
  ASSERT_TRUE(input_.Translate(Button(SDL_MOUSEBUTTONDOWN, 1, SDL_BUTTON_MIDDLE, 1, 2), &out_));
  EXPECT_EQ(out_.x, 101);
  EXPECT_EQ(out_.y, 52);
  EXPECT_EQ(out_.buttons, 6);
  ASSERT_TRUE(input_.Translate(Button(SDL_MOUSEBUTTONUP, 1, SDL_BUTTON_RIGHT, 1, 2), &out_));
  EXPECT_EQ(out_.kind, InputEvent::Kind::MouseUp);
  EXPECT_EQ(out_.button, 2);
  EXPECT_EQ(out_.buttons, 4);
  EXPECT_FALSE(input_.Translate(Button(SDL_MOUSEBUTTONDOWN, 1, SDL_BUTTON_X1, 1, 2), &out_));
}

TEST_F(Translator, HeldKeyRepeatsAsDownsAndTextComesAsText) {
  std::vector<InputEvent::Kind> kinds;
  for (const SDL_Event& e : {Key(SDL_KEYDOWN, SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS),
                             Key(SDL_KEYDOWN, SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, true),
                             Key(SDL_KEYUP, SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS)}) {
    ASSERT_TRUE(input_.Translate(e, &out_));
    EXPECT_EQ(out_.vk, 109);
    kinds.push_back(out_.kind);
  }
  EXPECT_EQ(kinds, (std::vector{InputEvent::Kind::KeyDown, InputEvent::Kind::KeyDown,
                                InputEvent::Kind::KeyUp}));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "é");
  ASSERT_TRUE(input_.Translate(text, &out_));
  EXPECT_EQ(out_.kind, InputEvent::Kind::Text);
  EXPECT_EQ(out_.text, "é");
}

TEST_F(Translator, CloseRequests) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_TRUE(input_.Translate(quit, &out_));
  EXPECT_EQ(out_.kind, InputEvent::Kind::Close);
  EXPECT_EQ(out_.window, 0);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = 1;
  ASSERT_TRUE(input_.Translate(close, &out_));
  EXPECT_EQ(out_.kind, InputEvent::Kind::Close);
  EXPECT_EQ(out_.window, 7);
  close.window.event = SDL_WINDOWEVENT_EXPOSED;
  EXPECT_FALSE(input_.Translate(close, &out_));
}

}  // namespace
}  // namespace kv::backend
