// The stretched and keyed row paths against plain per-pixel nearest
// neighbour, over scale factors and clips that pick each of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ddraw/blit.h"

namespace kv::dd::detail {
namespace {

using gdi::Pixel;

struct Picture {
  int w, h;
  std::vector<Pixel> px;
  Pixel At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  Pixel& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
};

// Noise with black patches: whole black rows, rows without black, and
// between them black columns, runs and lone pixels, so keyed rows come
// transparent, opaque and mixed.
Picture Sheet(int w, int h, uint32_t seed) {
  Picture p{w, h, std::vector<Pixel>(static_cast<size_t>(w) * h)};
  uint32_t r = seed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      r = r * 1664525u + 1013904223u;
      const bool black = y % 5 == 3 ||
                         (y % 6 != 1 && (x % 7 == 2 || (x / 3 + y) % 4 == 0 || (r >> 28) == 0));
      // The top byte is junk that the key ignores; some pixels fall in the
      // key range 0..0x0F0F0F without being black.
      const Pixel colour = (r >> 8) & ((r >> 30) == 1 ? 0x0F0F0Fu : 0xFFFFFFu);
      p.At(x, y) = black ? (r & 0xFF000000u) : colour | (r & 0xFF000000u) | 1u;
    }
  return p;
}

// Destination i of an axis reads s + floor((i + 0.5) * sl / dl); pixels
// reading outside the source, or outside the destination, are left alone.
void Reference(Picture& dst, int dx, int dy, int dw, int dh, const Picture& src, int sx, int sy,
               int sw, int sh, const ColourKey& key) {
  auto clear = [&](Pixel p) {
    for (int shift = 0; shift < 24; shift += 8) {
      const Pixel c = (p >> shift) & 0xFFu;
      if (c < ((key.low >> shift) & 0xFFu) || c > ((key.high >> shift) & 0xFFu)) return false;
    }
    return true;
  };
  for (int j = 0; j < dh; ++j)
    for (int i = 0; i < dw; ++i) {
      const int x = dx + i, y = dy + j;
      const int u = sx + static_cast<int>((2 * int64_t{i} + 1) * sw / (2 * int64_t{dw}));
      const int v = sy + static_cast<int>((2 * int64_t{j} + 1) * sh / (2 * int64_t{dh}));
      if (x < 0 || y < 0 || x >= dst.w || y >= dst.h || u < 0 || v < 0 || u >= src.w || v >= src.h)
        continue;
      const Pixel p = src.At(u, v);
      if (key.on && clear(p)) continue;
      dst.At(x, y) = p;
    }
}

TEST(StretchRows, MatchPlainNearestNeighbour) {
  struct Case {
    const char* name;
    int srcW, srcH;               // the source picture
    int sx, sy, sw, sh;           // its rectangle
    int dstW, dstH;               // the destination picture
    int dx, dy, dw, dh;           // its rectangle
  };
  const Case cases[] = {
      {"2.4 x 1.8 (short runs)", 20, 20, 3, 2, 10, 10, 40, 30, 5, 4, 24, 18},
      {"3.75 x 2.8125", 12, 12, 1, 1, 8, 8, 40, 30, 2, 3, 30, 22},
      {"7.5 x 5.625 (long runs)", 12, 12, 2, 0, 8, 8, 70, 50, 3, 1, 60, 45},
      {"whole 2", 9, 9, 0, 0, 9, 9, 20, 20, 1, 1, 18, 18},
      {"whole 4, runs at the block rule", 9, 9, 0, 0, 5, 5, 25, 25, 2, 2, 20, 20},
      {"whole 8, a run a block", 9, 9, 1, 1, 4, 3, 40, 30, 1, 2, 32, 24},
      {"9.5, runs past a block", 6, 6, 0, 0, 4, 4, 40, 40, 0, 0, 38, 38},
      {"20 x 1, runs of several blocks, rows unscaled", 6, 6, 1, 0, 2, 6, 45, 8, 1, 1, 40, 6},
      {"1 x 3, columns unscaled", 8, 8, 0, 0, 8, 4, 12, 14, 2, 1, 8, 12},
      {"shrunk 0.7", 30, 30, 2, 3, 20, 20, 20, 20, 1, 1, 14, 14},
      {"shrunk one way, stretched the other", 30, 10, 0, 0, 30, 5, 40, 40, 0, 0, 13, 29},
      {"1-pixel source", 3, 3, 1, 1, 1, 1, 20, 10, 2, 1, 13, 7},
      {"unscaled", 10, 10, 1, 1, 8, 8, 12, 12, 2, 2, 8, 8},
      {"clipped left and top, runs cut", 10, 10, 0, 0, 10, 10, 30, 30, -7, -5, 47, 33},
      {"clipped right and bottom, runs cut", 10, 10, 0, 0, 10, 10, 30, 30, 3, 4, 47, 33},
      {"clipped on both sides", 10, 10, 0, 0, 6, 6, 20, 20, -9, -9, 38, 38},
      {"source past its left and top", 10, 10, -3, -2, 8, 8, 40, 40, 0, 0, 37, 37},
      {"source past its right and bottom", 10, 10, 5, 6, 8, 8, 40, 40, 1, 1, 37, 37},
  };
  struct Key {
    const char* name;
    ColourKey key;
  };
  const Key keys[] = {
      {"opaque", {}},
      {"keyed black", {true, 0, 0}},
      {"keyed range", {true, 0x000000, 0x0F0F0F}},
  };
  uint32_t seed = 1;
  for (const Case& c : cases)
    for (const Key& k : keys)
      for (const bool compare : {false, true}) {
        const std::string what = std::string(c.name) + ", " + k.name + (compare ? ", compared" : "");
        const Picture src = Sheet(c.srcW, c.srcH, seed++);
        Picture dst = Sheet(c.dstW, c.dstH, seed++);
        const Picture before = dst;
        Picture want = dst;
        Reference(want, c.dx, c.dy, c.dw, c.dh, src, c.sx, c.sy, c.sw, c.sh, k.key);

        const DstPlane to{dst.px.data(), dst.w, 0, 0, {0, 0, dst.w, dst.h}, &dst};
        const SrcPlane from{src.px.data(), src.w, 0, 0, {0, 0, src.w, src.h}, &src};
        std::vector<Rect> bands;
        Blit(to, c.dx, c.dy, c.dw, c.dh, from, c.sx, c.sy, c.sw, c.sh, k.key,
             compare ? &bands : nullptr);
        ASSERT_EQ(dst.px, want.px) << what;
        if (!compare) continue;

        // Every changed pixel lies in a reported band ...
        for (int y = 0; y < dst.h; ++y)
          for (int x = 0; x < dst.w; ++x) {
            if (dst.At(x, y) == before.At(x, y)) continue;
            const bool inBand = std::any_of(bands.begin(), bands.end(), [&](const Rect& b) {
              return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
            });
            ASSERT_TRUE(inBand) << what << ": " << x << "," << y;
          }
        // ... and drawing the same again changes nothing and reports nothing.
        bands.clear();
        Blit(to, c.dx, c.dy, c.dw, c.dh, from, c.sx, c.sy, c.sw, c.sh, k.key, &bands);
        EXPECT_EQ(dst.px, want.px) << what;
        EXPECT_TRUE(bands.empty()) << what;
      }
}

}  // namespace
}  // namespace kv::dd::detail
