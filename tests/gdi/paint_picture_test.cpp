/*
 * Tests PaintPicture drawing one Image into another. One form places the source at its natural
 * size at a position. The other maps a source rectangle onto a destination rectangle by nearest
 * neighbour, with a negative width or height mirroring the image. Both clip to the destination and
 * skip samples outside the source. Painting an image onto itself must read the original pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi.h"

namespace kv::gdi {
namespace {

// A background no source pixel uses, so untouched pixels can be told apart.
constexpr Pixel kBack = 0xEEEEEE;

// Replaces the pixel vector whole; px must hold w*h values, row-major.
Image Make(int w, int h, std::vector<Pixel> px) {
  Image img(w, h);
  img.pixels = std::move(px);
  return img;
}

TEST(PaintPicture, NaturalSizeAtAPositionIsClipped) {
  const Image src = Make(2, 2, {1, 2, 3, 4});
  Image dst(3, 3, kBack);
  // Placed at (2,-1), only source (0,1), value 3, falls inside: it lands on destination (2,0).
  PaintPicture(dst, src, 2, -1);
  EXPECT_EQ(dst.pixels, (std::vector<Pixel>{kBack, kBack, 3, kBack, kBack, kBack, kBack, kBack, kBack}));
}

struct StretchCase {
  const char* name;
  Rect dest, src;
  std::vector<Pixel> expected;  // 4 x 2 destination
};

TEST(PaintPicture, StretchesNearestNeighbour) {
  // Source 4 x 2:  1 2 3 4 / 5 6 7 8
  const Image src = Make(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  const Pixel B = kBack;
  // A destination x samples source x * srcW / destW; for three into four that gives 0,0,1,2, so
  // 1,1,2,3. Samples past the source, such as 4 and 5 when starting at 2, are skipped.
  const StretchCase cases[] = {
      {"double width of a 2x1 part", {0, 0, 4, 1}, {1, 0, 2, 1}, {2, 2, 3, 3, B, B, B, B}},
      {"double height", {0, 0, 1, 2}, {3, 1, 1, 1}, {8, B, B, B, 8, B, B, B}},
      {"halve", {0, 0, 2, 1}, {0, 0, 4, 2}, {1, 3, B, B, B, B, B, B}},
      {"three into four", {0, 0, 4, 1}, {0, 0, 3, 1}, {1, 1, 2, 3, B, B, B, B}},
      {"clipped left keeps its anchor", {-2, 0, 4, 1}, {0, 0, 2, 1}, {2, 2, B, B, B, B, B, B}},
      {"mirrored by a negative width", {4, 0, -4, 1}, {0, 0, 4, 1}, {4, 3, 2, 1, B, B, B, B}},
      {"mirrored by a negative height", {0, 2, 2, -2}, {0, 0, 2, 2}, {5, 6, B, B, 1, 2, B, B}},
      {"source beyond the picture", {0, 0, 4, 1}, {2, 0, 4, 1}, {3, 4, B, B, B, B, B, B}},
      {"empty source", {0, 0, 4, 2}, {0, 0, 0, 2}, {B, B, B, B, B, B, B, B}},
  };
  for (const auto& c : cases) {
    Image dst(4, 2, kBack);
    // Each case starts from a fresh background image.
    PaintPicture(dst, src, c.dest, c.src);
    EXPECT_EQ(dst.pixels, c.expected) << c.name;
  }
}

TEST(PaintPicture, OntoItselfSamplesTheOriginal) {
  Image img = Make(4, 1, {1, 2, 3, 4});
  // Destination x = 1..3 samples source 0..2 of the original; copying in place from left to right
  // would give 1,1,1,1.
  PaintPicture(img, img, Rect{1, 0, 3, 1}, Rect{0, 0, 3, 1});
  EXPECT_EQ(img.pixels, (std::vector<Pixel>{1, 1, 2, 3}));
}

TEST(PaintPicture, FullScreenStretchCoversEveryPixel) {
  Image src(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) src.At(x, y) = static_cast<Pixel>((y << 8) | x);
  Image dst(1920, 1080, kBack);
  PaintPicture(dst, src, Rect{0, 0, 1920, 1080}, Rect{0, 0, 64, 48});
  EXPECT_EQ(dst.At(0, 0), src.At(0, 0));
  // 1919 * 64 / 1920 rounds down to 63, so the last pixel still maps inside the source.
  EXPECT_EQ(dst.At(1919, 1079), src.At(63, 47));
  EXPECT_EQ(dst.At(30, 22), src.At(1, 0));   // 30 * 64 / 1920 = 1, 22 * 48 / 1080 = 0
  // 960 * 64 / 1920 = 32 and 540 * 48 / 1080 = 24.
  EXPECT_EQ(dst.At(960, 540), src.At(32, 24));
}

}  // namespace
}  // namespace kv::gdi
