#pragma once
// SDL key events to the virtual-key codes the program expects.

#include <SDL.h>

namespace kv::backend {

// 0 for keys the program has no code for. Keypad operators keep their own
// codes whatever the NumLock state; keypad digits follow NumLock as the OS's do.
int VirtualKey(const SDL_Keysym& key);

}  // namespace kv::backend
