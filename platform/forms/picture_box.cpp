/*
 * Keeps the picture box's persistent image sized to the control minus the border on each side. The
 * size is recomputed on construction, resize and border changes; AutoSize resizes the control
 * itself to fit its Picture. Paint draws the sunken border and copies the persistent image inside
 * it. ClientRectInWindow offsets by the same border width.
 */
#include "platform/forms/picture_box.h"

#include "platform/forms/classic_look.h"
#include "platform/forms/form.h"
#include "platform/forms/window_paint.h"
#include "platform/runtime/errors.h"

namespace kv::forms {

PictureBox::PictureBox(Container& parent) : Control(parent, false) { SyncClientSize(); }

Form& PictureBox::OwnerForm() { return Control::ParentForm(); }

void PictureBox::SyncClientSize() {
  int b = BorderWidth();
  // The client size is clamped at zero: a box 3 pixels wide with the 2-pixel border gets a client
  // width of 0.
  ResizeClient(std::max(0, PixelWidth() - 2 * b), std::max(0, PixelHeight() - 2 * b));
}

void PictureBox::Resized() { SyncClientSize(); }

void PictureBox::SetBorderStyle(int style) {
  if (style != 0 && style != 1) rt::Raise(rt::kErrInvalidProperty);
  borderStyle_ = style;
  SyncClientSize();
  Invalidate();
}

void PictureBox::SetAutoSize(bool on) {
  autoSize_ = on;
  // Turning AutoSize off, or having no picture, leaves the current size unchanged.
  if (on && Picture()) {
    int b = BorderWidth();
    SetPixelSize(Picture()->width + 2 * b, Picture()->height + 2 * b);
  }
}

void PictureBox::SetPicture(gdi::Picture picture) {
  Container::SetPicture(std::move(picture));
  // Reapplying AutoSize after the picture changes resizes the box to the new picture.
  SetAutoSize(autoSize_);
}

void PictureBox::Refresh() { Invalidate(); }

void PictureBox::Paint(gdi::Image& canvas) {
  int b = BorderWidth();
  if (b > 0) detail::SunkenBorder(canvas, {0, 0, canvas.width, canvas.height});
  const gdi::Image& img = PersistentImage();
  detail::Copy(canvas, b, b, img, {0, 0, img.width, img.height});
}

float PictureBox::MouseScale() const { return FromPixels(1.0f); }

gdi::Rect PictureBox::ClientRectInWindow() const {
  gdi::Rect r = detail::WindowRectOf(*this);
  int b = BorderWidth();
  // The client rectangle uses the image size, which SyncClientSize keeps equal to the control size
  // minus both borders.
  return {r.x + b, r.y + b, ImageWidth(), ImageHeight()};
}

bool PictureBox::ShownInWindow() const {
  return Visible();
}

}  // namespace kv::forms
