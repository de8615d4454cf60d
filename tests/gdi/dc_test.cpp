/*
 * Tests the DC drawing context and BitBlt. A DC wraps a pointer to an Image, converts program
 * colours to pixels on writes and back on reads, and answers kClrInvalid outside the image or
 * without one. BitBlt copies a rectangle between two DCs with kSrcCopy only, clips it against both
 * images, and must give the same result when the rectangles overlap within one image.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"

namespace kv::gdi {
namespace {

// An image whose every pixel is distinct, so a copy shows where it came from.
Image Numbered(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.At(x, y) = static_cast<Pixel>(y * 100 + x);
  return img;
}

TEST(DC, PixelsReadAndWriteInProgramColours) {
  Image img(4, 3, 0x000000);
  DC dc(&img);
  // SetPixel returns the colour it set in program form, while the image stores the reversed pixel.
  EXPECT_EQ(dc.SetPixel(1, 2, 0x00332211), 0x00332211u);
  EXPECT_EQ(img.At(1, 2), 0x112233u);
  EXPECT_EQ(dc.GetPixel(1, 2), 0x00332211u);
  // A system colour is resolved before it is stored, and the resolved colour is what SetPixel
  // returns.
  EXPECT_EQ(dc.SetPixel(0, 0, kSystemColourFlag | kColorBtnShadow), 0x808080u);
  EXPECT_EQ(dc.GetPixel(0, 0), 0x808080u);
}

TEST(DC, OutsideTheImageReadsInvalidAndIgnoresWrites) {
  Image img(4, 3, 0x123456);
  DC dc(&img);
  // The far-off pair must still miss the image rather than be folded into it by the index
  // arithmetic.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {-100000, 100000}}) {
    EXPECT_EQ(dc.GetPixel(x, y), kClrInvalid);
    EXPECT_EQ(dc.SetPixel(x, y, 0), kClrInvalid);
  }
  for (Pixel p : img.pixels) EXPECT_EQ(p, 0x123456u);
  // A DC made with no image reads kClrInvalid anywhere.
  EXPECT_EQ(DC().GetPixel(0, 0), kClrInvalid);
}

TEST(DC, DeviceCapsDescribeATrueColourScreen) {
  Image img(1, 1);
  DC dc(&img);
  EXPECT_EQ(dc.GetDeviceCaps(kBitsPixel), 32);
  EXPECT_EQ(dc.GetDeviceCaps(kPlanes), 1);
}

TEST(BitBlt, CopiesARectangle) {
  Image src = Numbered(5, 5), dst(5, 5, 0xABCDEF);
  // Copies the 2x2 block at source (3,0) to destination (1,2); a nonzero result means the copy
  // ran.
  ASSERT_NE(BitBlt(DC(&dst), 1, 2, 2, 2, DC(&src), 3, 0, kSrcCopy), 0);
  EXPECT_EQ(dst.At(1, 2), src.At(3, 0));
  EXPECT_EQ(dst.At(2, 3), src.At(4, 1));
  EXPECT_EQ(dst.At(0, 2), 0xABCDEFu);
  EXPECT_EQ(dst.At(3, 2), 0xABCDEFu);
  EXPECT_EQ(dst.At(1, 4), 0xABCDEFu);
}

TEST(BitBlt, ClipsAgainstBothImages) {
  struct Case {
    int x, y, w, h, sx, sy;
  };
  // Destination off the top-left, source off the top-left, both off the bottom-right.
  for (const Case c : {Case{-2, -1, 4, 4, 0, 0}, Case{0, 0, 4, 4, -2, -1}, Case{3, 3, 9, 9, 2, 2}}) {
    Image src = Numbered(5, 5), dst(5, 5, 0xABCDEF);
    BitBlt(DC(&dst), c.x, c.y, c.w, c.h, DC(&src), c.sx, c.sy, kSrcCopy);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        // Maps a destination pixel back to the source; in the third case destination (4,4) reads
        // source (3,3).
        const int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
        // A pixel changes only if it lies in the destination rectangle and its source point lies
        // in the source image; the loops already keep it in the destination image.
        const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h &&
                            src.Contains(sx, sy);
        EXPECT_EQ(dst.At(x, y), inside ? src.At(sx, sy) : 0xABCDEFu) << x << "," << y;
      }
    }
  }
}

TEST(BitBlt, OverlappingCopyWithinOneImage) {
  for (auto [dx, dy] : {std::pair{1, 1}, {-1, -1}, {2, 0}, {0, -2}}) {
    const Image before = Numbered(7, 7);
    Image img = before;
    // Moves the 3x3 block at (2,2) by (dx,dy) within one image; each block must match the original
    // whichever way it shifts.
    BitBlt(DC(&img), 2 + dx, 2 + dy, 3, 3, DC(&img), 2, 2, kSrcCopy);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(img.At(2 + dx + x, 2 + dy + y), before.At(2 + x, 2 + y)) << dx << "," << dy;
  }
}

TEST(BitBlt, RefusesOtherOperationsAndMissingImages) {
  Image src = Numbered(2, 2), dst(2, 2, 7);
  // Any operation other than kSrcCopy is refused with 0.
  EXPECT_EQ(BitBlt(DC(&dst), 0, 0, 2, 2, DC(&src), 0, 0, 0x00EE0086), 0);
  // A default DC as the source is refused too, and the destination stays all 7.
  EXPECT_EQ(BitBlt(DC(&dst), 0, 0, 2, 2, DC(), 0, 0, kSrcCopy), 0);
  for (Pixel p : dst.pixels) EXPECT_EQ(p, 7u);
}

}  // namespace
}  // namespace kv::gdi
