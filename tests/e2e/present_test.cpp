// The presentation path copies the reported rectangles, clipped, and nothing else.

#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/sdl/window_stack.h"

namespace kv::backend {
namespace {

// Lets Surface free its surface through SDL_FreeSurface.
struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface MakeSurface(int w, int h, uint32_t format = SDL_PIXELFORMAT_RGB888) {
  // The default RGB888 stores 0x102030 as the same 32-bit value, so PixelAt compares directly with
  // image pixels.
  return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

uint32_t PixelAt(SDL_Surface* s, int x, int y) {
  // The pitch is in bytes, so it is divided by 4 to count 32-bit pixels per row.
  return static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

class Present : public testing::Test {
 protected:
  // The surface starts as a full copy of 0x102030, so any pixel with another value was written by
  // a later copy.
  Present() : image_(40, 30, 0x102030), surface_(MakeSurface(40, 30)) {
    SDL_Rect all{0, 0, 40, 30};
    CopyRect(image_, surface_.get(), &all);
  }
  gdi::Image image_;
  Surface surface_;
};

TEST_F(Present, CopiesTheWholeRectangleEvenWhenUnchanged) {
  EXPECT_EQ(PixelAt(surface_.get(), 0, 0), 0x102030u);
  EXPECT_EQ(PixelAt(surface_.get(), 39, 29), 0x102030u);
  SDL_Rect again{0, 0, 40, 30};
  EXPECT_TRUE(CopyRect(image_, surface_.get(), &again)) << "an expose repaints what did not change";
  EXPECT_EQ(again.h, 30);
}

TEST_F(Present, CopiesExactlyTheRectangleGiven) {
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) image_.At(x, y) = static_cast<gdi::Pixel>(y * 40 + x + 1);
  SDL_Rect part{5, 10, 7, 3};
  ASSERT_TRUE(CopyRect(image_, surface_.get(), &part));
  EXPECT_EQ(part.x, 5);
  EXPECT_EQ(part.y, 10);
  EXPECT_EQ(part.w, 7);
  EXPECT_EQ(part.h, 3);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 5 && x < 12 && y >= 10 && y < 13;
      EXPECT_EQ(PixelAt(surface_.get(), x, y), inside ? image_.At(x, y) : 0x102030u) << x << "," << y;
    }
}

TEST_F(Present, RectanglesAreClippedToImageAndSurface) {
  image_.At(39, 29) = 0xABCDEF;
  // The rectangle is clipped to the 40x30 image: w = 40-30 = 10 and h = 30-25 = 5.
  SDL_Rect beyond{30, 25, 100, 100};
  ASSERT_TRUE(CopyRect(image_, surface_.get(), &beyond));
  EXPECT_EQ(beyond.x, 30);
  EXPECT_EQ(beyond.w, 10);
  EXPECT_EQ(beyond.y, 25);
  EXPECT_EQ(beyond.h, 5);
  EXPECT_EQ(PixelAt(surface_.get(), 39, 29), 0xABCDEFu);
  SDL_Rect outside{50, 50, 10, 10};
  // A rectangle wholly outside the image and the surface copies nothing and returns false.
  EXPECT_FALSE(CopyRect(image_, surface_.get(), &outside));
  gdi::Image small(10, 10, 0x445566);
  SDL_Rect wide{0, 0, 40, 30};
  // The 10x10 image clips the 40x30 rectangle to 10x10, so column 10 keeps the fixture colour.
  ASSERT_TRUE(CopyRect(small, surface_.get(), &wide));
  EXPECT_EQ(wide.w, 10);
  EXPECT_EQ(wide.h, 10);
  EXPECT_EQ(PixelAt(surface_.get(), 10, 0), 0x102030u) << "nothing read beyond the image";
}

TEST(PresentOtherLayout, ConvertsToTheSurfacePixelFormat) {
  gdi::Image image(4, 2, 0x112233);
  Surface bgr = MakeSurface(4, 2, SDL_PIXELFORMAT_BGR888);
  SDL_Rect all{0, 0, 4, 2};
  ASSERT_TRUE(CopyRect(image, bgr.get(), &all));
  // In BGR888 the channels swap, so 0x112233 reads back as 0x332211.
  EXPECT_EQ(PixelAt(bgr.get(), 3, 1), 0x332211u);
}

}  // namespace
}  // namespace kv::backend
