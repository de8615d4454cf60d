/*
 * Shows a picture in a control that takes the mouse. Each setter stores its value, refits the
 * size, then invalidates so the next paint redraws. Paint draws the picture inside the border, and
 * a left-button release over the control raises Click.
 */
#include "platform/forms/image_control.h"

#include "platform/forms/classic_look.h"
#include "platform/forms/constants.h"
#include "platform/runtime/errors.h"

namespace kv::forms {

ImageControl::ImageControl(Container& parent) : Control(parent, false) {}

void ImageControl::SetPicture(gdi::Picture picture) {
  picture_ = std::move(picture);
  FitToPicture();
  Invalidate();
}

void ImageControl::SetStretch(bool on) {
  stretch_ = on;
  FitToPicture();
  Invalidate();
}

void ImageControl::SetBorderStyle(int style) {
  if (style != 0 && style != 1) rt::Raise(rt::kErrInvalidProperty);
  borderStyle_ = style;
  FitToPicture();
  Invalidate();
}

void ImageControl::FitToPicture() {
  // With Stretch on, or with no picture, the size set by the program is kept.
  if (stretch_ || !picture_) return;
  int b = BorderWidth();
  // Example: a 32x32 picture with BorderStyle 1 (border 2) gives a 36x36 control.
  SetPixelSize(picture_->width + 2 * b, picture_->height + 2 * b);
}

void ImageControl::Paint(gdi::Image& canvas) {
  int b = BorderWidth();
  if (picture_) {
    if (stretch_) {
      // The whole picture is scaled into the canvas, inset by the border on every side.
      gdi::PaintPicture(canvas, *picture_, {b, b, canvas.width - 2 * b, canvas.height - 2 * b},
                        {0, 0, picture_->width, picture_->height});
    } else {
      gdi::PaintPicture(canvas, *picture_, b, b);
    }
  }
  if (b > 0) detail::SunkenBorder(canvas, {0, 0, canvas.width, canvas.height});
}

void ImageControl::MouseUpAction(int button, int, int, bool inside) {
  if (button == kLeftButton && inside) Raise(onClick);
}

}  // namespace kv::forms
