#pragma once
// The screen as the user would see it: every window image drawn bottom-up
// at its position on a black screen, clipped to the screen.

#include <vector>

#include "platform/backend/backend.h"
#include "platform/gdi/image.h"

namespace kv::backend {

gdi::Image ComposeScreen(int width, int height, const std::vector<WindowView>& topFirst);
// The same into screen, reusing its pixels when it already has the size: an
// observer that looks at every frame need not allocate and clear a new one.
void ComposeScreenInto(gdi::Image& screen, int width, int height,
                       const std::vector<WindowView>& topFirst);

}  // namespace kv::backend
