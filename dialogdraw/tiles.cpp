// The tiling routines: the dialogs' background and two variants no dialog uses.

#include "dialogdraw/dialog_draw.h"
#include "dialogdraw/for_loop.h"
#include "dialogdraw/object_helpers.h"
#include "platform/runtime/numeric.h"

namespace kv {

using draw_loop::For16;
using draw_object::HeightIn;
using draw_object::WidthIn;

void TileBackground(forms::Container& object, const forms::ImageControl& tile, int32_t startRow) {
  // Columns overlap by one pixel so that the tile's own edge pixels do not
  // show as a seam; rows follow each other.
  const int16_t stepAcross = rt::CInt(WidthIn(object, tile) - Drawing().giTwipsPerPixelX);
  const int16_t limitAcross = rt::CInt(object.ScaleWidth());
  const int16_t firstRow = rt::CInt(startRow);
  For16(0, limitAcross, stepAcross, [&](int16_t x) {
    const int16_t limitDown = rt::CInt(object.ScaleHeight());
    const int16_t tileHeight = rt::CInt(HeightIn(object, tile));
    For16(firstRow, limitDown, tileHeight, [&](int16_t y) {
      object.PaintPicture(tile.Picture(), x, y, WidthIn(object, tile), HeightIn(object, tile));
    });
  });
}

void TileHorizontal(forms::Container& object, const forms::ImageControl& picture) {
  const int16_t step = rt::CInt(WidthIn(object, picture));
  For16(0, rt::CInt(object.ScaleWidth()), step, [&](int16_t x) {
    object.PaintPicture(picture.Picture(), x, 0, WidthIn(object, picture),
                        HeightIn(object, picture));
  });
}

void TileRect(forms::Container& object, const forms::ImageControl& picture, int32_t left,
              int32_t top, int32_t width, int32_t height) {
  const auto& d = Drawing();
  const int32_t stepAcross = rt::CLng(WidthIn(object, picture) - d.giTwipsPerPixelX);
  const int32_t stepDown = rt::CLng(HeightIn(object, picture) - d.giTwipsPerPixelY);
  const int32_t right = rt::AddL(left, width);
  const int32_t bottom = rt::AddL(top, height);
  // The last column and row reach one pixel beyond the rectangle, so that
  // its edge pixels are covered too.
  For16(rt::CInt(left), rt::CInt(right), rt::CInt(stepAcross), [&](int16_t x) {
    const int32_t w = x + stepAcross <= right ? stepAcross : right - x + d.giTwipsPerPixelX;
    For16(rt::CInt(top), rt::CInt(bottom), rt::CInt(stepDown), [&](int16_t y) {
      const int32_t h = y + stepDown <= bottom ? stepDown : bottom - y + d.giTwipsPerPixelY;
      object.PaintPicture(picture.Picture(), x, y, static_cast<float>(w), static_cast<float>(h),
                          0, 0, static_cast<float>(w), static_cast<float>(h));
    });
  });
}

}  // namespace kv
