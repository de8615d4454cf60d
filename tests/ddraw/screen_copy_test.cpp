// Copies of the back buffer to the screen take only what was written to it
// since the last one, and only while nothing else can have changed the
// window image; the window always ends up holding the whole back buffer.

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/ddraw/dd_fixture.h"

namespace kv::dd::testing {
namespace {

class ScreenCopyTest : public DDTest {
 protected:
  void SetUp() override {
    DDTest::SetUp();
    screen.tracked = true;
    screen.windowX = screen.windowY = 0;
    screen.window = gdi::Image(64, 48, 0x111111);
    primary = Primary();
    primary->SetWindowHandle(screen.hwnd);
    back = Numbered(64, 48);
    sprite = Filled(4, 3, 0xABCDEF);
    Show();
    screen.changes.clear();
  }
  void TearDown() override {
    SetCopyChangesOnly(true);
    DDTest::TearDown();
  }

  void Show() { primary->Blt(0, 0, 64, 48, back, 0, 0, 64, 48, DDBLT_WAIT, nullptr); }
  void Sprite(int x, int y) { back->Blt(x, y, 4, 3, sprite, 0, 0, 4, 3, DDBLT_WAIT, nullptr); }
  void ExpectWindowHoldsTheBackBuffer() {
    ASSERT_EQ(screen.window.PixelCount(), back->Pixels().PixelCount());
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        ASSERT_EQ(screen.window.At(x, y), back->Pixels().At(x, y)) << x << "," << y;
  }

