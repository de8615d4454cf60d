// Colour shading and the bevelled frames drawn pixel by pixel over what the
// object already shows, so the frame keeps the background's texture.

#include "dialogdraw/dialog_draw.h"
#include "dialogdraw/for_loop.h"
#include "dialogdraw/object_helpers.h"
#include "platform/runtime/numeric.h"

namespace kv {
namespace {

int32_t ShadeChannel(uint32_t channel, double factor) {
  const double c = static_cast<double>(channel);
  const int32_t n = rt::CLng(c * factor + c);
  // Factors below -1 would take a channel under 0; black is as dark as it gets.
  return n > 255 ? 255 : (n < 0 ? 0 : n);
}

void ShadePixel(gdi::DC& dc, int32_t x, int32_t y, double factor) {
  dc.SetPixel(x, y, ShadeColor(dc.GetPixel(x, y), factor));
}

}  // namespace

uint32_t ShadeColor(uint32_t colour, double factor) {
  const int32_t red = ShadeChannel(colour & 0xFFu, factor);
  const int32_t green = ShadeChannel((colour & 0xFF00u) / 256, factor);
  const int32_t blue = ShadeChannel((colour & 0xFF0000u) / 65536, factor);
  return static_cast<uint32_t>(red + 256 * green + 65536 * blue);
}

void BevelRect(forms::Container& object, int32_t left, int32_t top, int32_t width,
               int32_t height, double factor) {
  const auto& d = Drawing();
  const int32_t tx = d.giTwipsPerPixelX, ty = d.giTwipsPerPixelY;
  gdi::DC dc = object.hDC();
  const int32_t right = rt::AddL(left, width), bottom = rt::AddL(top, height);
  // The corners lie on both passes and are shaded twice.
  draw_loop::For32(left, right, tx, [&](int32_t x) {
    ShadePixel(dc, x / tx, top / ty, factor);
    ShadePixel(dc, x / tx, bottom / ty, factor * -1);
  });
  draw_loop::For32(top, bottom, ty, [&](int32_t y) {
    ShadePixel(dc, left / tx, y / ty, factor);
    ShadePixel(dc, right / tx, y / ty, factor * -1);
  });
  draw_object::RefreshIfAutoRedraw(object);
}

void ShadeRect(forms::Container& object, int32_t left, int32_t top, int32_t width,
               int32_t height, double factor) {
  const auto& d = Drawing();
  const int32_t tx = d.giTwipsPerPixelX, ty = d.giTwipsPerPixelY;
  gdi::DC dc = object.hDC();
  draw_loop::For32(left, rt::AddL(left, width), tx, [&](int32_t x) {
    draw_loop::For32(top, rt::AddL(top, height), ty,
                     [&](int32_t y) { ShadePixel(dc, x / tx, y / ty, factor); });
  });
  draw_object::RefreshIfAutoRedraw(object);
}

}  // namespace kv
