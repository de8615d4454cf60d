/*
 * Exercises DDSurface Blt, BltFast and DrawPicture through the DDTest fixture. Numbered surfaces
 * give every pixel a distinct non-black value, and destinations are filled with kBack, so a
 * misplaced or untouched pixel shows in the comparison. The cases cover nearest-neighbour
 * stretching, colour keys and key ranges, and overlapping moves within one surface. They also
 * cover clipping at every edge and degenerate or overflowing rectangles, which must change
 * nothing. Further cases cover centred pictures, surface creation errors, and a long random run
 * that matches a surface against a slow reference built without shortcuts.
 */
#include <algorithm>
#include <climits>
#include <random>

#include "tests/ddraw/dd_fixture.h"

namespace kv::dd::testing {
namespace {

using gdi::Pixel;
// The fill is neither black nor near any Num value used here, so skipped pixels stay recognisable.
constexpr Pixel kBack = 0xAAAAAA;

// Copies one row so that whole rows can be compared with a single EXPECT_EQ.
std::vector<Pixel> RowOf(const DDSurface& s, int y) {
  const Pixel* row = s.Pixels().Row(y);
  return {row, row + s.Width()};
}

class BlitTest : public DDTest {};

TEST_F(BlitTest, DoubleStretchRepeatsEveryPixelTwiceEachWay) {
  auto src = Numbered(3, 2);
  auto dst = Filled(6, 4, kBack);
  // From 3x2 to 6x4, pixel (x, y) reads Num(x / 2, y / 2); for example (5, 3) reads source (2, 1).
  EXPECT_EQ(dst->Blt(0, 0, 6, 4, src, 0, 0, 3, 2, DDBLT_WAIT, nullptr), DD_OK);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dst->Pixels().At(x, y), Num(x / 2, y / 2)) << x << "," << y;
}

// Nearest neighbour at pixel centres: column i reads floor((i + 0.5) * srcW / dstW).
TEST_F(BlitTest, NonIntegerFactorsPickTheCentreSample) {
  struct Case {
    int srcW, dstW;
    std::vector<int> columns;
  };
  // Worked example for 3 to 5: column 3 reads floor(3.5 * 3 / 5) = floor(2.1) = 2. For 5 to 3,
  // column 1 reads floor(1.5 * 5 / 3) = 2.
  const Case cases[] = {
      {3, 5, {0, 0, 1, 2, 2}},
      {5, 3, {0, 2, 4}},
      {115, 147, {}},  // checked below for monotony and ends only
      {4, 4, {0, 1, 2, 3}},
      {1, 3, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto src = Numbered(c.srcW, 1);
    auto dst = Filled(c.dstW, 1, kBack);
    dst->Blt(0, 0, c.dstW, 1, src, 0, 0, c.srcW, 1, DDBLT_WAIT, nullptr);
    // The 115 to 147 case checks only the ends and the steps between neighbours. Because Pixel is
    // unsigned, a drop in value wraps to a huge difference and fails the <= 2 check, so this also
    // demands a row that never decreases.
    if (c.columns.empty()) {
      EXPECT_EQ(dst->Pixels().At(0, 0), Num(0, 0));
      EXPECT_EQ(dst->Pixels().At(c.dstW - 1, 0), Num(c.srcW - 1, 0));
      for (int x = 1; x < c.dstW; ++x)
        EXPECT_LE(dst->Pixels().At(x, 0) - dst->Pixels().At(x - 1, 0), 2u) << c.srcW << "->" << c.dstW;
      continue;
    }
    std::vector<Pixel> want;
    for (int col : c.columns) want.push_back(Num(col, 0));
    EXPECT_EQ(RowOf(*dst, 0), want) << c.srcW << "->" << c.dstW;
  }
}

TEST_F(BlitTest, KeyedBlitSkipsOnlyBlack) {
  auto image = std::make_shared<gdi::Image>(4, 1);
  image->pixels = {0x000000, 0x000001, 0xFF000000, 0x123456};  // black, near black, black with junk above
  auto src = dd->CreateSurfaceFromPicture(image);
  // The key range is black to black, and the expected row shows that the set top byte of
  // 0xFF000000 does not stop it being treated as black, while 0x000001 is drawn.
  src->SetColorKey(DDCKEY_SRCBLT, DDColorKey{0, 0});

  auto keyed = Filled(4, 1, kBack);
  keyed->Blt(0, 0, 4, 1, src, 0, 0, 4, 1, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
  EXPECT_EQ(RowOf(*keyed, 0), (std::vector<Pixel>{kBack, 0x000001, kBack, 0x123456}));

  auto opaque = Filled(4, 1, kBack);
  // Without DDBLT_KEYSRC every pixel is copied as it is, top byte included.
  opaque->Blt(0, 0, 4, 1, src, 0, 0, 4, 1, DDBLT_WAIT, nullptr);
  EXPECT_EQ(RowOf(*opaque, 0), image->pixels);

  // The sprite path: stretched and keyed at once.
  auto stretched = Filled(8, 1, kBack);
  // Each of the 4 source pixels covers 2 destination columns, so each keyed pixel leaves a pair of
  // kBack columns.
  stretched->Blt(0, 0, 8, 1, src, 0, 0, 4, 1, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
  EXPECT_EQ(RowOf(*stretched, 0),
            (std::vector<Pixel>{kBack, kBack, 1, 1, kBack, kBack, 0x123456, 0x123456}));
}

TEST_F(BlitTest, KeyRangeAndKeyWithoutSetKey) {
  auto image = std::make_shared<gdi::Image>(3, 1);
  image->pixels = {0x050505, 0x100000, 0x000000};
  auto src = dd->CreateSurfaceFromPicture(image);

  auto unset = Filled(3, 1, kBack);  // no key set: black is transparent
  // No key was set, yet the keyed blit still leaves the black pixel transparent.
  unset->Blt(0, 0, 3, 1, src, 0, 0, 3, 1, DDBLT_KEYSRC, nullptr);
  EXPECT_EQ(RowOf(*unset, 0), (std::vector<Pixel>{0x050505, 0x100000, kBack}));

  src->SetColorKey(DDCKEY_SRCBLT, DDColorKey{0x000000, 0x0F0F0F});
  auto ranged = Filled(3, 1, kBack);
  // BltFast with DDBLTFAST_SRCCOLORKEY uses the same source key; 0x050505 lies inside the range,
  // while 0x100000 does not.
  ranged->BltFast(0, 0, src, 0, 0, 3, 1, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
  EXPECT_EQ(RowOf(*ranged, 0), (std::vector<Pixel>{kBack, 0x100000, kBack}));

  // Flags of 0 name no key kind, so the call raises DDERR_INVALIDPARAMS, which RaisedBy turns into
  // its number.
  EXPECT_EQ(RaisedBy([&] { src->SetColorKey(0, DDColorKey{}); }), DDERR_INVALIDPARAMS);
}

// Overlapping moves within one surface arrive as if copied through a spare.
TEST_F(BlitTest, OverlappingMovesWithinOneSurfaceArriveIntact) {
  struct Case {
    const char* name;
    int srcX, srcY, w, h, x, y;
    bool stretch;
  };
  const Case cases[] = {
      {"band up (the wipe)", 0, 2, 6, 7, 0, 0, false},
      {"band down", 0, 0, 6, 7, 0, 2, false},
      {"right by one", 0, 0, 5, 9, 1, 0, false},
      {"left and down", 2, 1, 4, 6, 0, 3, false},
      {"stretched onto itself", 1, 1, 3, 3, 0, 0, true},
  };
  for (const Case& c : cases) {
    auto s = Numbered(6, 9);
    // Kept to prove that each move really changed the surface; see the EXPECT_NE below.
    const gdi::Image before = s->Pixels();
    auto spare = Numbered(6, 9);
    auto expected = Numbered(6, 9);
    // The stretched case doubles the destination size, so it overlaps its own source.
    const int w = c.stretch ? c.w * 2 : c.w, h = c.stretch ? c.h * 2 : c.h;
    // The expected result is made by blitting from a separate copy, so its source is never
    // overwritten mid-copy.
    expected->Blt(c.x, c.y, w, h, spare, c.srcX, c.srcY, c.w, c.h, DDBLT_WAIT, nullptr);
    if (c.stretch)
      s->Blt(c.x, c.y, w, h, s, c.srcX, c.srcY, c.w, c.h, DDBLT_WAIT, nullptr);
    else
      s->BltFast(c.x, c.y, s, c.srcX, c.srcY, c.w, c.h, DDBLTFAST_WAIT);
    EXPECT_EQ(s->Pixels().pixels, expected->Pixels().pixels) << c.name;
    // Guards against a case that moves nothing and so passes trivially.
    EXPECT_NE(s->Pixels().pixels, before.pixels) << c.name;
  }
}

// A surface knows where it is black, and moves and pictures skip black that
// stays black. Random drawing, moves, pictures and losses on such a surface
// leave it exactly like one where every move goes through a spare surface
// and every picture is painted over a whole black copy.
TEST_F(BlitTest, SkippingBlackNeverChangesWhatASurfaceHolds) {
  constexpr int kW = 40, kH = 30;
  // The surface comes from CreateSurface and the reference from a black picture; the two must stay
  // equal pixel for pixel after every step.
  auto surface = Plain(kW, kH);
  auto reference = Filled(kW, kH, 0);
  auto sprite = Numbered(5, 4);
  // The key covers exactly sprite pixel (2, 1), so keyed blits leave a hole there.
  sprite->SetColorKey(DDCKEY_SRCBLT, DDColorKey{static_cast<int32_t>(Num(2, 1)), static_cast<int32_t>(Num(2, 1))});
  auto black = Filled(4, 4, 0);
  auto picture = std::make_shared<gdi::Image>(Numbered(3, 2)->Pixels());
  auto pictureSurface = dd->CreateSurfaceFromPicture(picture);
  // A fixed seed makes the 600 steps repeat, so a reported step number can be reproduced.
  std::mt19937 random(11);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int step = 0; step < 600; ++step) {
    // Ops 0-1 draw the sprite unkeyed, 2 draws it stretched and keyed, 3 draws a black square, 4-7
    // move part of the surface onto itself, and 8 draws the picture. Op 9 loses and restores the
    // surface one time in four.
    const int op = pick(0, 9);
    // Positions reach past every edge, so clipping is exercised at all four sides.
    const int x = pick(-6, kW + 1), y = pick(-5, kH + 1);
    if (op <= 1) {
      for (auto& s : {surface, reference}) s->BltFast(x, y, sprite, 0, 0, 5, 4, DDBLTFAST_WAIT);
    } else if (op == 2) {
      for (auto& s : {surface, reference}) s->Blt(x, y, 9, 7, sprite, 0, 0, 5, 4, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
    } else if (op == 3) {
      for (auto& s : {surface, reference}) s->BltFast(x, y, black, 0, 0, 4, 4, DDBLTFAST_WAIT);
    } else if (op <= 7) {
      const int sx = pick(-3, kW - 2), sy = pick(-3, kH - 2), w = pick(1, kW), h = pick(1, kH);
      surface->BltFast(x, y, surface, sx, sy, w, h, DDBLTFAST_WAIT);
      auto spare = Filled(kW, kH, 0);
      spare->BltFast(0, 0, reference, 0, 0, kW, kH, DDBLTFAST_WAIT);
      // The reference first copies itself into a spare, so its move never reads pixels it has
      // already overwritten.
      reference->BltFast(x, y, spare, sx, sy, w, h, DDBLTFAST_WAIT);
    } else if (op == 8) {
      surface->DrawPicture(picture);
      reference->BltFast(0, 0, Filled(kW, kH, 0), 0, 0, kW, kH, DDBLTFAST_WAIT);
      // The picture is centred at ((40 - 3) / 2, (30 - 2) / 2) = (18, 14) over a fully black
      // reference.
      reference->BltFast((kW - 3) / 2, (kH - 2) / 2, pictureSurface, 0, 0, 3, 2, DDBLTFAST_WAIT);
    } else if (pick(0, 3) == 0) {
      for (auto& s : {surface, reference}) {
        // Both surfaces go through the same loss and Restore, and the assertion below requires
        // them to end alike.
        Faults::SurfaceLost(*s);
        s->Restore();
      }
    }
    // ASSERT stops at the first divergence, so the reported step is the one that caused it.
    ASSERT_EQ(surface->Pixels().pixels, reference->Pixels().pixels) << "step " << step << " op " << op;
  }
}

TEST_F(BlitTest, RectanglesPartlyOutsideAreClippedConsistently) {
  struct Case {
    const char* name;
    int x, y, w, h, srcX, srcY, srcW, srcH;
    std::vector<Pixel> row0;  // destination row 0 afterwards (4 wide)
  };
  const Pixel b = kBack;
  auto n = [](int x, int y) { return Num(x, y); };
  // Traces: in "left edge", source columns 0 and 1 land off-screen and 2 and 3 land at 0 and 1. In
  // "stretched source half outside", source column -1 would cover columns 0 and 1, which stay
  // kBack, and column 0 covers 2 and 3. In "stretched past the destination", the visible columns
  // are positions 4..7 of 8, which read source 2 and 3.
  const Case cases[] = {
      {"left edge", -2, 0, 4, 1, 0, 0, 4, 1, {n(2, 0), n(3, 0), b, b}},
      {"right edge", 2, 0, 4, 1, 0, 0, 4, 1, {b, b, n(0, 0), n(1, 0)}},
      {"top edge", 0, -1, 4, 2, 0, 0, 4, 2, {n(0, 1), n(1, 1), n(2, 1), n(3, 1)}},
      {"source left of its surface", 0, 0, 4, 1, -2, 0, 4, 1, {b, b, n(0, 0), n(1, 0)}},
      {"source past its right", 0, 0, 4, 1, 4, 0, 4, 1, {n(4, 0), n(5, 0), b, b}},
      {"stretched source half outside", 0, 0, 4, 1, -1, 0, 2, 1, {b, b, n(0, 0), n(0, 0)}},
      {"stretched past the destination", -4, 0, 8, 1, 0, 0, 4, 1, {n(2, 0), n(2, 0), n(3, 0), n(3, 0)}},
  };
  for (const Case& c : cases) {
    auto src = Numbered(6, 3);
    auto dst = Filled(4, 2, kBack);
    dst->Blt(c.x, c.y, c.w, c.h, src, c.srcX, c.srcY, c.srcW, c.srcH, DDBLT_WAIT, nullptr);
    EXPECT_EQ(RowOf(*dst, 0), c.row0) << c.name;
  }
}

TEST_F(BlitTest, BadRectanglesDoNothingAndNeverCrash) {
  struct Case {
    int x, y, w, h, srcX, srcY, srcW, srcH;
  };
  // Each case has a zero or negative size or lies wholly outside either surface, or else overflows
  // int; Blt must still return DD_OK and leave the destination unchanged.
  const Case cases[] = {
      {0, 0, 0, 4, 0, 0, 4, 4},           {0, 0, 4, -1, 0, 0, 4, 4},
      {0, 0, 4, 4, 0, 0, 0, 4},           {0, 0, 4, 4, 0, 0, 4, -3},
      {4, 0, 4, 4, 0, 0, 4, 4},           {0, -4, 4, 4, 0, 0, 4, 4},
      {0, 0, 4, 4, 6, 0, 4, 4},           {0, 0, 4, 4, 0, -4, 4, 4},
      {INT_MAX, 0, 4, 4, 0, 0, 4, 4},     {INT_MIN, INT_MIN, 4, 4, 0, 0, 4, 4},
      {0, 0, 4, 4, INT_MIN, 0, INT_MAX, 4}, {INT_MAX - 1, 0, INT_MAX, 4, 0, 0, 4, 4},
  };
  for (const Case& c : cases) {
    auto src = Numbered(6, 3);
    auto dst = Filled(4, 2, kBack);
    EXPECT_EQ(dst->Blt(c.x, c.y, c.w, c.h, src, c.srcX, c.srcY, c.srcW, c.srcH, DDBLT_WAIT, nullptr), DD_OK);
    // BltFast takes one size for both rectangles, so it gets the smaller of each pair.
    dst->BltFast(c.x, c.y, src, c.srcX, c.srcY, std::min(c.w, c.srcW), std::min(c.h, c.srcH), DDBLTFAST_WAIT);
    EXPECT_EQ(dst->Pixels().pixels, std::vector<Pixel>(8, kBack)) << c.x << "," << c.y << " " << c.w;
  }
  // Huge but valid stretches clip to the destination without a huge map.
  auto src = Numbered(2, 2);
  auto dst = Filled(4, 2, kBack);
  // Each source column spans 1000000000 destination columns, so visible column 0 is position
  // 1000000000 of 2000000000 and reads floor(1000000000.5 * 2 / 2000000000) = 1.
  dst->Blt(-1000000000, 0, 2000000000, 2, src, 0, 0, 2, 2, DDBLT_WAIT, nullptr);
  EXPECT_EQ(RowOf(*dst, 0), std::vector<Pixel>(4, Num(1, 0)));
}

TEST_F(BlitTest, NullSourceIsInvalid) {
  auto dst = Filled(2, 2, kBack);
  // A null source is rejected with DDERR_INVALIDPARAMS by both Blt and BltFast rather than being
  // skipped.
  EXPECT_EQ(RaisedBy([&] { dst->Blt(0, 0, 2, 2, nullptr, 0, 0, 2, 2, DDBLT_WAIT, nullptr); }),
            DDERR_INVALIDPARAMS);
  EXPECT_EQ(RaisedBy([&] { dst->BltFast(0, 0, nullptr, 0, 0, 2, 2, DDBLTFAST_WAIT); }), DDERR_INVALIDPARAMS);
}

TEST_F(BlitTest, DrawPictureCentresOnBlack) {
  auto surface = Filled(8, 6, kBack);
  auto picture = std::make_shared<gdi::Image>(3, 2, 0x445566);
  surface->DrawPicture(picture);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      // The picture sits at ((8 - 3) / 2, (6 - 2) / 2) = (2, 2), and everything else is cleared to
      // black, not left as kBack.
      const bool inside = x >= 2 && x < 5 && y >= 2 && y < 4;  // (8-3)/2, (6-2)/2
      EXPECT_EQ(surface->Pixels().At(x, y), inside ? 0x445566u : 0u) << x << "," << y;
    }

  auto small = Filled(2, 2, kBack);  // a larger picture shows its centre
  auto big = Numbered(6, 6);
  // The offset is (2 - 6) / 2 = -2 on both axes, so the 2x2 surface shows source pixels (2..3,
  // 2..3).
  small->DrawPicture(std::make_shared<gdi::Image>(big->Pixels()));
  EXPECT_EQ(small->Pixels().pixels,
            (std::vector<Pixel>{Num(2, 2), Num(3, 2), Num(2, 3), Num(3, 3)}));
}

TEST_F(BlitTest, SurfacesFromDescriptionsAndPictures) {
  auto plain = Plain(3, 2);
  EXPECT_EQ(plain->Pixels().pixels, std::vector<Pixel>(6, 0));  // starts black
  auto image = std::make_shared<gdi::Image>(Numbered(5, 4)->Pixels());
  auto held = dd->CreateSurfaceFromPicture(image);
  EXPECT_EQ(held->Width(), 5);
  EXPECT_EQ(held->Height(), 4);
  EXPECT_EQ(held->Pixels().pixels, image->pixels);

  struct Bad {
    int32_t flags, caps, w, h, code;
  };
  const int32_t sized = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  const Bad bad[] = {
      {sized, DDSCAPS_OFFSCREENPLAIN, 0, 5, DDERR_INVALIDPARAMS},
      {sized, DDSCAPS_OFFSCREENPLAIN, 5, -1, DDERR_INVALIDPARAMS},
      {DDSD_CAPS, DDSCAPS_OFFSCREENPLAIN, 5, 5, DDERR_INVALIDPARAMS},  // no size given
      {sized, DDSCAPS_PRIMARYSURFACE, 5, 5, DDERR_INVALIDPARAMS},      // a primary has the screen's
      {sized, DDSCAPS_OFFSCREENPLAIN, 100000, 100000, DDERR_OUTOFMEMORY},
  };
  for (const Bad& b : bad) {
    // The aggregate order is flags, height, width, caps, so height comes before width here.
    DDSurfaceDesc desc{b.flags, b.h, b.w, {b.caps}};
    EXPECT_EQ(RaisedBy([&] { dd->CreateSurface(desc); }), b.code) << b.w << "x" << b.h;
  }
  EXPECT_EQ(RaisedBy([&] { dd->CreateSurfaceFromPicture(nullptr); }), DDERR_INVALIDPARAMS);
  EXPECT_EQ(RaisedBy([&] { dd->CreateSurfaceFromPicture(std::make_shared<gdi::Image>()); }),
            DDERR_INVALIDPARAMS);
  EXPECT_EQ(RaisedBy([&] { dd->CreateClipper(1); }), DDERR_INVALIDPARAMS);
  EXPECT_EQ(RaisedBy([&] { dd->SetCooperativeLevel(0, 0); }), DDERR_INVALIDPARAMS);
  // The NORMAL and ALLOWREBOOT flags are accepted: RaisedBy returns 0 because nothing was raised.
  EXPECT_EQ(RaisedBy([&] { dd->SetCooperativeLevel(0, DDSCL_NORMAL | DDSCL_ALLOWREBOOT); }), 0);
}

}  // namespace
}  // namespace kv::dd::testing
