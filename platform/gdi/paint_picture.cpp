#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"

namespace kv::gdi {
namespace {

// One axis of a stretch: a negative size flips that axis, as a negative
// width or height does for the program's picture painting.
struct Axis {
  int64_t start, size;
  bool flipped;
};

Axis Normalise(int start, int size) {
  if (size < 0) return {int64_t{start} + size, -int64_t{size}, true};
  return {start, size, false};
}

// For each destination coordinate inside [0, limit), the source coordinate it
// samples, or -1 where the source rectangle leaves the source image.
// Returns the first destination coordinate covered; map holds the run.
int64_t BuildMap(const Axis& d, const Axis& s, int destLimit, int srcLimit,
                 std::vector<int>& map) {
  map.clear();
  const int64_t first = std::max<int64_t>(d.start, 0);
  const int64_t last = std::min<int64_t>(d.start + d.size, destLimit);
  const bool flip = d.flipped != s.flipped;
  for (int64_t dc = first; dc < last; ++dc) {
    // 128-bit product: both factors may approach 2^32 for absurd rectangles.
    int64_t offset = static_cast<int64_t>(static_cast<__int128>(dc - d.start) * s.size / d.size);
    if (flip) offset = s.size - 1 - offset;
    const int64_t sc = s.start + offset;
    map.push_back(sc >= 0 && sc < srcLimit ? static_cast<int>(sc) : -1);
  }
  return first;
}

}  // namespace

void PaintPicture(Image& dest, const Image& src, const Rect& destRect, const Rect& srcRect) {
  const Axis dx = Normalise(destRect.x, destRect.w), dy = Normalise(destRect.y, destRect.h);
  const Axis sx = Normalise(srcRect.x, srcRect.w), sy = Normalise(srcRect.y, srcRect.h);
  if (dx.size == 0 || dy.size == 0 || sx.size == 0 || sy.size == 0) return;
  // Source and destination may be the same image: sample from a copy then.
  const Image* from = &src;
  Image copy;
  if (&src == &dest) {
    copy = src;
    from = &copy;
  }
  std::vector<int> xmap, ymap;
  const int64_t x0 = BuildMap(dx, sx, dest.width, from->width, xmap);
  const int64_t y0 = BuildMap(dy, sy, dest.height, from->height, ymap);
  // Unstretched across and inside the source at both ends: the map is one
  // run of source columns, so each row is a single copy.
  const bool oneRun = dx.size == sx.size && dx.flipped == sx.flipped && !xmap.empty() &&
                      xmap.front() >= 0 && xmap.back() >= 0;
  for (size_t j = 0; j < ymap.size(); ++j) {
    if (ymap[j] < 0) continue;
    const Pixel* in = from->Row(ymap[j]);
    Pixel* out = dest.Row(static_cast<int>(y0 + static_cast<int64_t>(j))) + x0;
    if (oneRun) {
      // Never the same memory (a copy is taken above), so memcpy, which a
      // sanitizer build runs at full speed unlike memmove.
      std::memcpy(out, in + xmap.front(), xmap.size() * sizeof(Pixel));
      continue;
    }
    for (size_t i = 0; i < xmap.size(); ++i) {
      if (xmap[i] >= 0) out[i] = in[xmap[i]];
    }
  }
}

void PaintPicture(Image& dest, const Image& src, int x, int y) {
  PaintPicture(dest, src, Rect{x, y, src.width, src.height}, Rect{0, 0, src.width, src.height});
}

}  // namespace kv::gdi
