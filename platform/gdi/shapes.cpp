#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/gdi/clip.h"
#include "platform/gdi/gdi.h"

namespace kv::gdi {
namespace {

// The first and last coordinate a straight line covers going from a to b,
// b excluded, limited so that the span's length fits an int.
std::pair<int, int> SpanBeforeEnd(int a, int b) {
  const int64_t lo = a < b ? a : int64_t{b} + 1;
  const int64_t hi = a < b ? int64_t{b} - 1 : a;
  auto clamp = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -2, INT32_MAX / 2)); };
  return {clamp(lo), clamp(hi)};
}

void Plot(Image& img, int x, int y, Pixel p) {
  if (img.Contains(x, y)) img.At(x, y) = p;
}

}  // namespace

void Line(Image& img, int x1, int y1, int x2, int y2, uint32_t colour) {
  const Pixel p = ColourPixel(colour);
  // Straight lines are spans: far-off end points then cost nothing.
  if (y1 == y2) {
    const auto [lo, hi] = SpanBeforeEnd(x1, x2);
    return FillRect(img, Rect{lo, y1, hi - lo + 1, 1}, p);
  }
  if (x1 == x2) {
    const auto [lo, hi] = SpanBeforeEnd(y1, y2);
    return FillRect(img, Rect{x1, lo, 1, hi - lo + 1}, p);
  }
  if (std::max(x1, x2) < 0 || std::min(x1, x2) >= img.width || std::max(y1, y2) < 0 ||
      std::min(y1, y2) >= img.height) {
    return;  // wholly outside: nothing to plot
  }
  // 64-bit error terms: coordinates far off the image must not overflow.
  const int64_t dx = std::llabs(int64_t{x2} - x1), dy = -std::llabs(int64_t{y2} - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int64_t err = dx + dy;
  int x = x1, y = y1;
  // The end point itself is never drawn, so a chain of lines sharing end
  // points touches each joint once.
  while (x != x2 || y != y2) {
    Plot(img, x, y, p);
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void FillRect(Image& img, const Rect& r, Pixel p) {
  const Rect c = ClipToImage(img, r);
  if (c.w <= 0 || c.h <= 0) return;
  // One row pixel by pixel, the others copied from it: in an unoptimised
  // build a loop over every pixel of a window costs more than its drawing.
  Pixel* first = img.Row(c.y) + c.x;
  std::fill(first, first + c.w, p);
  for (int y = c.y + 1; y < c.y + c.h; ++y) {
    std::memcpy(img.Row(y) + c.x, first, static_cast<size_t>(c.w) * sizeof(Pixel));
  }
}

namespace {

// The rectangle covering both corners, limited to one pixel beyond the image
// on each side: an edge out there is invisible either way, and the clamp keeps
// the arithmetic in range.
Rect Inclusive(const Image& img, int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::clamp(x1, -1, img.width);
  x2 = std::clamp(x2, -1, img.width);
  y1 = std::clamp(y1, -1, img.height);
  y2 = std::clamp(y2, -1, img.height);
  return Rect{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}

}  // namespace

void FillBox(Image& img, int x1, int y1, int x2, int y2, uint32_t colour) {
  FillRect(img, Inclusive(img, x1, y1, x2, y2), ColourPixel(colour));
}

void Box(Image& img, int x1, int y1, int x2, int y2, uint32_t colour) {
  const Rect r = Inclusive(img, x1, y1, x2, y2);
  const Pixel p = ColourPixel(colour);
  FillRect(img, Rect{r.x, r.y, r.w, 1}, p);
  FillRect(img, Rect{r.x, r.y + r.h - 1, r.w, 1}, p);
  FillRect(img, Rect{r.x, r.y, 1, r.h}, p);
  FillRect(img, Rect{r.x + r.w - 1, r.y, 1, r.h}, p);
}

}  // namespace kv::gdi
