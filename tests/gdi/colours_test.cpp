/*
 * Checks ResolveColour and the two colour forms. Values carrying kSystemColourFlag are expected to
 * resolve to a fixed colour for each index and to black for an index without one. Other values
 * lose their high byte. FromColour and ToColour swap between program colours and pixels by
 * reversing the three colour bytes.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"

namespace kv::gdi {
namespace {

// One input to ResolveColour and the colour it must give back.
struct ColourCase {
  uint32_t given, resolved;
};

TEST(ResolveColour, SystemColoursTakeTheClassicScheme) {
  const ColourCase cases[] = {
      {kSystemColourFlag | kColorBtnFace, 0xC0C0C0},
      {kSystemColourFlag | kColorBtnShadow, 0x808080},
      {kSystemColourFlag | kColorBtnHighlight, 0xFFFFFF},
      {kSystemColourFlag | kColor3DDkShadow, 0x000000},
      {kSystemColourFlag | kColor3DLight, 0xC0C0C0},
      {kSystemColourFlag | kColorWindow, 0xFFFFFF},
      {kSystemColourFlag | kColorWindowText, 0x000000},
      {kSystemColourFlag | kColorGrayText, 0x808080},
      {kSystemColourFlag | kColorHighlight, 0x800000},  // navy: blue in the third byte
      {kSystemColourFlag | kColorHighlightText, 0xFFFFFF},
      {kSystemColourFlag | kColorBtnText, 0x000000},
      {kSystemColourFlag | 2, 0x800000},   // active caption
      {kSystemColourFlag | 9, 0xFFFFFF},   // caption text
      {kSystemColourFlag | 25, 0x000000},  // past the table
      {kSystemColourFlag | 0xFFFFFF, 0x000000},
  };
  // On failure the given value is printed in hex, which shows which index broke.
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveColour(c.given), c.resolved) << std::hex << c.given;
  }
}

TEST(ResolveColour, PlainColoursPassAndOtherHighBytesAreMasked) {
  EXPECT_EQ(ResolveColour(0x00123456), 0x123456u);
  // A high byte of 0x02 is not the system flag, so it is simply dropped.
  EXPECT_EQ(ResolveColour(0x02123456), 0x123456u);
  EXPECT_EQ(ResolveColour(0xFF000000), 0x000000u);
  // Red sits in the low byte of a program colour and in the high colour byte of a pixel.
  EXPECT_EQ(ColourPixel(0x000000FF), 0xFF0000u);  // program red is pixel red
}

TEST(Colours, ProgramAndPixelFormsRoundTrip) {
  // The byte order reverses, so 0x00332211 becomes pixel 0x112233.
  EXPECT_EQ(FromColour(0x00332211), 0x112233u);
  for (uint32_t c : {0x000000u, 0x0000FFu, 0x00FF00u, 0xFF0000u, 0x123456u, 0xFFFFFFu}) {
    EXPECT_EQ(ToColour(FromColour(c)), c);
  }
}

}  // namespace
}  // namespace kv::gdi
