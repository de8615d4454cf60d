#include <array>

#include "platform/gdi/gdi.h"

namespace kv::gdi {
namespace {

// The classic desktop scheme, indices 0..24, as 0x00BBGGRR.
constexpr std::array<uint32_t, 25> kClassicScheme = {
    0xC0C0C0,  //  0 scroll bar
    0x808000,  //  1 desktop (teal)
    0x800000,  //  2 active caption (navy)
    0x808080,  //  3 inactive caption
    0xC0C0C0,  //  4 menu
    0xFFFFFF,  //  5 window
    0x000000,  //  6 window frame
    0x000000,  //  7 menu text
    0x000000,  //  8 window text
    0xFFFFFF,  //  9 caption text
    0xC0C0C0,  // 10 active border
    0xC0C0C0,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x800000,  // 13 highlight (navy)
    0xFFFFFF,  // 14 highlight text
    0xC0C0C0,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 gray text
    0x000000,  // 18 button text
    0xC0C0C0,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x000000,  // 21 3-D dark shadow
    0xC0C0C0,  // 22 3-D light
    0x000000,  // 23 info text
    0xE1FFFF,  // 24 info background (pale yellow)
};

}  // namespace

uint32_t ResolveColour(uint32_t colour) {
  if ((colour & 0xFF000000u) == kSystemColourFlag) {
    const uint32_t index = colour & 0x00FFFFFFu;
    // An unknown index behaves like a failed lookup on the real desktop: black.
    return index < kClassicScheme.size() ? kClassicScheme[index] : 0u;
  }
  // Any other high byte (palette-relative forms and the like) has no meaning on
  // a true-colour image: keep the RGB part.
  return colour & 0x00FFFFFFu;
}

}  // namespace kv::gdi
