#pragma once
// The torch animation shared by the about box and the setup dialog.

#include <cstdint>

#include "platform/forms/forms.h"

namespace kv {

// The frame after `frame`: frames 3 and 5 are skipped, 13 is followed by 1.
int16_t NextTorchFrame(int16_t frame);
// Copies torch frame 1..13 from frmBitmap's strip to (0, 0) of the box; in a
// hidden window, as the window shows.
void DrawTorchFrame(forms::PictureBox& box, int16_t frame);

}  // namespace kv
