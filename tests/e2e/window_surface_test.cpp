// The full-screen window's image lives in its window surface: what is drawn
// on it is shown without a copy, and the image has its pixels back before
// the surface can go. On SDL's invisible driver, whose window surfaces are
// plain memory (the sanitizers see any use of one that went).

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/backend/sdl/window_stack.h"

namespace kv::backend {
namespace {

constexpr int kScreenW = 64, kScreenH = 48;
constexpr int32_t kSaver = 1, kDialog = 2;

class WindowSurface : public testing::Test {
 protected:
  void SetUp() override {
    // The driver offers itself only when asked for by name.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    const int failed = SDL_VideoInit("dummy");
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (failed != 0) GTEST_SKIP() << SDL_GetError();
    stack_ = std::make_unique<WindowStack>();
  }
  void TearDown() override {
    stack_.reset();
    SDL_VideoQuit();
  }

  static WindowView FullScreen(gdi::Image* image) {
    WindowView v;
    v.hwnd = kSaver;
    v.image = image;
    v.lendable = image;
    v.fullscreen = true;
    return v;
  }
  void Show(const std::vector<WindowView>& views) {
    stack_->Set(views, views.empty() ? 0 : views.front().hwnd, kScreenW, kScreenH);
    stack_->Present();
  }
  SDL_Surface* SurfaceOf(int32_t hwnd) { return SDL_GetWindowSurface(stack_->WindowOf(hwnd)); }
  static gdi::Pixel At(SDL_Surface* s, int x, int y) {
    return static_cast<const gdi::Pixel*>(s->pixels)[y * (s->pitch / 4) + x];
  }
  static bool LivesIn(const gdi::Image& image, SDL_Surface* s) {
    return image.Data() == static_cast<const gdi::Pixel*>(s->pixels);
  }

  std::unique_ptr<WindowStack> stack_;
};

TEST_F(WindowSurface, TheFullScreenImageMovesInAndKeepsItsPixelsWhenTheWindowGoes) {
  gdi::Image image(kScreenW, kScreenH, 0x102030);
  image.At(63, 47) = 0x405060;
  Show({FullScreen(&image)});
  SDL_Surface* surface = SurfaceOf(kSaver);
  ASSERT_TRUE(LivesIn(image, surface));
  EXPECT_EQ(At(surface, 0, 0), 0x102030u);
  EXPECT_EQ(At(surface, 63, 47), 0x405060u);
  image.At(5, 6) = 0x708090;
  stack_->Changed(kSaver, 5, 6, 1, 1);
  stack_->Present();
  EXPECT_EQ(At(surface, 5, 6), 0x708090u);

  Show({});
  EXPECT_EQ(image.At(5, 6), 0x708090u);
  EXPECT_EQ(image.At(63, 47), 0x405060u);
  image.At(0, 0) = 1;  // its own memory again
  Show({FullScreen(&image)});
  SDL_Surface* again = SurfaceOf(kSaver);
  ASSERT_TRUE(LivesIn(image, again)) << "a new window takes the image in again";
  EXPECT_EQ(At(again, 0, 0), 1u);
  EXPECT_EQ(At(again, 5, 6), 0x708090u);
}

TEST_F(WindowSurface, AWindowResizedUnderItGivesTheImageItsPixelsBackFirst) {
  gdi::Image image(kScreenW, kScreenH, 0x102030);
  Show({FullScreen(&image)});
  ASSERT_TRUE(LivesIn(image, SurfaceOf(kSaver)));
  image.At(7, 7) = 0xABCDEF;
  SDL_SetWindowSize(stack_->WindowOf(kSaver), kScreenW + 8, kScreenH);
  stack_->Exposed(SDL_GetWindowID(stack_->WindowOf(kSaver)));
  stack_->Present();
  EXPECT_EQ(image.At(7, 7), 0xABCDEFu);
  SDL_Surface* wider = SurfaceOf(kSaver);
  EXPECT_FALSE(LivesIn(image, wider)) << "the surface no longer has the image's layout";
  EXPECT_EQ(At(wider, 7, 7), 0xABCDEFu) << "copied as any other window";
}

TEST_F(WindowSurface, AnotherImageForTheWindowTakesThePlaceOfTheFirst) {
  gdi::Image first(kScreenW, kScreenH, 0x111111), second(kScreenW, kScreenH, 0x222222);
  Show({FullScreen(&first)});
  ASSERT_TRUE(LivesIn(first, SurfaceOf(kSaver)));
  Show({FullScreen(&second)});
  EXPECT_FALSE(LivesIn(first, SurfaceOf(kSaver)));
  EXPECT_TRUE(LivesIn(second, SurfaceOf(kSaver)));
  EXPECT_EQ(first.At(3, 3), 0x111111u);
  EXPECT_EQ(At(SurfaceOf(kSaver), 3, 3), 0x222222u);
  first.At(3, 3) = 0x333333;
  EXPECT_EQ(At(SurfaceOf(kSaver), 3, 3), 0x222222u) << "the first draws in its own memory";
}

TEST_F(WindowSurface, AnImageGoneBeforeItsWindowLeavesNothingBehind) {
  auto image = std::make_unique<gdi::Image>(kScreenW, kScreenH, 0x102030);
  Show({FullScreen(image.get())});
  ASSERT_TRUE(LivesIn(*image, SurfaceOf(kSaver)));
  image.reset();
  stack_->Set({}, 0, kScreenW, kScreenH);
  SUCCEED();  // the sanitizers check that nothing touched the gone image
}

// Copied, never moved in: a window that is not the full-screen one, and a
// full-screen one whose image is not the surface's size.
TEST_F(WindowSurface, OtherWindowsKeepTheirPixelsAndAreCopied) {
  gdi::Image dialog(20, 10, 0x445566), small(kScreenW - 4, kScreenH, 0x778899);
  WindowView top;
  top.hwnd = kDialog;
  top.image = &dialog;
  top.lendable = &dialog;
  WindowView saver = FullScreen(&small);
  Show({top, saver});
  for (auto [hwnd, image] : {std::pair{kDialog, &dialog}, std::pair{kSaver, &small}}) {
    SDL_Surface* surface = SurfaceOf(hwnd);
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(LivesIn(*image, surface)) << hwnd;
    EXPECT_EQ(image->pixels.size(), static_cast<size_t>(image->width) * image->height) << hwnd;
    EXPECT_EQ(At(surface, 2, 2), image->At(2, 2)) << hwnd;
  }
  dialog.At(1, 1) = 0x010203;
  stack_->Changed(kDialog, 1, 1, 1, 1);
  stack_->Present();
  EXPECT_EQ(At(SurfaceOf(kDialog), 1, 1), 0x010203u);
}

}  // namespace
}  // namespace kv::backend
