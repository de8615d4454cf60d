// The presentation path copies only rows that changed and reports just them.

#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/sdl/window_stack.h"

namespace kv::backend {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface MakeSurface(int w, int h, uint32_t format = SDL_PIXELFORMAT_RGB888) {
  return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

uint32_t PixelAt(SDL_Surface* s, int x, int y) {
  return static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

class Present : public testing::Test {
 protected:
  Present() : image_(40, 30, 0x102030), surface_(MakeSurface(40, 30)) {
    SDL_Rect all{0, 0, 40, 30};
    CopyChangedRows(image_, surface_.get(), &all, true);
  }
  gdi::Image image_;
  Surface surface_;
};

TEST_F(Present, ForcedCopyShowsTheWholeRectangle) {
  EXPECT_EQ(PixelAt(surface_.get(), 0, 0), 0x102030u);
  EXPECT_EQ(PixelAt(surface_.get(), 39, 29), 0x102030u);
  SDL_Rect again{0, 0, 40, 30};
  EXPECT_TRUE(CopyChangedRows(image_, surface_.get(), &again, true)) << "an expose repaints what did not change";
  EXPECT_EQ(again.h, 30);
}

TEST_F(Present, UnchangedRowsAreNeitherCopiedNorReported) {
  SDL_Rect same{0, 0, 40, 30};
  EXPECT_FALSE(CopyChangedRows(image_, surface_.get(), &same, false));
  image_.At(5, 10) = 0xFF0000;
  image_.At(30, 17) = 0x00FF00;
  SDL_Rect changed{0, 0, 40, 30};
  ASSERT_TRUE(CopyChangedRows(image_, surface_.get(), &changed, false));
  EXPECT_EQ(changed.y, 10);
  EXPECT_EQ(changed.h, 8);
  EXPECT_EQ(changed.x, 0);
  EXPECT_EQ(changed.w, 40);
  EXPECT_EQ(PixelAt(surface_.get(), 5, 10), 0xFF0000u);
  EXPECT_EQ(PixelAt(surface_.get(), 30, 17), 0x00FF00u);
}

TEST_F(Present, RectanglesAreClippedToImageAndSurface) {
  image_.At(39, 29) = 0xABCDEF;
  SDL_Rect beyond{30, 25, 100, 100};
  ASSERT_TRUE(CopyChangedRows(image_, surface_.get(), &beyond, false));
  EXPECT_EQ(beyond.x, 30);
  EXPECT_EQ(beyond.w, 10);
  EXPECT_EQ(beyond.y, 29);
  EXPECT_EQ(beyond.h, 1);
  EXPECT_EQ(PixelAt(surface_.get(), 39, 29), 0xABCDEFu);
  SDL_Rect outside{50, 50, 10, 10};
  EXPECT_FALSE(CopyChangedRows(image_, surface_.get(), &outside, true));
}

TEST(PresentOtherLayout, ConvertsToTheSurfacePixelFormat) {
  gdi::Image image(4, 2, 0x112233);
  Surface bgr = MakeSurface(4, 2, SDL_PIXELFORMAT_BGR888);
  SDL_Rect all{0, 0, 4, 2};
  ASSERT_TRUE(CopyChangedRows(image, bgr.get(), &all, false));
  EXPECT_EQ(PixelAt(bgr.get(), 3, 1), 0x332211u);
}

}  // namespace
}  // namespace kv::backend
