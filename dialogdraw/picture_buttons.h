#pragma once
// Owner-drawn picture buttons on a form or picture box: hit testing, icons
// copied pixel by pixel in three looks, and the raised and pressed faces.
// Rectangles, captions and faces are in the target's twips; icon places are
// device pixels of the target.

#include <cstdint>
#include <span>
#include <string>

#include "dialogdraw/picture_button_state.h"
#include "platform/forms/forms.h"

namespace kv {

struct PictureButton {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;  // both ends included
  uint8_t State = 0;     // 1 when left pressed; Mode + 1 after DrawButtonUp
  uint8_t TextOnly = 0;  // 1: plain FaceColor face and no icon
  int16_t Enabled = 0;
  std::string Caption;
  int32_t TextX = 0, TextY = 0;  // 0: not computed yet
  int32_t IconX = 0, IconY = 0;  // 0 or less: not computed yet
  uint32_t FaceColor = 0;
  int16_t Group = 0;
  int16_t DisabledStyle = 0;  // PaintIcon style of a disabled button's icon
};

// The module's variables of the program that runs now.
PictureButtonState& PictureButtons();

// Index of the first button of the group whose rectangle holds (X, Y), or -1
// when there is none or that first one is disabled.
int16_t FindButton(std::span<const PictureButton> Buttons, float X, float Y, int16_t Group);

// Copies the icon's pixels to (DestX, DestY) of the target: style 1 its black
// pixels, style 3 its black pixels embossed (grey with white down-right),
// style 4 every pixel but TransparentColor; any other style draws nothing.
void PaintIcon(int16_t Style, forms::Container& Target, forms::PictureBox& Icon, int32_t DestX,
               int32_t DestY, uint32_t TransparentColor);

// Pressed look. With Release the button springs back up after 100 ms.
// Returns -1 for a disabled button (nothing drawn), else 0.
int16_t DrawButtonDown(forms::Container& Target, PictureButton& Button, int16_t IconIndex,
                       const gdi::Picture& Face, bool Release = false);

// Raised look. Mode -1: no border; 0: normal; 1 to 254: the icon as a black
// silhouette. Fills in the caption and icon places the first time. Returns 0.
int16_t DrawButtonUp(forms::Container& Target, PictureButton& Button, int16_t IconIndex,
                     const gdi::Picture& Face, int16_t Mode);

}  // namespace kv
