/*
 * Checks how the primary surface reaches the fixture's fake screen. Blits onto it are written into
 * screen.window, shifted by the window's position and clipped to both the window and the 64x48
 * screen. Reads from it come from that image, and each write is logged in screen.changes. The
 * expectations bear out a 20x10 window at screen (5, 4), filled with 0x111111. In a Change, the
 * last four numbers are the written rectangle in window pixels.
 */
#include "tests/ddraw/dd_fixture.h"

namespace kv::dd::testing {
namespace {

using gdi::Pixel;

class PrimaryTest : public DDTest {
 protected:
  // Primary() runs after DDTest::SetUp, so every test starts with one primary surface and no
  // window handle set.
  void SetUp() override {
    DDTest::SetUp();
    primary = Primary();
  }
  std::shared_ptr<DDSurface> primary;
};

TEST_F(PrimaryTest, HasTheScreenSize) {
  EXPECT_TRUE(primary->IsPrimary());
  EXPECT_EQ(primary->Width(), 64);
  EXPECT_EQ(primary->Height(), 48);
}

TEST_F(PrimaryTest, BlitLandsInTheWindowImageAtTheWindowOffset) {
  primary->SetWindowHandle(screen.hwnd);
  auto src = Numbered(4, 3);
  // Screen (10, 8) minus the window's (5, 4) gives window (5, 4). The 4x3 block therefore covers
  // window x 5..8 and y 4..6, and the one change is {5, 4, 4, 3}.
  primary->Blt(10, 8, 4, 3, src, 0, 0, 4, 3, DDBLT_WAIT, nullptr);
  for (int y = 0; y < screen.window.height; ++y)
    for (int x = 0; x < screen.window.width; ++x) {
      const bool inside = x >= 5 && x < 9 && y >= 4 && y < 7;
      EXPECT_EQ(screen.window.At(x, y), inside ? Num(x - 5, y - 4) : 0x111111u) << x << "," << y;
    }
  EXPECT_EQ(screen.changes, (std::vector<Change>{{7, 5, 4, 4, 3}}));
}

TEST_F(PrimaryTest, FullScreenBlitIsClippedToTheWindow) {
  auto clipper = dd->CreateClipper(0);
  clipper->SetHWnd(0, screen.hwnd);  // the clipper alone names the window
  primary->SetClipper(clipper);
  auto back = Numbered(64, 48);
  // Window pixel (x, y) is screen (x + 5, y + 4), so it shows that back-buffer pixel, and the
  // change is the whole 20x10 window.
  primary->Blt(0, 0, 64, 48, back, 0, 0, 64, 48, DDBLT_WAIT, nullptr);
  for (int y = 0; y < screen.window.height; ++y)
    for (int x = 0; x < screen.window.width; ++x)
      EXPECT_EQ(screen.window.At(x, y), Num(x + 5, y + 4)) << x << "," << y;
  EXPECT_EQ(screen.changes, (std::vector<Change>{{7, 0, 0, 20, 10}}));
}

TEST_F(PrimaryTest, WindowPartlyOffScreenIsClippedToTheScreenToo) {
  screen.windowX = -3;
  screen.windowY = 40;  // rows 8 and 9 of the window lie below the screen
  primary->SetWindowHandle(screen.hwnd);
  auto back = Numbered(64, 48);
  primary->Blt(0, 0, 64, 48, back, 0, 0, 64, 48, DDBLT_WAIT, nullptr);
  // Window column 3 is screen column 0 and window row 7 is screen row 47. The change is therefore
  // 17 columns (3..19) by 8 rows, and columns 0..2 keep the background.
  EXPECT_EQ(screen.window.At(3, 0), Num(0, 40));
  EXPECT_EQ(screen.window.At(2, 0), 0x111111u);
  EXPECT_EQ(screen.window.At(3, 8), 0x111111u);
  EXPECT_EQ(screen.changes, (std::vector<Change>{{7, 3, 0, 17, 8}}));
}

TEST_F(PrimaryTest, ReadingFromThePrimaryReadsTheWindow) {
  primary->SetWindowHandle(screen.hwnd);
  screen.window.At(0, 0) = 0x00FF00;
  auto dst = Filled(4, 4, 0xAAAAAA);
  dst->BltFast(0, 0, primary, 3, 2, 4, 4, DDBLTFAST_WAIT);  // screen (5, 4) is window (0, 0)
  // The source rectangle covers screen x 3..6 and y 2..5. So dst (2, 2) is screen (5, 4), the
  // window's green corner, and dst (3, 3) is window (1, 1), still background.
  EXPECT_EQ(dst->Pixels().At(2, 2), 0x00FF00u);
  EXPECT_EQ(dst->Pixels().At(3, 3), 0x111111u);
  EXPECT_EQ(dst->Pixels().At(1, 1), 0xAAAAAAu);  // off the window: nothing to read
  // Reads log no change.
  EXPECT_TRUE(screen.changes.empty());
}

TEST_F(PrimaryTest, WithoutAWindowBlitsAreDropped) {
  auto src = Numbered(4, 4);
  // Three ways of having no window are tried in turn: no handle, a handle that names no window,
  // and no screen target at all.
  EXPECT_EQ(primary->Blt(5, 4, 4, 4, src, 0, 0, 4, 4, DDBLT_WAIT, nullptr), DD_OK);  // no handle yet
  primary->SetWindowHandle(99);                                                      // no such window
  primary->Blt(5, 4, 4, 4, src, 0, 0, 4, 4, DDBLT_WAIT, nullptr);
  primary->SetWindowHandle(screen.hwnd);
  SetScreenTarget(nullptr);  // the display went away
  primary->Blt(5, 4, 4, 4, src, 0, 0, 4, 4, DDBLT_WAIT, nullptr);
  primary->DrawPicture(std::make_shared<gdi::Image>(2, 2, 0x222222));
  // All 200 window pixels (20 x 10) still hold the background after every one of these drawings,
  // DrawPicture included.
  EXPECT_EQ(screen.window.pixels, std::vector<Pixel>(200, 0x111111));
  EXPECT_TRUE(screen.changes.empty());
}

TEST_F(PrimaryTest, DrawPictureOnThePrimaryCentresOnTheScreen) {
  primary->SetWindowHandle(screen.hwnd);
  primary->DrawPicture(std::make_shared<gdi::Image>(60, 40, 0x222222));  // screen (2, 4)..(62, 44)
  // The picture's corner is at ((64 - 60) / 2, (48 - 40) / 2) = (2, 4), so it covers the whole
  // window at screen 5..24 by 4..13.
  EXPECT_EQ(screen.window.At(0, 0), 0x222222u);
  EXPECT_EQ(screen.window.At(19, 9), 0x222222u);
  EXPECT_EQ(screen.changes, (std::vector<Change>{{7, 0, 0, 20, 10}}));
}

TEST_F(PrimaryTest, NoDisplayMeansNoDirectDraw) {
  // With no screen target, creation fails with DDERR_NODIRECTDRAWHW. Once the target is back, a
  // non-null driver argument is refused with DDERR_INVALIDPARAMS.
  SetScreenTarget(nullptr);
  EXPECT_EQ(RaisedBy([] { DDCreator().DirectDrawCreate(nullptr); }), DDERR_NODIRECTDRAWHW);
  int driver = 0;
  SetScreenTarget(&screen);
  EXPECT_EQ(RaisedBy([&] { DDCreator().DirectDrawCreate(&driver); }), DDERR_INVALIDPARAMS);
}

}  // namespace
}  // namespace kv::dd::testing
