#pragma once
// SDL key events to the virtual-key codes the program expects.

#include <SDL.h>

namespace kv::backend {

// Every key has a non-zero code: letters, digits and punctuation by the
// layout, else by their place on the keyboard; media and browser keys by
// their own codes; any other key 0xFF, as the OS gives a key without one.
// Keypad operators keep their own codes whatever the NumLock state; keypad
// digits follow NumLock as the OS's do.
int VirtualKey(const SDL_Keysym& key);

}  // namespace kv::backend
