#pragma once
// SDL key events to the virtual-key codes the program expects.

#include <SDL.h>

namespace kv::backend {

// Every key has a non-zero code: letters, digits and punctuation by the
// layout, else by their place on the keyboard; media and browser keys by
// their own codes; any other key a code of its own above 0xFF, the same for
// its place on the keyboard whatever the layout, and 0xFF only for a key SDL
// cannot place. Keypad operators keep their own codes whatever the NumLock
// state; keypad digits follow NumLock as the OS's do.
int VirtualKey(const SDL_Keysym& key);

}  // namespace kv::backend
