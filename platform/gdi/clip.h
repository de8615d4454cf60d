#pragma once
// Clipping rectangles against an image, safe for any int values.

#include <algorithm>
#include <cstdint>

#include "platform/gdi/gdi.h"

namespace kv::gdi {

// The part of r inside img; w or h is 0 when nothing is left.
inline Rect ClipToImage(const Image& img, const Rect& r) {
  const int64_t x0 = std::max<int64_t>(r.x, 0), y0 = std::max<int64_t>(r.y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{r.x} + std::max(r.w, 0), img.width);
  const int64_t y1 = std::min<int64_t>(int64_t{r.y} + std::max(r.h, 0), img.height);
  if (x1 <= x0 || y1 <= y0) return Rect{0, 0, 0, 0};
  return Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
              static_cast<int>(y1 - y0)};
}

}  // namespace kv::gdi
