#pragma once
// ImageControl: a picture shown on a form (the "Image" control). Without
// Stretch the control sizes itself to its picture (plus the border);
// with Stretch the picture is stretched to the control. BorderStyle 1 draws
// a sunken 3-D border of 2 pixels. It takes the mouse, never the focus.

#include "platform/forms/control.h"

namespace kv::forms {

class ImageControl : public Control {
 public:
  explicit ImageControl(Container& parent);

  const gdi::Picture& Picture() const { return picture_; }
  void SetPicture(gdi::Picture picture);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool on);
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int style);  // 0 none, 1 fixed single

 protected:
  void Paint(gdi::Image& canvas) override;
  void MouseUpAction(int button, int x, int y, bool inside) override;

 private:
  void FitToPicture();
  int BorderWidth() const { return borderStyle_ == 1 ? 2 : 0; }

  gdi::Picture picture_;
  bool stretch_ = false;
  int borderStyle_ = 0;
};

}  // namespace kv::forms
