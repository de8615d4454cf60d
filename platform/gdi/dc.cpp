#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"

namespace kv::gdi {

uint32_t DC::GetPixel(int x, int y) const {
  if (!image_ || !image_->Contains(x, y)) return kClrInvalid;
  return ToColour(image_->At(x, y) & 0x00FFFFFFu);
}

uint32_t DC::SetPixel(int x, int y, uint32_t colour) {
  if (!image_ || !image_->Contains(x, y)) return kClrInvalid;
  const uint32_t resolved = ResolveColour(colour);
  image_->At(x, y) = FromColour(resolved);
  return resolved;
}

int DC::GetDeviceCaps(int index) const {
  switch (index) {
    case kBitsPixel: return 32;
    case kPlanes: return 1;
    default: return 0;
  }
}

namespace {

// Shrinks the copy so that both the source and the destination rectangle lie
// inside their images; returns false when nothing is left.
bool ClipBlit(const Image& dst, int& x, int& y, int& w, int& h, const Image& src, int& sx,
              int& sy) {
  auto clipAxis = [](int& d, int& s, int& len, int dLimit, int sLimit) {
    const int lead = std::max({0, -d, -s});
    d += lead;
    s += lead;
    len -= lead;
    len = std::min({len, dLimit - d, sLimit - s});
    return len > 0;
  };
  return clipAxis(x, sx, w, dst.width, src.width) && clipAxis(y, sy, h, dst.height, src.height);
}

}  // namespace

int BitBlt(const DC& dest, int x, int y, int w, int h, const DC& src, int sx, int sy,
           uint32_t rop) {
  if (!dest.valid() || !src.valid() || rop != kSrcCopy) return 0;
  Image& d = *dest.image();
  const Image& s = *src.image();
  if (w <= 0 || h <= 0) return 1;
  if (!ClipBlit(d, x, y, w, h, s, sx, sy)) return 1;
  const size_t bytes = static_cast<size_t>(w) * sizeof(Pixel);
  // Within one image, copy rows in the order that never reads a row already written.
  const bool bottomUp = (&d == &s) && y > sy;
  for (int i = 0; i < h; ++i) {
    const int row = bottomUp ? h - 1 - i : i;
    std::memmove(d.Row(y + row) + x, s.Row(sy + row) + sx, bytes);
  }
  return 1;
}

}  // namespace kv::gdi
