#pragma once
// The drawing module's two public variables: the screen's twips per pixel,
// set by each dialog's load before it tiles or bevels.

#include <cstdint>

namespace kv {

struct DrawState {
  int16_t giTwipsPerPixelX = 0;
  int16_t giTwipsPerPixelY = 0;
};

}  // namespace kv
