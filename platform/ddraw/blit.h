#pragma once
// The pixel engine under DDSurface: clipped, optionally stretched and
// colour-keyed rectangle copies between planes of pixels.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/image.h"

namespace kv::dd::detail {

struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open, in surface coordinates
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  // The smallest rectangle holding both.
  Rect Joined(const Rect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
};

// Pixels of a surface: data[0] is the surface pixel (originX, originY);
// clip, in surface coordinates, bounds the pixels that may be touched.
template <class P>
struct Plane {
  P* data = nullptr;
  int stride = 0;
  int originX = 0, originY = 0;
  Rect clip;
  const void* identity = nullptr;  // the same value for planes sharing pixels

  // The pixel (originX, y) of the surface.
  P* Row(int y) const { return data + static_cast<std::ptrdiff_t>(y - originY) * stride; }
  bool Valid() const { return data != nullptr && !clip.Empty(); }
};

using DstPlane = Plane<gdi::Pixel>;
using SrcPlane = Plane<const gdi::Pixel>;

// Transparent source pixels: every channel within low..high.
struct ColourKey {
  bool on = false;
  gdi::Pixel low = 0, high = 0;
};

// The columns x0..x1-1 of one row of a surface outside which the row is
// known to be black (empty: all black). A move within the surface need not
// touch black that lands on black.
struct RowInk {
  int x0 = 0, x1 = 0;
  bool Empty() const { return x0 >= x1; }
  // The smallest run holding both.
  RowInk Joined(const RowInk& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::max(x1, o.x1)};
  }
  bool operator==(const RowInk&) const = default;
};

// Copies src's (sx, sy, sw, sh) onto dst's (dx, dy, dw, dh), stretched by
// nearest neighbour, clipping both rectangles consistently; overlapping
// planes of the same identity copy as if through a temporary. Returns the
// destination rectangle written (empty when nothing was). With `changed`,
// appends bands of that rectangle that hold every pixel the copy changed
// (the rest holds what it held before).
Rect Blit(const DstPlane& dst, int64_t dx, int64_t dy, int64_t dw, int64_t dh, const SrcPlane& src,
          int64_t sx, int64_t sy, int64_t sw, int64_t sh, const ColourKey& key,
          std::vector<Rect>* changed = nullptr);

// Moves plane's (sx, sy, w, h) to (dx, dy), clipped, as if through a
// temporary. ink has one entry per row of plane's image (row 0 at
// originY); it says where rows may not be black, and is kept so. Returns the
// destination rectangle; with `changed`, appends bands holding every pixel
// the move changed.
Rect MoveWithin(const DstPlane& plane, std::vector<RowInk>& ink, int64_t dx, int64_t dy, int64_t w,
                int64_t h, int64_t sx, int64_t sy, std::vector<Rect>* changed = nullptr);

// Paints every pixel of dst's clip with colour.
void Fill(const DstPlane& dst, gdi::Pixel colour);

}  // namespace kv::dd::detail
