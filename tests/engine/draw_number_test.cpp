// DrawNumber copies one 16 x 16 digit cell per character and moves x on.

#include <gtest/gtest.h>

#include "engine/frm_bitmap.h"
#include "engine/procs.h"
#include "tests/engine/harness.h"

namespace kv::test {
namespace {

// Builds a 200 x 40 offscreen back buffer and the digit strip from frmBitmap by hand, without
// running Main, and then calls DrawNumber directly.
TEST(DrawNumberTest, CopiesDigitCellsLeftToRight) {
  Harness h;
  h.Start();
  auto& s = h.State();
  s.goDirectDraw = dd::DDCreator().DirectDrawCreate(nullptr);
  dd::DDSurfaceDesc desc;
  desc.Flags = dd::DDSD_CAPS | dd::DDSD_WIDTH | dd::DDSD_HEIGHT;
  desc.Caps.Caps = dd::DDSCAPS_OFFSCREENPLAIN;
  desc.Width = 200;
  desc.Height = 40;
  s.goBackBuffer = s.goDirectDraw->CreateSurface(desc);
  s.goNumbers = s.goDirectDraw->CreateSurfaceFromPicture(h.Prog().frmBitmap->picNumbers.Picture());

  int16_t x = 10, y = 5;
  // x is passed by reference and moves 16 per character, so "907" from x = 10 ends at 58, while y
  // stays 5.
  DrawNumber("907", x, y);
  EXPECT_EQ(x, 10 + 3 * 16);
  EXPECT_EQ(y, 5);
  const gdi::Image& strip = s.goNumbers->Pixels();
  const gdi::Image& back = s.goBackBuffer->Pixels();
  const int digits[] = {9, 0, 7};
  // Digit d is taken from column d * 16 of the strip, so '9' is read from columns 144 to 159.
  for (int i = 0; i < 3; ++i)
    for (int py = 0; py < 16; ++py)
      for (int px = 0; px < 16; ++px)
        ASSERT_EQ(back.At(10 + i * 16 + px, 5 + py), strip.At(digits[i] * 16 + px, py));
  // The pixels just left of and just right of the three cells stay 0, which shows nothing was
  // drawn past them.
  EXPECT_EQ(back.At(9, 5), 0u);
  EXPECT_EQ(back.At(10 + 48, 5), 0u);
}

}  // namespace
}  // namespace kv::test
