// Copies of the back buffer to the screen take only what was written to it
// since the last one, and only while nothing else can have changed the
// window image; the window always ends up holding the whole back buffer.

#include <cctype>
#include <random>
#include <string>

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
    ASSERT_EQ(screen.window.pixels.size(), back->Pixels().pixels.size());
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
