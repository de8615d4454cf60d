#pragma once
// Drawing routines the dialogs use while they load. Positions and sizes are
// in the drawn object's scale (twips on every dialog); pixels are reached by
// integer division by the twips per pixel of DrawState.

#include <cstdint>

#include "dialogdraw/draw_state.h"
#include "platform/forms/forms.h"

namespace kv {

// The module's variables of the program that runs now.
DrawState& Drawing();
// Sets giTwipsPerPixelY and giTwipsPerPixelX from the screen.
void SetTwipsPerPixel();

// 2 to the power of bits per pixel times planes of the form's display; a
// count beyond the signed 32-bit range gives the largest such number.
int32_t GetNumColors(forms::Form& form);
// Shades every pixel of the rectangle with ShadeColor.
void ShadeRect(forms::Container& object, int32_t left, int32_t top, int32_t width,
               int32_t height, double factor);
// Each channel c becomes c * factor + c (nearest, halves to even), clamped
// to 0..255; the highest byte of the result is 0.
uint32_t ShadeColor(uint32_t colour, double factor);
// One row of full-width copies of the picture along the top edge.
void TileHorizontal(forms::Container& object, const forms::ImageControl& picture);
// Covers the client area with the tile, columns overlapping by one pixel.
void TileBackground(forms::Container& object, const forms::ImageControl& tile, int32_t startRow);
// Tiles the rectangle with copies overlapping by one pixel both ways.
void TileRect(forms::Container& object, const forms::ImageControl& picture, int32_t left,
              int32_t top, int32_t width, int32_t height);
// A box outline in the first colour, its right and bottom edges again in the second.
void Draw3DFrame(forms::Container& object, float left, float top, float width, float height,
                 uint32_t firstColour, uint32_t secondColour);
// A one-pixel frame: top and left edges shaded with factor, bottom and right
// with -factor (negative: sunken), each pixel read back from the object.
void BevelRect(forms::Container& object, int32_t left, int32_t top, int32_t width,
               int32_t height, double factor);

// Puts the form in the middle of the screen (twips, halves kept).
void CenterForm(forms::Form& form);

}  // namespace kv