  std::shared_ptr<DDSurface> primary, back, sprite;
};

TEST_F(ScreenCopyTest, TheSameCopyAgainTakesOnlyWhatWasWritten) {
  Sprite(10, 10);
  Sprite(50, 40);
  Show();
  EXPECT_EQ(screen.changes, (std::vector<Change>{{7, 10, 10, 4, 3}, {7, 50, 40, 4, 3}}));
  ExpectWindowHoldsTheBackBuffer();
  screen.changes.clear();
  Show();
  EXPECT_TRUE(screen.changes.empty()) << "nothing was written since";
}

// The window image in lent memory, as a backend that shows it from there
// lends it: the memory stays alive for as long as an image lives in it.
void Lend(gdi::Image& window) {
  const size_t count = window.PixelCount();
  auto memory = std::make_shared<std::vector<gdi::Pixel>>(count);
  window.Borrow(std::make_shared<gdi::PixelLoan>(memory->data(), count, memory));
}

bool SameMemory(const gdi::Image& a, const gdi::Image& b) { return a.Data() == b.Data(); }

// A whole copy onto a window in lent memory leaves the back buffer living
// there: later copies copy nothing and report what the copies would have.
TEST_F(ScreenCopyTest, AWholeCopyLeavesTheBackBufferInTheWindowsMemory) {
  const std::vector<gdi::Pixel> numbered = PixelsOf(back->Pixels());
  Lend(screen.window);
  Show();
  EXPECT_TRUE(SameMemory(back->Pixels(), screen.window));
  EXPECT_EQ(PixelsOf(screen.window), numbered);
  screen.changes.clear();
  Sprite(10, 10);
  Sprite(50, 40);
  Show();
  EXPECT_EQ(screen.changes, (std::vector<Change>{{7, 10, 10, 4, 3}, {7, 50, 40, 4, 3}}));
  EXPECT_EQ(std::as_const(screen.window).At(11, 11), 0xABCDEFu);
  screen.changes.clear();
  Show();
  EXPECT_TRUE(screen.changes.empty()) << "nothing was written since";
  screen.version += 1;  // something else may have drawn on the window
  Show();
  EXPECT_EQ(screen.changes, (std::vector<Change>{{7, 0, 0, 64, 48}}));
}

// Whatever else draws on the window sends the back buffer back to pixels of
// its own, as they were; the next whole copy takes it in again.
TEST_F(ScreenCopyTest, DrawingOnTheWindowLeavesTheBackBufferAsItWas) {
  Lend(screen.window);
  Show();
  const gdi::Image before = back->Pixels();
  struct Case {
    const char* name;
    std::function<void()> draw;
  };
  const Case cases[] = {
      {"a blit onto the primary",
       [&] { primary->BltFast(5, 5, sprite, 0, 0, 4, 3, DDBLTFAST_WAIT); }},
      {"a picture onto the primary",
       [&] { primary->DrawPicture(std::make_shared<gdi::Image>(4, 3, 0xABCDEF)); }},
      {"the window's own drawing", [&] { screen.window.At(5, 5) = 0xABCDEF; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SameMemory(back->Pixels(), screen.window));
    c.draw();
    ++screen.version;
    EXPECT_FALSE(SameMemory(back->Pixels(), screen.window));
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(back->Pixels().At(x, y), before.At(x, y)) << x << "," << y;
    Show();
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        ASSERT_EQ(std::as_const(screen.window).At(x, y), before.At(x, y)) << x << "," << y;
    EXPECT_TRUE(SameMemory(back->Pixels(), screen.window));
  }
}

// Only a copy of the whole back buffer onto the whole window at the
// screen's corner lets the two share memory.
TEST_F(ScreenCopyTest, OtherCopiesKeepTheBackBufferApart) {
  struct Case {
    const char* name;
    int windowW, windowH, windowX;
    int x, y, w, h;
  };
  const Case cases[] = {
      {"a wider window", 70, 48, 0, 0, 0, 64, 48},
      {"a window off the corner", 64, 48, 1, 0, 0, 64, 48},
      {"at an offset", 64, 48, 0, 1, 0, 64, 48},
      {"part of the back buffer", 64, 48, 0, 0, 0, 63, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen.window = gdi::Image(c.windowW, c.windowH, 0x111111);
    screen.windowX = c.windowX;
    Lend(screen.window);
    primary->Blt(c.x, c.y, c.w, c.h, back, 0, 0, c.w, c.h, DDBLT_WAIT, nullptr);
    EXPECT_FALSE(SameMemory(back->Pixels(), screen.window));
  }
  SetCopyChangesOnly(false);  // the reference copies always
  screen.window = gdi::Image(64, 48, 0x111111);
  screen.windowX = 0;
  Lend(screen.window);
  Show();
  EXPECT_FALSE(SameMemory(back->Pixels(), screen.window));
}

TEST_F(ScreenCopyTest, WritesClippedByTheSourceRectangleOrTheWindowAreClippedToo) {
  screen.window = gdi::Image(30, 20, 0x111111);  // a smaller window, at the screen's corner
  Show();
  screen.changes.clear();
  Sprite(28, 18);  // across the window's corner
  Sprite(40, 5);   // outside the window
  Show();
  EXPECT_EQ(screen.changes, (std::vector<Change>{{7, 28, 18, 2, 2}}));
  EXPECT_EQ(screen.window.At(29, 19), 0xABCDEFu);
}

// A sprite drawn again over itself changes no pixel, and only the rows it
// does change go to the screen, plain, stretched or keyed.
TEST_F(ScreenCopyTest, RowsDrawnAsTheyWereStayOffTheScreen) {
  struct Case {
    const char* name;
    int x, y, w, h;
    bool keyed;
    Change expected;  // after one pixel of the source's middle row changed
  };
  const Case cases[] = {
      {"plain", 10, 10, 4, 3, false, {7, 10, 11, 4, 1}},
      {"stretched twice each way", 20, 20, 8, 6, false, {7, 20, 22, 8, 2}},
      {"keyed", 30, 30, 4, 3, true, {7, 30, 31, 4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = Numbered(4, 3);
    const auto corner = static_cast<int32_t>(Num(0, 0));  // transparent when keyed
    source->SetColorKey(DDCKEY_SRCBLT, DDColorKey{corner, corner});
    const int32_t flags = DDBLT_WAIT | (c.keyed ? DDBLT_KEYSRC : 0);
    auto draw = [&] { back->Blt(c.x, c.y, c.w, c.h, source, 0, 0, 4, 3, flags, nullptr); };
    draw();
    Show();
    screen.changes.clear();
    draw();
    Show();
    EXPECT_TRUE(screen.changes.empty());
    source->Blt(1, 1, 1, 1, Filled(1, 1, 0xFEDCBA), 0, 0, 1, 1, DDBLT_WAIT, nullptr);
    draw();
    Show();
    EXPECT_EQ(screen.changes, (std::vector<Change>{c.expected}));
    ExpectWindowHoldsTheBackBuffer();
    screen.changes.clear();
  }
}

// A band moved within the back buffer (the wipe pushing the logo up) lands
// mostly on what it was: only the rows and columns whose pixels differ go to
// the screen, whichever way the band moves. Rows wider than a screen's, so
// that the search for the differing columns skips whole blocks.
TEST_F(ScreenCopyTest, AMovedBandSendsOnlyWhatItChanged) {
  constexpr int kW = 1100, kH = 48;
  struct Case {
    const char* name;
    int x, y, srcX, srcY, w, h;
    std::vector<Change> expected;  // the 6 x 4 patch at (600, 20) on black, moved
  };
  const Case cases[] = {
      {"up by 3", 0, 0, 0, 3, kW, 40, {{7, 600, 17, 6, 7}}},
      {"down by 5, two bands", 0, 5, 0, 0, kW, 40, {{7, 600, 20, 6, 4}, {7, 600, 25, 6, 4}}},
      {"right by 2", 2, 0, 0, 0, kW - 2, kH, {{7, 600, 20, 8, 4}}},
      {"up and left, the band cutting the patch", 594, 18, 600, 21, 30, 20, {{7, 594, 18, 12, 6}}},
  };
  screen.width = kW;
  screen.window = gdi::Image(kW, kH, 0x111111);
  primary = Primary();
  primary->SetWindowHandle(screen.hwnd);
  auto whole = [&](const std::shared_ptr<DDSurface>& s) {
    auto copy = Filled(kW, kH, 0);
    copy->BltFast(0, 0, s, 0, 0, kW, kH, DDBLTFAST_WAIT);
    return copy;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto wide = Plain(kW, kH);
    wide->BltFast(600, 20, Numbered(6, 4), 0, 0, 6, 4, DDBLTFAST_WAIT);
    primary->Blt(0, 0, kW, kH, wide, 0, 0, kW, kH, DDBLT_WAIT, nullptr);
    // The same move through a spare surface, the way it must look.
    auto expected = whole(wide);
    expected->BltFast(c.x, c.y, whole(wide), c.srcX, c.srcY, c.w, c.h, DDBLTFAST_WAIT);
    screen.changes.clear();
    wide->BltFast(c.x, c.y, wide, c.srcX, c.srcY, c.w, c.h, DDBLTFAST_WAIT);
    primary->Blt(0, 0, kW, kH, wide, 0, 0, kW, kH, DDBLT_WAIT, nullptr);
    std::vector<Change> got = screen.changes;
    std::sort(got.begin(), got.end(), [](const Change& a, const Change& b) { return a.y < b.y; });
    EXPECT_EQ(got, c.expected);
    ASSERT_EQ(PixelsOf(wide->Pixels()), PixelsOf(expected->Pixels()));
    ASSERT_EQ(screen.window.pixels, PixelsOf(wide->Pixels()));
  }
}

// What the cases below may touch.
struct Parts {
  FakeScreen& screen;
  DDSurface& primary;
  std::shared_ptr<DDSurface> back;
  std::shared_ptr<DDSurface> other;  // a grey surface of the screen's size
};

struct Between {
  const char* name;
  void (*action)(Parts&);
};

// Whatever happened between two copies that the record of the last one
// cannot vouch for: the next copy is whole.
const Between kWholeAgain[] = {
    {"the window drawn on and reported",
     [](Parts& p) {
       p.screen.window.At(1, 1) = 0x00FF00;
       ++p.screen.version;
     }},
    {"the window's image replaced", [](Parts& p) { p.screen.window = gdi::Image(64, 48, 0x222222); }},
    {"the window moved", [](Parts& p) { p.screen.windowX = 1; }},
    {"another copy to the screen",
     [](Parts& p) { p.primary.Blt(0, 0, 64, 48, p.other, 0, 0, 64, 48, DDBLT_WAIT, nullptr); }},
    {"a part of the back buffer copied",
     [](Parts& p) { p.primary.Blt(0, 0, 10, 10, p.back, 20, 20, 10, 10, DDBLT_WAIT, nullptr); }},
    {"a stretched copy",
     [](Parts& p) { p.primary.Blt(0, 0, 64, 48, p.back, 0, 0, 32, 24, DDBLT_WAIT, nullptr); }},
    {"a keyed copy of the back buffer",
     [](Parts& p) {
       p.primary.Blt(0, 0, 64, 48, p.other, 0, 0, 64, 48, DDBLT_WAIT, nullptr);
       p.primary.Blt(0, 0, 64, 48, p.back, 0, 0, 64, 48, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
     }},
    {"the logo drawn on the back buffer",
     [](Parts& p) { p.back->DrawPicture(std::make_shared<gdi::Image>(8, 8, 0x555555)); }},
    {"the back buffer lost and restored",
     [](Parts& p) {
       Faults::SurfaceLost(*p.back);
       p.back->Restore();
     }},
    {"copies of changes switched off",
     [](Parts& p) {
       SetCopyChangesOnly(false);
       p.screen.window.At(2, 2) = 0x00FF00;  // unreported: only a whole copy mends it
     }},
};

class WholeAgainTest : public ScreenCopyTest, public ::testing::WithParamInterface<Between> {};

TEST_P(WholeAgainTest, TheNextCopyIsWhole) {
  Sprite(10, 10);
  Parts parts{screen, *primary, back, Filled(64, 48, 0x333333)};
  GetParam().action(parts);
  screen.changes.clear();
  Show();
  const int wx = screen.windowX;
  EXPECT_EQ(screen.changes, (std::vector<Change>{{7, 0, 0, 64 - wx, 48}}));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x + wx < 64; ++x)
      ASSERT_EQ(screen.window.At(x, y), back->Pixels().At(x + wx, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeAgainTest, ::testing::ValuesIn(kWholeAgain),
                         [](const ::testing::TestParamInfo<Between>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != 0; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST_F(ScreenCopyTest, ManyScatteredWritesAllReachTheWindow) {
  std::mt19937 random(3);
  for (int frame = 0; frame < 20; ++frame) {
    for (int i = 0; i < 40; ++i) {
      Sprite(static_cast<int>(random() % 70) - 4, static_cast<int>(random() % 52) - 3);
      if (i % 7 == 0) back->BltFast(3, 2, back, 0, 0, 20, 20, DDBLTFAST_WAIT);  // overlapping move
    }
    screen.changes.clear();
    Show();
    EXPECT_LE(screen.changes.size(), gdi::DirtyRects::kMaxPieces);
    ExpectWindowHoldsTheBackBuffer();
  }
}

}  // namespace
}  // namespace kv::dd::testing
